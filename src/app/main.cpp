#include <QApplication>
#include <QTimer>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "ui/message_box.h"
#include "ui/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ternolk"));
  ternolk::ui::theme::applyApplicationStyle();
  // Standard buttons and dialogs in Korean (예, 아니오, 확인, 취소).
  ternolk::ui::installKoreanTranslations();
  // The folder window may come and go before the main window exists.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every game-file write of the editor is journaled first ("변경 기록").
  ternolk::history::installProcessJournal();

  ternolk::ui::AppContext ctx;
  ternolk::app::readGameFolder(ctx);
  const QStringList problems = ternolk::app::loadSharedData(ctx);

  ternolk::app::MainWindow window(ctx);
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
