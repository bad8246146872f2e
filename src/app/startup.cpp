#include "app/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "app/folder_window.h"
#include "ui/message_box.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/settings.h"
#include "platform/memory.h"

namespace ternolk::app {

void readGameFolder(AppContext& ctx) {
  auto stored = gamefiles::readSettings(gamefiles::settingsReadPath());
  if (stored && *stored) {
    ctx.SamPath = **stored;
    if (!gameFolderMissing(ctx)) return;
    ui::MessageBox box(QMessageBox::Warning, QStringLiteral("Ternolk"),
                       QStringLiteral("설정 파일에 적힌 게임 폴더가 없습니다:\n") +
                           QDir::toNativeSeparators(QString::fromStdString(ctx.SamPath)) +
                           QStringLiteral("\n게임 폴더를 다시 골라 주십시오."),
                       QMessageBox::Ok, nullptr);
    box.setObjectName("게임폴더사라짐");
    box.exec();
    ctx.SamPath.clear();
  }
  if (!stored) {
    // Said before the folder window asks again, which then cannot remember the answer either.
    // No window is shown yet: the box stands over the middle of the screen.
    ui::MessageBox box(
        QMessageBox::Warning, QStringLiteral("Ternolk"),
        QString::fromStdString(stored.error().message) + QStringLiteral("\n게임 폴더를 다시 골라 주십시오."),
        QMessageBox::Ok, nullptr);
    box.setObjectName("설정파일오류");
    box.exec();
  }
  FolderWindow window(ctx);
  window.exec();
}

// An empty path means not chosen yet and is not missing; a path that names an ordinary file is.
bool gameFolderMissing(const AppContext& ctx) {
  return !ctx.SamPath.empty() && !QFileInfo(QString::fromStdString(ctx.SamPath)).isDir();
}

QStringList loadSharedData(AppContext& ctx) {
  std::vector<Error> problems;
  ctx.lists = gamefiles::loadNameLists(ctx.folder(), &problems);
  ctx.pictureService = std::make_unique<pictures::PictureService>(ctx.folder());
  QStringList out;
  for (const Error& e : problems) out << QString::fromStdString(e.message);
  return out;
}

void tellLoadProblems(QWidget* parent, const AppContext& ctx, const QStringList& problems) {
  if (problems.isEmpty() || ctx.SamPath.empty()) return;
  QString text = QStringLiteral(
      "게임 폴더의 파일을 읽지 못했습니다. 편집기는 열리지만, 이 파일이 필요한 목록은 "
      "번호로 된 이름(\"24번 도시\", \"42번 장수\")으로 보입니다.\n");
  for (const QString& p : problems) text += QStringLiteral("\n• ") + p;
  text += QStringLiteral("\n\n게임 폴더: ") + QString::fromStdString(ctx.SamPath);
  ui::MessageBox box(QMessageBox::Warning, QStringLiteral("Ternolk"), text, QMessageBox::Ok, parent);
  box.setObjectName("파일문제안내");
  box.exec();
}

void returnMemoryAsWindowsClose() {
  platform::returnLargeBlocksAtOnce();
  // Later, from the event loop: a closed dialog is destroyed only after the
  // focus has moved on (exec() returns first).
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
                   [] { QTimer::singleShot(0, qGuiApp, [] { platform::returnFreedMemory(); }); });
}

}  // namespace ternolk::app
