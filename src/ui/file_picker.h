#pragma once
// Drive, folder and file lists that work together, for every window that lets
// the user pick a file from disk (the game folder, pictures to import).
//
// The picker creates its controls on the caller's window, under the caller's
// object names, and the caller places them where its fixed layout wants them:
//
//   picker_ = new ui::FilePicker(this, QStringLiteral("*.bmp;*.gif"));
//   picker_->place({19, 44, 192, 20}, {19, 64, 192, 76}, {19, 143, 192, 114});
//   connect(picker_, &ui::FilePicker::fileChosen, this, &Window::previewFile);
//   picker_->showFolder(gameFolder);
//
// Platform conventions: a click selects, a double-click or Enter enters a
// folder (or activates a file), Backspace goes up, typing jumps to the first
// name that starts with the typed letters (repeating one letter steps through
// the names that start with it). The file list follows the shown folder on
// disk: files added, removed or renamed there show at once.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ternolk::ui {

// A list whose typing search matches names from their start and whose Enter
// stays inside the list (it does not press the window's default button).
class PickerList : public QListWidget {
  Q_OBJECT
public:
  explicit PickerList(QWidget* parent = nullptr);
  void keyboardSearch(const QString& search) override;

signals:
  void upRequested();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString typed_;
  QElapsedTimer lastKey_;
};

// A label that shows a path whole when it fits and elided in the middle when
// it does not; the tooltip always holds the whole text.
class PathLabel : public QLabel {
  Q_OBJECT
public:
  explicit PathLabel(QWidget* parent = nullptr);
  void setFullText(const QString& text);
  QString fullText() const { return full_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void refit();
  QString full_;
};

struct FilePickerNames {
  QString drives = QStringLiteral("드라이브");
  QString folders = QStringLiteral("폴더");
  QString files = QStringLiteral("파일");
  QString path = QStringLiteral("경로");
};

class FilePicker : public QObject {
  Q_OBJECT
public:
  // `patterns`: file name patterns separated by ';' ("SAM8.EXE", "*.bmp;*.gif"),
  // compared without regard to letter case.
  FilePicker(QWidget* window, const QString& patterns, const FilePickerNames& names = {});

  QComboBox* driveList() const { return drives_; }
  PickerList* folderList() const { return folders_; }
  PickerList* fileList() const { return files_; }
  PathLabel* pathLabel() const { return path_; }

  // Places the controls on the window; an empty `path` rectangle hides the path line.
  void place(const QRect& drives, const QRect& folders, const QRect& files, const QRect& path = {});

  // Shows `path` in the folder list (and its drive in the drive list). False,
  // with the lists unchanged, when it cannot be read.
  bool showFolder(const QString& path);
  // Shows the parent of the current folder.
  bool showParent();

  QString folder() const { return folder_; }  // native separators
  QString drive() const { return drive_; }    // root of the drive list entry
  QString selectedFile() const;               // name selected in the file list, or empty
  QString selectedPath() const;               // folder joined with that name, or empty
  QString pathOf(const QString& fileName) const;
  // Selects `name` in the file list (exact text). False when it is not listed.
  bool selectFile(const QString& name);
  QStringList fileNames() const;

  // Drive roots offered in the drive list.
  static QStringList driveRoots();

signals:
  void folderChanged(const QString& folder);
  // A file was selected by click or keys; `path` is the whole path.
  void fileChosen(const QString& path);
  // A file was double-clicked or Enter was pressed on it.
  void fileActivated(const QString& path);

private:
  void fillDrives();
  void driveChosen(int index);
  void folderActivated(const QModelIndex& index);
  void fillFiles();
  // The shown folder changed on disk: its files listed again, the selection kept.
  void folderChangedOnDisk();
  void showProblem(const QString& text);

  QComboBox* drives_;
  PickerList* folders_;
  PickerList* files_;
  PathLabel* path_;
  QList<QRegularExpression> patterns_;
  QString folder_;
  QString drive_;
  QHash<QString, QString> lastFolderOnDrive_;
  // The shown folder, so a picture saved into it while the window is open is listed.
  QFileSystemWatcher watcher_;
};

}  // namespace ternolk::ui
