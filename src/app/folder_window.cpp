#include "app/folder_window.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

#include "gamefiles/settings.h"
#include "platform/text_path.h"
#include "ui/file_picker.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/window_help.h"

namespace ternolk::app {
namespace theme = ui::theme;
namespace {

constexpr const char* kProgramFile = "SAM8.EXE";
constexpr int kFolderRole = Qt::UserRole;

}  // namespace

// The search for the game, on a thread of its own. Each find and the end are
// handed to the window's thread; the window outlives the thread (destroying
// the search stops it and waits, which takes at most one folder's listing).
class FolderWindow::Search {
public:
  Search(FolderWindow* window, gamefiles::SearchGround ground)
      : thread_([this, window, ground = std::move(ground)] {
          gamefiles::findGameFolders(
              gamefiles::usualGamePlaces(ground),
              [window](const std::filesystem::path& folder) {
                const QString text = QDir::toNativeSeparators(QString::fromStdString(platform::utf8Path(folder)));
                QMetaObject::invokeMethod(
                    window, [window, text] { window->addFound(text); }, Qt::QueuedConnection);
              },
              [this] { return stop_.load(); });
          QMetaObject::invokeMethod(
              window, [window] { window->searchFinished(); }, Qt::QueuedConnection);
        }) {}
  ~Search() {
    stop_ = true;
    thread_.join();
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

private:
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once stop_ exists
};

FolderWindow::FolderWindow(AppContext& context, QWidget* parent, gamefiles::SearchGround ground)
    : QDialog(parent), ctx_(context) {
  setObjectName("삼국지폴더");
  ui::addHelpKey(this);
  setWindowTitle(QStringLiteral("삼국지폴더"));
  setModal(true);
  setFixedSize(470, 508);
  theme::installBackground(this, QStringLiteral("게임 폴더 설정"), [](QPainter& p) {
    theme::drawGroup(p, QRect(20, 80, 232, 240), QStringLiteral("드라이브 · 폴더"));
    theme::drawGroup(p, QRect(268, 80, 182, 112), QStringLiteral("파일"));
    theme::drawGroup(p, QRect(268, 208, 182, 112));
    theme::drawGroup(p, QRect(20, 336, 430, 120), QStringLiteral("찾은 게임 폴더"));
  });
  theme::applyStyle(this);

  auto* label1 = new QLabel(QStringLiteral("삼국지8이 설치된 폴더를 설정하십시오"), this);
  label1->setObjectName("Label1");
  label1->setGeometry(20, 36, 430, 24);
  label1->setAlignment(Qt::AlignCenter);
  label1->setFont(theme::font(15, true));
  label1->setStyleSheet(theme::labelStyle(theme::color::ink));

  picker_ = new ui::FilePicker(this, QLatin1String(kProgramFile));
  picker_->place(QRect(32, 96, 208, 24), QRect(32, 126, 208, 182), QRect(280, 96, 158, 84), QRect(22, 466, 326, 28));

  auto* label3 = new QLabel(QStringLiteral("- 주의 - "), this);
  label3->setObjectName("Label3");
  label3->setGeometry(280, 216, 158, 20);
  label3->setAlignment(Qt::AlignCenter);
  label3->setFont(theme::font(13, true));
  label3->setStyleSheet(theme::labelStyle(theme::color::seal));
  auto* label4 = new QLabel(QStringLiteral("신장수 파일과 1개 이상의 세이브 파일이 존재해야합니다."), this);
  label4->setObjectName("Label4");
  label4->setGeometry(284, 238, 150, 72);
  label4->setWordWrap(true);
  label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label4->setFont(theme::font(12));
  label4->setStyleSheet(theme::labelStyle(theme::color::ink));

  OKButton = new QPushButton(QStringLiteral("확인"), this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(356, 466, 94, 28);
  OKButton->setFont(theme::font(13, true));
  OKButton->setDefault(true);

  found_ = new ui::PickerList(this);
  found_->setObjectName("찾은 게임 폴더");
  found_->setGeometry(32, 352, 406, 72);
  found_->setAccessibleName(QStringLiteral("찾은 게임 폴더"));
  searchState_ = new QLabel(QStringLiteral("게임 폴더를 찾는 중입니다…"), this);
  searchState_->setObjectName("찾기상태");
  searchState_->setGeometry(32, 428, 406, 20);
  searchState_->setFont(theme::font(12));
  searchState_->setStyleSheet(theme::labelStyle(theme::color::ink));

  connect(picker_, &ui::FilePicker::fileActivated, this, &FolderWindow::confirmOrExplain);
  connect(OKButton, &QPushButton::clicked, this, &FolderWindow::confirmOrExplain);
  // One click chooses; the keys move through the list and Enter chooses.
  connect(found_, &QListWidget::itemClicked, this, &FolderWindow::chooseFound);
  connect(found_, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { chooseFound(found_->item(index.row())); });

  setTabOrder(picker_->driveList(), picker_->folderList());
  setTabOrder(picker_->folderList(), picker_->fileList());
  setTabOrder(picker_->fileList(), found_);
  setTabOrder(found_, OKButton);

  if (!showFolder(QDir::currentPath())) showFolder(QDir::rootPath());
  picker_->folderList()->setFocus();
  search_ = std::make_unique<Search>(this, std::move(ground));
}

FolderWindow::~FolderWindow() { stopSearch(); }

bool FolderWindow::searching() const { return search_ != nullptr; }

void FolderWindow::stopSearch() { search_.reset(); }

void FolderWindow::addFound(const QString& folder) {
  auto* item = new QListWidgetItem(folder, found_);
  item->setData(kFolderRole, folder);
  item->setToolTip(folder);
}

void FolderWindow::searchFinished() {
  stopSearch();
  const int n = found_->count();
  searchState_->setText(n == 0 ? QStringLiteral("찾은 게임 폴더가 없습니다. 위에서 직접 고르십시오.")
                               : QStringLiteral("%1곳을 찾았습니다. 누르면 그 폴더로 정합니다.").arg(n));
}

void FolderWindow::chooseFound(QListWidgetItem* item) {
  if (!item || confirmed_) return;
  const QString folder = item->data(kFolderRole).toString();
  // The same rule as the manual choice: the folder's SAM8.EXE confirmed.
  if (showFolder(folder) && picker_->selectFile(QLatin1String(kProgramFile)) && Exitdlg()) return;
  // Gone or renamed since it was found: off the list, once the click that
  // chose it is over.
  QTimer::singleShot(0, found_, [list = found_, folder] {
    for (int row = list->count() - 1; row >= 0; --row)
      if (list->item(row)->data(kFolderRole).toString() == folder) delete list->takeItem(row);
  });
  ui::MessageBox box(QMessageBox::Information, QStringLiteral("삼국지폴더"),
                     QStringLiteral("\"%1\"에 \"SAM8.EXE\"가 더 이상 없습니다.").arg(folder), QMessageBox::Ok, this);
  box.setObjectName("찾은폴더없음");
  box.exec();
}

QString FolderWindow::folder() const { return picker_->folder(); }

bool FolderWindow::showFolder(const QString& path) { return picker_->showFolder(path); }

QString FolderWindow::whatToPick() const {
  const QString chosen = picker_->selectedFile();
  const QStringList listed = picker_->fileNames();
  if (!chosen.isEmpty() && chosen != QLatin1String(kProgramFile))
    return QStringLiteral(
               "선택한 파일의 이름이 \"%1\"입니다.\n"
               "삼국지8의 실행 파일은 대문자 \"SAM8.EXE\"여야 합니다.")
        .arg(chosen);
  if (listed.contains(QLatin1String(kProgramFile)))
    return QStringLiteral("파일 목록에서 \"SAM8.EXE\"를 선택한 뒤 확인을 누르십시오.");
  return QStringLiteral(
      "이 폴더에는 \"SAM8.EXE\"가 없습니다.\n"
      "폴더 목록에서 삼국지8이 설치된 폴더를 두 번 눌러(또는 Enter로) 연 뒤,\n"
      "파일 목록의 \"SAM8.EXE\"를 선택하고 확인을 누르십시오.");
}

void FolderWindow::confirmOrExplain() {
  if (Exitdlg()) return;
  ui::MessageBox box(QMessageBox::Information, QStringLiteral("삼국지폴더"), whatToPick(), QMessageBox::Ok, this);
  box.setObjectName("폴더선택안내");
  box.exec();
}

bool FolderWindow::Exitdlg() {
  if (confirmed_) return true;
  if (picker_->selectedFile() != QLatin1String(kProgramFile)) return false;

  const std::string path = QDir::toNativeSeparators(picker_->folder()).toStdString();
  confirmed_ = true;
  auto written = gamefiles::writeSettings(gamefiles::settingsFilePath(), path);
  // The folder is used for this run even when it cannot be remembered.
  ctx_.SamPath = path;
  if (!written) {
    ui::MessageBox box(
        QMessageBox::Warning, QStringLiteral("삼국지폴더"),
        QString::fromStdString(written.error().message) + QStringLiteral("\n이번 실행에는 선택한 폴더를 사용합니다."),
        QMessageBox::Ok, this);
    box.setObjectName("설정파일오류");
    box.exec();
  }
  if (!closing_) accept();
  return true;
}

void FolderWindow::done(int result) {
  // Closing by any means runs the confirm step first; the window closes either way.
  stopSearch();
  closing_ = true;
  Exitdlg();
  QDialog::done(result);
  closing_ = false;
}

}  // namespace ternolk::app
