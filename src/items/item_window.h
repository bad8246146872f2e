#pragma once
// 아이템대화상자: the item editor, opened from the general editor. It shows one
// item definition with its picture, kind, power, skill and owner; its save
// makes the general on show in the general editor the owner of the item.
#include <QDialog>
#include <memory>

#include "items/item_editor.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ternolk::ui {
class EditorWindowHelper;
}

namespace ternolk::items {

class ItemWindow : public QDialog {
  Q_OBJECT
public:
  // `general`: the general shown in the general editor (its 장수번호).
  ItemWindow(ui::AppContext& context, int general, QWidget* parent = nullptr);
  ~ItemWindow() override;

  void ItemListRtn(int unused = 1);
  void ItemLoadRtn(int position);
  void ItemSaveRtn(int itemNumber);

  ItemEditor& editor() { return *editor_; }

public slots:
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void buildControls();
  void showState();
  void showPicture();
  void listActivated(int entry);
  void searchTyped();

  ui::AppContext& ctx_;
  std::unique_ptr<pictures::PictureService> ownService_;
  pictures::PictureService* service_ = nullptr;
  std::unique_ptr<ItemEditor> editor_;
  ui::EditorWindowHelper* helper_ = nullptr;

  ui::ButtonImages 저장_업다운;
  ui::ButtonImages 닫음_업다운;
  QComboBox* 아이템리스트_콤보 = nullptr;
  QLabel* 아이템사진 = nullptr;
  QLabel* 아이템종류 = nullptr;
  QLabel* 파워 = nullptr;
  QLabel* 특기 = nullptr;
  QLabel* 소유장수 = nullptr;
  QLabel* Label2 = nullptr;
  ui::PictureButton* 저장_버튼 = nullptr;
  ui::PictureButton* 닫음_버튼 = nullptr;
  QLineEdit* 아이템번호 = nullptr;
  QLineEdit* 그림번호 = nullptr;
  QLineEdit* 몰라1 = nullptr;
  QLineEdit* 몰라2 = nullptr;
  QLineEdit* 몰라3 = nullptr;
};

}  // namespace ternolk::items
