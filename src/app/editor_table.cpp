#include "app/editor_table.h"

#include "cities/city_window.h"
#include "generals/general_window.h"
#include "newgenerals/newgeneral_window.h"
#include "tables/ui/roster_window.h"

namespace ternolk::app {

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
       [](ui::AppContext& c, QWidget* p) -> QDialog* { return new tables::RosterWindow(c, tables::Kind::Generals, p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/true},
  };
  return table;
}

}  // namespace ternolk::app
