#include "app/editor_table.h"

#include <memory>

#include "cities/city_window.h"
#include "generals/general_module.h"
#include "generals/general_window.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "newgenerals/newgeneral_window.h"
#include "tables/ui/roster_window.h"

namespace ternolk::app {

QDialog* makeRosterWindow(ui::AppContext& context, const tables::KindModule& kind, QWidget* parent) {
  return new tables::RosterWindow(context, kind, parent);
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
      {"세력버튼", [](ui::AppContext& c, QWidget* p) { return makeRosterWindow(c, tables::generalModule(), p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/true},
  };
  return table;
}

namespace {

// How each editor another window asks for is made; the request's record is
// then shown through the window's one entry point.
QDialog* makeEditor(ui::AppContext& c, const ui::AppContext::EditorRequest& request, QWidget* parent) {
  switch (request.editor) {
    case ui::Editor::General: return new generals::GeneralWindow(c, parent);
    case ui::Editor::City: return new cities::CityWindow(c, parent);
    case ui::Editor::NewGeneral: return new newgenerals::NewGeneralWindow(c, parent);
    case ui::Editor::Item: return new items::ItemWindow(c, request.general, parent);
    case ui::Editor::ItemDefinition: return new items::ItemDefinitionWindow(c, parent);
    case ui::Editor::None: break;
  }
  return nullptr;
}

}  // namespace

void registerEditors(ui::AppContext& context) {
  context.openEditor = [&context](const ui::AppContext::EditorRequest& request, QWidget* parent) {
    std::unique_ptr<QDialog> window(makeEditor(context, request, parent));
    if (!window) return;
    if (request.record >= 0)
      if (auto* editor = qobject_cast<ui::EditorDialog*>(window.get())) editor->showRecord(request.record);
    window->exec();
  };
}

}  // namespace ternolk::app
