// Shows the item editor and the item-definition editor on a synthetic folder
// (or the folder given as the first argument) and, with a second argument,
// saves a picture of each window into that folder, then quits. A third
// argument picks the list position both windows show.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "item_fixture.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "ui/app_context.h"
#include "ui/theme.h"

using namespace ternolk;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  items::testing::ItemFolder fx;
  ui::AppContext ctx;
  if (argc > 1 && std::string(argv[1]) != "-") {
    ctx.SamPath = argv[1];
  } else {
    fx.writeAll();
    fx.writePictures();
    ctx.SamPath = fx.path().string();
  }
  ctx.lists = gamefiles::loadNameLists(ctx.folder());
  ctx.openSlotFile(items::testing::kDigit, 1, 200);
  ctx.pictureService = std::make_unique<pictures::PictureService>(ctx.folder());

  items::ItemWindow item(ctx, 12);
  item.move(20, 20);
  item.show();
  items::ItemDefinitionWindow definitions(ctx);
  definitions.move(380, 20);
  definitions.show();
  if (argc > 3) {
    const int position = std::atoi(argv[3]);
    item.ItemLoadRtn(position);
    definitions.ItemLoadRtn(position);
  }
  if (argc > 2 && std::string(argv[2]) != "-") {
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(500, [&, out] {
      item.grab().save(out + "/item_window.png");
      definitions.grab().save(out + "/item_definition_window.png");
      app.quit();
    });
  }
  return app.exec();
}
