#include "app/editor_table.h"

#include <memory>

#include "cities/city_window.h"
#include "generals/general_window.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "newgenerals/newgeneral_window.h"
#include "tables/ui/roster_window.h"

namespace ternolk::app {

QDialog* makeRosterWindow(ui::AppContext& context, tables::Kind kind, QWidget* parent) {
  auto* w = new tables::RosterWindow(context, kind, parent);
  ui::AppContext* c = &context;
  // Each editor shows the record and runs modally; the table reads the files again after it.
  switch (kind) {
    case tables::Kind::Generals:
      w->setOpenRecord([c, w](std::int64_t key) {
        generals::GeneralWindow editor(*c, w);
        editor.DataLoadtRtn(static_cast<int>(key));
        editor.exec();
      });
      break;
    case tables::Kind::Cities:
      w->setOpenRecord([c, w](std::int64_t key) {
        cities::CityWindow editor(*c, w);
        editor.DataLoadtRtn(static_cast<int>(key));
        editor.exec();
      });
      break;
    case tables::Kind::NewGenerals:
      w->setOpenRecord([c, w](std::int64_t key) {
        newgenerals::NewGeneralWindow editor(*c, w);
        if (key >= newgenerals::kFirstSystemPosition) editor.SinDataLoadtRtn(static_cast<int>(key));
        else editor.OrgDataLoadtRtn(static_cast<int>(key));
        editor.exec();
      });
      break;
    case tables::Kind::Items: break;  // item editors are reached from their generals
  }
  return w;
}

const std::vector<EditorEntry>& editorTable() {
  static const std::vector<EditorEntry> table = {
      {"장수버튼", [](ui::AppContext& c, QWidget* p) -> QDialog* { return new generals::GeneralWindow(c, p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/true, /*discardAfterClose=*/true},
      {"도시버튼", [](ui::AppContext& c, QWidget* p) -> QDialog* { return new cities::CityWindow(c, p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/true},
      // Kept after closing (its list and entry stay) until a save slot is opened.
      {"신장수버튼", [](ui::AppContext& c, QWidget* p) -> QDialog* { return new newgenerals::NewGeneralWindow(c, p); },
       /*needsOpenSlot=*/false, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/false},
      // 세력: every general of the open save in one table.
      {"세력버튼",
       [](ui::AppContext& c, QWidget* p) { return makeRosterWindow(c, tables::Kind::Generals, p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/true},
  };
  return table;
}

void registerEditors(ui::AppContext& context) {
  context.openEditor = [&context](const ui::AppContext::EditorRequest& request, QWidget* parent) {
    std::unique_ptr<QDialog> window;
    if (request.window == "아이템대화상자") window = std::make_unique<items::ItemWindow>(context, request.general, parent);
    else if (request.window == "고칠아이템대화상자") window = std::make_unique<items::ItemDefinitionWindow>(context, parent);
    if (window) window->exec();
  };
}

}  // namespace ternolk::app
