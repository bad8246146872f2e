#include "app/folder_window.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "gamefiles/settings.h"
#include "ui/file_picker.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/window_help.h"

namespace ternolk::app {
namespace theme = ui::theme;
namespace {

constexpr const char* kProgramFile = "SAM8.EXE";

}  // namespace

FolderWindow::FolderWindow(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("삼국지폴더");
  ui::addHelpKey(this);
  setWindowTitle(QStringLiteral("삼국지폴더"));
  setModal(true);
  setFixedSize(470, 372);
  theme::installBackground(this, QStringLiteral("게임 폴더 설정"), [](QPainter& p) {
    theme::drawGroup(p, QRect(20, 80, 232, 240), QStringLiteral("드라이브 · 폴더"));
    theme::drawGroup(p, QRect(268, 80, 182, 112), QStringLiteral("파일"));
    theme::drawGroup(p, QRect(268, 208, 182, 112));
  });
  theme::applyStyle(this);

  auto* label1 = new QLabel(QStringLiteral("삼국지8이 설치된 폴더를 설정하십시오"), this);
  label1->setObjectName("Label1");
  label1->setGeometry(20, 36, 430, 24);
  label1->setAlignment(Qt::AlignCenter);
  label1->setFont(theme::font(15, true));
  label1->setStyleSheet(theme::labelStyle(theme::color::ink));

  picker_ = new ui::FilePicker(this, QLatin1String(kProgramFile));
  picker_->place(QRect(32, 96, 208, 24), QRect(32, 126, 208, 182), QRect(280, 96, 158, 84), QRect(22, 330, 326, 28));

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
  OKButton->setGeometry(356, 330, 94, 28);
  OKButton->setFont(theme::font(13, true));
  OKButton->setDefault(true);

  connect(picker_, &ui::FilePicker::fileActivated, this, &FolderWindow::confirmOrExplain);
  connect(OKButton, &QPushButton::clicked, this, &FolderWindow::confirmOrExplain);

  if (!showFolder(QDir::currentPath())) showFolder(QDir::rootPath());
  picker_->folderList()->setFocus();
}

QString FolderWindow::folder() const { return picker_->folder(); }

bool FolderWindow::showFolder(const QString& path) { return picker_->showFolder(path); }

QString FolderWindow::whatToPick() const {
  const QString chosen = picker_->selectedFile();
  const QStringList listed = picker_->fileNames();
  if (!chosen.isEmpty() && chosen != QLatin1String(kProgramFile))
    return QStringLiteral("선택한 파일의 이름이 \"%1\"입니다.\n"
                          "삼국지8의 실행 파일은 대문자 \"SAM8.EXE\"여야 합니다.")
        .arg(chosen);
  if (listed.contains(QLatin1String(kProgramFile)))
    return QStringLiteral("파일 목록에서 \"SAM8.EXE\"를 선택한 뒤 확인을 누르십시오.");
  return QStringLiteral("이 폴더에는 \"SAM8.EXE\"가 없습니다.\n"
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
    ui::MessageBox box(QMessageBox::Warning, QStringLiteral("삼국지폴더"),
                       QString::fromStdString(written.error().message) +
                           QStringLiteral("\n이번 실행에는 선택한 폴더를 사용합니다."),
                       QMessageBox::Ok, this);
    box.setObjectName("설정파일오류");
    box.exec();
  }
  if (!closing_) accept();
  return true;
}

void FolderWindow::done(int result) {
  // Closing by any means runs the confirm step first; the window closes either way.
  closing_ = true;
  Exitdlg();
  QDialog::done(result);
  closing_ = false;
}

}  // namespace ternolk::app
