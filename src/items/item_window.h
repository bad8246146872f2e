#pragma once
// 아이템대화상자: the item editor, opened from the general editor. It shows one
// item definition with its picture, kind, power, skill and owner; its save
// makes the general on show in the general editor the owner of the item.
#include <memory>

#include "items/item_editor.h"
#include "ui/editor_dialog.h"

class QLabel;
class QLineEdit;

namespace ternolk::ui {
class SearchCombo;
}

namespace ternolk::items {

class ItemWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  // `general`: the general shown in the general editor (its 장수번호).
  ItemWindow(ui::AppContext& context, int general, QWidget* parent = nullptr);
  ~ItemWindow() override;

  void ItemListRtn(int unused = 1);
  void ItemLoadRtn(int position);
  void ItemSaveRtn(int itemNumber);

  ItemEditor& editor() { return *editor_; }

protected:
  Status reloadShown() override;
  QStringList shownFiles() const override;

private:
  void buildControls();
  void showState();
  void showPicture();
  void listActivated(int entry);

  std::unique_ptr<ItemEditor> editor_;

  ui::SearchCombo* 아이템리스트_콤보 = nullptr;
  QLabel* 아이템사진 = nullptr;
  QLabel* 아이템종류 = nullptr;
  QLabel* 파워 = nullptr;
  QLabel* 특기 = nullptr;
  QLabel* 소유장수 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* 아이템번호 = nullptr;
  QLineEdit* 그림번호 = nullptr;
  QLineEdit* 몰라1 = nullptr;
  QLineEdit* 몰라2 = nullptr;
  QLineEdit* 몰라3 = nullptr;
};

}  // namespace ternolk::items
