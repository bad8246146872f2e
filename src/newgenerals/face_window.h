#pragma once
// 고칠얼굴대화상자: replaces the small and large face of the face number in the
// new-general editor's 얼굴번호 with pictures chosen by the user. Opened only
// from 신장수대화상자, modally, and discarded when it closes.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <memory>

#include "newgenerals/face_editor.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

class QPushButton;

namespace ternolk::ui {
class EditorWindowHelper;
class FilePicker;
}  // namespace ternolk::ui

namespace ternolk::newgenerals {

class NewGeneralWindow;

// The refusal of a chosen file.
inline constexpr const char* kSizeRefused = "이미지사이즈가 다르거나 경로가 잘못되었습니다.";

// A face box in pixel units: the picture at 1:1 from the top-left corner, and
// a black diagonal over it when the chosen file does not fit this face.
class FacePictureBox : public QLabel {
  Q_OBJECT
public:
  explicit FacePictureBox(QWidget* parent = nullptr);
  void showImage(const QImage& image, bool crossed);
  const QImage& image() const { return image_; }
  bool crossed() const { return crossed_; }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QImage image_;
  bool crossed_ = false;
};

class FaceWindow : public QDialog {
  Q_OBJECT
public:
  FaceWindow(ui::AppContext& context, NewGeneralWindow& owner, QWidget* parent = nullptr);
  ~FaceWindow() override;

  int FaceEditing() const { return editor_->changed() ? 1 : 0; }
  FaceEditor& editor() { return *editor_; }
  ui::FilePicker* picker() const { return picker_; }

public slots:
  void reject() override;

private:
  void buildControls();
  void showCurrentFaces(bool smallCrossed, bool largeCrossed);
  void fileChosen(const QString& path);
  void convertClicked(pictures::Kind kind);
  void saveClicked();
  void closeClicked();

  ui::AppContext& ctx_;
  NewGeneralWindow& owner_;
  std::unique_ptr<pictures::PictureService> ownService_;
  std::unique_ptr<FaceEditor> editor_;
  ui::EditorWindowHelper* helper_ = nullptr;
  ui::FilePicker* picker_ = nullptr;
  bool opened_ = false;
  bool closing_ = false;

  ui::ButtonImages 저장_업다운;
  ui::ButtonImages 닫음_업다운;
  QLabel* 얼굴번호_라벨 = nullptr;
  FacePictureBox* 작은사진 = nullptr;
  FacePictureBox* 큰사진 = nullptr;
  QPushButton* BMP가져오기1 = nullptr;
  QPushButton* BMP가져오기2 = nullptr;
  QLabel* 처리중 = nullptr;
  QLabel* Label4 = nullptr;
  ui::PictureButton* 저장_버튼 = nullptr;
  ui::PictureButton* 닫음_버튼 = nullptr;
};

}  // namespace ternolk::newgenerals
