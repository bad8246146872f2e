#pragma once
// 삼국지폴더: asks where the game is installed. The user picks a drive and a
// folder; the file list shows only the game's program file. Confirming with
// the file named exactly "SAM8.EXE" selected stores the folder.
#include <QDialog>
#include <QHash>
#include <QString>

#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ternolk::app {

using ui::AppContext;

class FolderWindow : public QDialog {
  Q_OBJECT
public:
  explicit FolderWindow(AppContext& context, QWidget* parent = nullptr);

  // The folder shown in 폴더.
  QString folder() const { return folder_; }
  // Shows `path` in 폴더 (and its drive in 드라이브); false when it cannot be read.
  bool showFolder(const QString& path);

  // The confirm step: stores the folder when the selected file is "SAM8.EXE".
  // Returns true when it did.
  bool Exitdlg();
  bool confirmed() const { return confirmed_; }

  void done(int result) override;

private:
  void fillDrives();
  void driveChosen(int index);
  void folderClicked(QListWidgetItem* item);
  void fillFiles();

  AppContext& ctx_;
  QComboBox* 드라이브 = nullptr;
  QListWidget* 폴더 = nullptr;
  QListWidget* 파일 = nullptr;
  QPushButton* OKButton = nullptr;
  QLabel* pathLabel_ = nullptr;
  QString folder_;
  QString drive_;
  QHash<QString, QString> lastFolderOnDrive_;
  bool confirmed_ = false;
  bool closing_ = false;
};

}  // namespace ternolk::app
