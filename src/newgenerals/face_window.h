#pragma once
// 고칠얼굴대화상자: replaces the small and large face of the face number in the
// new-general editor's 얼굴번호 with pictures chosen by the user. Opened only
// from 신장수대화상자, modally, and discarded when it closes.
#include <memory>

#include "newgenerals/face_editor.h"
#include "ui/editor_dialog.h"
#include "ui/picture_box.h"

class QLabel;
class QPushButton;

namespace ternolk::ui {
class FilePicker;
}  // namespace ternolk::ui

namespace ternolk::newgenerals {

class NewGeneralWindow;

class FaceWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  FaceWindow(ui::AppContext& context, NewGeneralWindow& owner, QWidget* parent = nullptr);
  ~FaceWindow() override;

  int FaceEditing() const { return editor_->changed() ? 1 : 0; }
  FaceEditor& editor() { return *editor_; }
  ui::FilePicker* picker() const { return picker_; }

protected:
  Status reloadShown() override;
  QStringList shownFiles() const override;

private:
  void buildControls();
  void showCurrentFaces(bool smallCrossed, bool largeCrossed);
  void fileChosen(const QString& path);
  void convertClicked(pictures::Kind kind);

  NewGeneralWindow& owner_;
  std::unique_ptr<FaceEditor> editor_;
  ui::FilePicker* picker_ = nullptr;
  bool opened_ = false;

  QLabel* 얼굴번호_라벨 = nullptr;
  ui::PictureBox* 작은사진 = nullptr;
  ui::PictureBox* 큰사진 = nullptr;
  QPushButton* BMP가져오기1 = nullptr;
  QPushButton* BMP가져오기2 = nullptr;
  QLabel* 처리중 = nullptr;
  QLabel* Label4 = nullptr;
};

}  // namespace ternolk::newgenerals
