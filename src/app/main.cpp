#include <QApplication>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "ui/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ternolk"));
  ternolk::ui::theme::applyApplicationStyle();
  // The folder window may come and go before the main window exists.
  QApplication::setQuitOnLastWindowClosed(false);

  ternolk::ui::AppContext ctx;
  ternolk::app::readGameFolder(ctx);
  ternolk::app::loadSharedData(ctx);

  ternolk::app::MainWindow window(ctx);
  window.show();
  QApplication::setQuitOnLastWindowClosed(true);
  return app.exec();
}
