#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "gamefiles/game_folder.h"
#include "history/history.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/writer_wait.h"
#include "ternolk_version.h"

namespace {

// --help and --version are answered before Qt starts, so they work without a
// display (from a shell or a package's scripts).
constexpr const char* kUsage =
    "사용법: ternolk [--help] [--version] [Qt 옵션]\n"
    "삼국지8 한국어판의 세이브와 데이터 파일 편집기입니다.\n"
    "게임 폴더는 설정 파일(~/.config/ternolk/_Sam_.tmx, 또는 TERNOLK_SETTINGS가\n"
    "가리키는 파일)에 적힌 폴더이며, 없으면 처음에 폴더 창이 열립니다.\n"
    "\n"
    "  --help      이 도움말을 보이고 끝냅니다\n"
    "  --version   판 번호를 보이고 끝냅니다\n"
    "\n"
    "명령줄에서는 ternolk-cli를 쓰십시오. 자세한 것은 man ternolk.\n";

// The emblem of the menus and the window frames, compiled into the program.
QIcon emblem() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/ternolk-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("ternolk %s\n", ternolk::kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ternolk"));
  QApplication::setApplicationVersion(QString::fromLatin1(ternolk::kVersion));
  // The desktop entry's name: Wayland and the task bars match windows to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ternolk.Ternolk"));
  QApplication::setWindowIcon(emblem());
  ternolk::ui::theme::applyApplicationStyle();
  // Standard buttons and dialogs in Korean (예, 아니오, 확인, 취소).
  ternolk::ui::installKoreanTranslations();
  ternolk::app::returnMemoryAsWindowsClose();
  // The folder window may come and go before the main window exists.
  QApplication::setQuitOnLastWindowClosed(false);
  ternolk::ui::AppContext ctx;
  // Every game-file write of the editor is journaled first ("변경 기록"), and
  // a save notices bytes another program changed since a window read them.
  ternolk::history::Journal journal;
  journal.setWaitNotice(ternolk::ui::showWaitingForWriter);
  ctx.writeSession = std::make_shared<ternolk::gamefiles::WriteSession>(&journal, true);
  ctx.unfinishedWrites = [&ctx] { return ternolk::historyui::unfinishedWritesWarning(ctx); };
  ternolk::app::readGameFolder(ctx);
  const QStringList problems = ternolk::app::loadSharedData(ctx);

  ternolk::app::MainWindow window(ctx);
  // Placed by the program, not left to the window manager, so the messages
  // below find it where it will stand.
  ternolk::ui::placeOver(&window, nullptr);
  window.show();
  // Told once, over the main window: the program opens all the same.
  // Then any write a stop of the program left unfinished last time.
  QTimer::singleShot(0, &window, [&] {
    ternolk::app::tellLoadProblems(&window, ctx, problems);
    ternolk::historyui::askAboutUnfinishedWrites(ctx, &window);
  });
  QApplication::setQuitOnLastWindowClosed(true);
  return app.exec();
}
