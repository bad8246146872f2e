#include <QApplication>

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/widgets/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ternolk"));
  ternolk::widgets::theme::applyApplicationStyle();
  // The folder window may come and go before the main window exists.
  QApplication::setQuitOnLastWindowClosed(false);

  ternolk::app::AppContext ctx;
  ternolk::app::readGameFolder(ctx);
  ternolk::app::loadSharedData(ctx);

  ternolk::app::MainWindow window(ctx);
  window.show();
  QApplication::setQuitOnLastWindowClosed(true);
  return app.exec();
}
