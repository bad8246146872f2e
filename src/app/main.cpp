#include <QApplication>

#include "app/app_context.h"
#include "app/main_window.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ternolk::app::AppContext ctx;
  if (auto folder = ternolk::gamefiles::readSettings(ternolk::gamefiles::settingsFilePath())) ctx.SamPath = *folder;
  ctx.lists = ternolk::gamefiles::loadNameLists(ctx.folder());
  ternolk::app::MainWindow w(ctx);
  w.show();
  return app.exec();
}
