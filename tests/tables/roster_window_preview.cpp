// Shows 일람 of the generals of slot 1 of a game folder (the demo folder) with
// a sort, a filter and a few changed cells, and writes a picture of it:
//   roster_window_preview GAME_DIR OUT.png
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <memory>

#include "gamefiles/name_lists.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"
#include "ui/theme.h"

using namespace ternolk;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  if (argc < 3) return 2;
  ui::AppContext ctx;
  ctx.SamPath = argv[1];
  ctx.lists = gamefiles::loadNameLists(ctx.folder());
  ctx.오픈파일번호 = "0";
  tables::RosterWindow w(ctx, tables::Kind::Generals);
  w.show();
  auto& t = *w.table();
  w.view()->sortByColumn(t.columnOf("war"), Qt::DescendingOrder);
  (void)t.setColumn({t.rowOf(185), t.rowOf(464), t.rowOf(254)}, t.columnOf("loyalty"), "100");
  w.filter()->invalidate();
  app.processEvents();
  w.grab().save(QString::fromLocal8Bit(argv[2]));
  return 0;
}
