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
      {"세력버튼",
       [](ui::AppContext& c, QWidget* p) { return makeRosterWindow(c, tables::Kind::Generals, p); },
       /*needsOpenSlot=*/true, /*madeWhenSlotOpens=*/false, /*discardAfterClose=*/true},
  };
  return table;
}

void registerEditors(ui::AppContext& context) {
  context.openEditor = [&context](const ui::AppContext::EditorRequest& request, QWidget* parent) {
    std::unique_ptr<QDialog> window;
    if (request.window == "아이템대화상자") {
      window = std::make_unique<items::ItemWindow>(context, request.general, parent);
    } else if (request.window == "고칠아이템대화상자") {
      window = std::make_unique<items::ItemDefinitionWindow>(context, parent);
    } else if (request.window == "장수대화상자") {
      // A row of 일람: the editor on that record.
      auto editor = std::make_unique<generals::GeneralWindow>(context, parent);
      if (request.general >= 0) editor->DataLoadtRtn(request.general);
      window = std::move(editor);
    } else if (request.window == "도시대화상자") {
      auto editor = std::make_unique<cities::CityWindow>(context, parent);
      if (request.record >= 0) editor->DataLoadtRtn(request.record);
      window = std::move(editor);
    } else if (request.window == "신장수대화상자") {
      auto editor = std::make_unique<newgenerals::NewGeneralWindow>(context, parent);
      if (request.record >= newgenerals::kFirstSystemPosition) editor->SinDataLoadtRtn(request.record);
      else if (request.record >= 0) editor->OrgDataLoadtRtn(request.record);
      window = std::move(editor);
    }
    if (window) window->exec();
  };
}

}  // namespace ternolk::app
