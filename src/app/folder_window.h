#pragma once
// 삼국지폴더: asks where the game is installed. The user picks a drive and a
// folder; the file list shows only the game's program file. Confirming with
// the file named exactly "SAM8.EXE" selected stores the folder; 확인 without it
// says what to pick.
#include <QDialog>
#include <QString>

#include "ui/app_context.h"

class QPushButton;

namespace ternolk::ui {
class FilePicker;
}

namespace ternolk::app {

using ui::AppContext;

class FolderWindow : public QDialog {
  Q_OBJECT
public:
  explicit FolderWindow(AppContext& context, QWidget* parent = nullptr);

  // The folder shown in 폴더.
  QString folder() const;
  // Shows `path` in 폴더 (and its drive in 드라이브); false when it cannot be read.
  bool showFolder(const QString& path);
  ui::FilePicker* picker() const { return picker_; }

  // The confirm step: stores the folder when the selected file is "SAM8.EXE".
  // Returns true when it did.
  bool Exitdlg();
  // What 확인 says when the confirm step stored nothing: what to pick.
  QString whatToPick() const;
  bool confirmed() const { return confirmed_; }

  void done(int result) override;

private:
  void confirmOrExplain();

  AppContext& ctx_;
  ui::FilePicker* picker_ = nullptr;
  QPushButton* OKButton = nullptr;
  bool confirmed_ = false;
  bool closing_ = false;
};

}  // namespace ternolk::app
