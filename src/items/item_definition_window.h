#pragma once
// 고칠아이템대화상자: the item-definition editor, opened from the new-general
// editor. Name, kind, power and skill of one definition, and its picture,
// which the user can replace by a 120 × 120 BMP or GIF file.
#include <memory>

#include "items/item_editor.h"
#include "ui/editor_dialog.h"
#include "ui/picture_box.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ternolk::ui {
class FilePicker;
class SearchCombo;
}  // namespace ternolk::ui

namespace ternolk::items {

class ItemDefinitionWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  explicit ItemDefinitionWindow(ui::AppContext& context, QWidget* parent = nullptr);
  ~ItemDefinitionWindow() override;

  void ItemListRtn(int unused = 1);
  void ItemLoadRtn(int position);
  // A record asked for by another window: the item at that list position.
  void showRecord(int position) override { ItemLoadRtn(position); }

  ItemDefinitionEditor& editor() { return *editor_; }
  ui::FilePicker* picker() const { return picker_; }
  int GochilItemEditing() const { return editor_->changed() ? 1 : 0; }

protected:
  Status reloadShown() override;
  QStringList shownFiles() const override;

private:
  void buildControls();
  void showState();
  void showItemPicture(bool crossed = false);
  void listActivated(int entry);
  void fileChosen(const QString& path);
  void importClicked();
  void saveClicked();

  std::unique_ptr<ItemDefinitionEditor> editor_;
  ui::FilePicker* picker_ = nullptr;

  ui::PictureBox* 아이템사진 = nullptr;
  QLabel* 처리중 = nullptr;
  QLabel* Label4 = nullptr;
  ui::SearchCombo* 아이템리스트_콤보 = nullptr;
  QLabel* 라벨[4] = {};
  QLineEdit* 아이템이름 = nullptr;
  QComboBox* 아이템종류_콤보 = nullptr;
  QLineEdit* 아이템파워 = nullptr;
  QComboBox* 특기_콤보 = nullptr;
  QPushButton* BMP가져오기 = nullptr;
  QLineEdit* 아이템번호 = nullptr;
  QLineEdit* 그림번호 = nullptr;
  QLineEdit* 몰라1 = nullptr;
  QLineEdit* 몰라2 = nullptr;
  QLineEdit* 몰라3 = nullptr;
};

}  // namespace ternolk::items
