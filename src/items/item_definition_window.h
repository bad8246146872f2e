#pragma once
// 고칠아이템대화상자: the item-definition editor, opened from the new-general
// editor. Name, kind, power and skill of one definition, and its picture,
// which the user can replace by a 120 × 120 BMP or GIF file.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <memory>
#include <optional>

#include "items/item_editor.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ternolk::ui {
class EditorWindowHelper;
class FilePicker;
}  // namespace ternolk::ui

namespace ternolk::items {

// The refusal of a user picture file.
inline constexpr const char* kImportRefused = "이미지사이즈가 다르거나 경로가 잘못되었습니다.";

// 아이템사진: the item picture or a preview on the pale yellow ground, crossed
// by a black diagonal when the chosen file cannot be used, or a note when
// the item has no picture.
class ItemPictureBox : public QLabel {
  Q_OBJECT
public:
  explicit ItemPictureBox(QWidget* parent = nullptr);
  void showImage(const QImage& image, bool crossed);
  void showNote(const QString& note);
  const QImage& image() const { return image_; }
  bool crossed() const { return crossed_; }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QImage image_;
  bool crossed_ = false;
  QString note_;
};

class ItemDefinitionWindow : public QDialog {
  Q_OBJECT
public:
  explicit ItemDefinitionWindow(ui::AppContext& context, QWidget* parent = nullptr);
  ~ItemDefinitionWindow() override;

  void ItemListRtn(int unused = 1);
  void ItemLoadRtn(int position);

  ItemDefinitionEditor& editor() { return *editor_; }
  ui::FilePicker* picker() const { return picker_; }
  int GochilItemEditing() const { return editor_->changed() ? 1 : 0; }

public slots:
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void buildControls();
  void showState();
  void showItemPicture(bool crossed = false);
  void listActivated(int entry);
  void searchTyped();
  void fileChosen(const QString& path);
  void importClicked();
  void saveClicked();

  ui::AppContext& ctx_;
  std::unique_ptr<pictures::PictureService> ownService_;
  pictures::PictureService* service_ = nullptr;
  std::unique_ptr<ItemDefinitionEditor> editor_;
  ui::EditorWindowHelper* helper_ = nullptr;
  ui::FilePicker* picker_ = nullptr;

  ui::ButtonImages 저장_업다운;
  ui::ButtonImages 닫음_업다운;
  ItemPictureBox* 아이템사진 = nullptr;
  QLabel* 처리중 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* 아이템리스트_콤보 = nullptr;
  QLabel* 라벨[4] = {};
  QLineEdit* 아이템이름 = nullptr;
  QComboBox* 아이템종류_콤보 = nullptr;
  QLineEdit* 아이템파워 = nullptr;
  QComboBox* 특기_콤보 = nullptr;
  QPushButton* BMP가져오기 = nullptr;
  ui::PictureButton* 저장_버튼 = nullptr;
  ui::PictureButton* 닫음_버튼 = nullptr;
  QLineEdit* 아이템번호 = nullptr;
  QLineEdit* 그림번호 = nullptr;
  QLineEdit* 몰라1 = nullptr;
  QLineEdit* 몰라2 = nullptr;
  QLineEdit* 몰라3 = nullptr;
};

}  // namespace ternolk::items
