#include "app/editor_table.h"

#include <memory>

#include "cities/city_window.h"
#include "generals/general_window.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "newgenerals/newgeneral_window.h"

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
