#pragma once
// "변경 기록": every write of the editor and of ternolk-cli to the game folder,
// newest first, with its changes in words; an entry can be undone, and a file
// put back to its kept original. Both ask first, and both are themselves
// entries that can be undone. Windows that show game data reload afterwards.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "history/history.h"
#include "ui/app_context.h"

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QTreeWidget;

namespace ternolk::ui {
class PictureButton;
}

namespace ternolk::historyui {

class HistoryWindow : public QDialog {
  Q_OBJECT
public:
  explicit HistoryWindow(ui::AppContext& ctx, QWidget* parent = nullptr);

  // Reads the entries and the files with kept originals again.
  void reload();
  // The entry of the selected row (a change line counts as its entry's row).
  std::optional<std::int64_t> selectedEntry() const;
  bool selectEntry(std::int64_t id);

  // "되돌리기" and "원본으로 복원…": the questions, then the write. True when
  // something was written.
  bool undoSelected();
  bool restoreChosenOriginal();

protected:
  void done(int result) override;
  void changeEvent(QEvent* e) override;

private:
  void reloadKeepingPlace();
  void watchFiles();
  history::History history() const;
  // Without the program's journal (a window under test) the history is read
  // through one of the window's own.
  mutable std::unique_ptr<history::Journal> ownJournal_;
  bool ask(const QString& text);
  void tell(const QString& text);
  void changed(QStringList files);

  ui::AppContext& ctx_;
  QTreeWidget* 기록목록 = nullptr;
  QComboBox* 원본파일 = nullptr;
  QLabel* 기록안내 = nullptr;
  ui::PictureButton* 되돌리기버튼 = nullptr;
  ui::PictureButton* 원본복원버튼 = nullptr;
  ui::PictureButton* 닫기버튼 = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
};

// Opens the window modally over `parent`.
void showHistoryWindow(ui::AppContext& ctx, QWidget* parent);

// At start-up: writes a stop of the program left unfinished in the game folder.
// For each, asks whether to put the bytes before it back ("예") or keep the
// file as it is ("아니오"). Entries that turn out finished are settled quietly.
void askAboutUnfinishedWrites(ui::AppContext& ctx, QWidget* parent);

// The warning an editor shows when it opens while writes of the game folder
// are still unfinished (what it shows may be half-written): each entry with
// the commands that settle it. Empty when there are none, or when the program
// records no writes. The program gives it to AppContext::unfinishedWrites.
std::string unfinishedWritesWarning(const ui::AppContext& ctx);

}  // namespace ternolk::historyui
