#pragma once
// 삼국지폴더: asks where the game is installed. The user picks a drive and a
// folder; the file list shows only the game's program file. Confirming with
// the file named exactly "SAM8.EXE" selected stores the folder; 확인 without it
// says what to pick.
//
// Beside the manual choice, the window searches the usual places of this
// machine for the game (gamefiles/game_search.h) on a thread of its own and
// lists each folder it finds under "찾은 게임 폴더" as the search goes; one
// click (or Enter) on one chooses it as if its SAM8.EXE had been confirmed.
#include <QDialog>
#include <QString>
#include <memory>

#include "gamefiles/game_search.h"
#include "ui/app_context.h"

class QLabel;
class QListWidgetItem;
class QPushButton;

namespace ternolk::ui {
class FilePicker;
class PickerList;
}  // namespace ternolk::ui

namespace ternolk::app {

using ui::AppContext;

class FolderWindow : public QDialog {
  Q_OBJECT
public:
  // `ground`: where to look for the game (tests give a synthetic one).
  explicit FolderWindow(AppContext& context, QWidget* parent = nullptr,
                        gamefiles::SearchGround ground = gamefiles::SearchGround::thisMachine());
  ~FolderWindow() override;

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

  // True while the search for the game runs.
  bool searching() const;

  void done(int result) override;

private:
  class Search;
  void confirmOrExplain();
  void addFound(const QString& folder);
  void searchFinished();
  void chooseFound(QListWidgetItem* item);
  void stopSearch();

  AppContext& ctx_;
  ui::FilePicker* picker_ = nullptr;
  QPushButton* OKButton = nullptr;
  ui::PickerList* found_ = nullptr;
  QLabel* searchState_ = nullptr;
  std::unique_ptr<Search> search_;
  bool confirmed_ = false;
  bool closing_ = false;
};

}  // namespace ternolk::app
