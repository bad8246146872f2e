// general list / show / set: the general editor's load and save without the window.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "cli_json.h"
#include "generals/general_module.h"
#include "kinds/kind_registry.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/game_files.h"
#include "generals/general_editor.h"
#include "generals/general_keys.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"
#include "generals/general_store.h"
#include "records/field_table.h"
#include "tables/record_table.h"

namespace ternolk::cli {

using namespace ternolk::generals;

namespace {

// A slot as the general editor opens it: the names, the current year, then
// the editor's own load of the general list, the force list and a general.
// Held by pointer: the editor keeps the address of the name lists.
struct SlotView {
  gamefiles::NameLists lists;
  gamefiles::Slot slot;
  int curYear = 0;
  std::unique_ptr<GeneralEditor> editor;

  // General n through the editor's load; n need not be listed (an empty new-general block).
  Status load(int n) {
    if (editor->shownGeneral() == n) return Status::success();
    return editor->DataLoadtRtn(n);
  }
};

Result<std::unique_ptr<SlotView>> openSlot(const Context& ctx, int slotNumber, int first) {
  const auto folder = ctx.folder();
  auto view = std::make_unique<SlotView>();
  view->slot = slotNumbered(slotNumber);
  if (auto st = gamefiles::JangsuListRtn(folder, view->lists); !st) return st.error();
  if (auto st = gamefiles::Save_SinJangsuListRtn(folder, view->lists, view->slot); !st) return st.error();
  auto year = readCurrentYear(folder, view->slot);
  if (!year) return year.error();
  view->curYear = *year;
  view->editor = std::make_unique<GeneralEditor>(EditorSetup{folder, &view->lists, view->slot, view->curYear});
  if (auto st = view->editor->open(first); !st) return st.error();
  if (auto st = view->load(first); !st) return st.error();
  return view;
}

// The general on show in the editor, as stored (nothing capped): the cells of
// the general's declaration, as the table gives them.
json showDocument(const SlotView& view) {
  const GeneralEditor& editor = *view.editor;
  const int n = editor.shownGeneral();
  return documentOf(generalKind(),
                    generalCells(editor.areas(), decodeGeneral(editor.areas(), view.curYear),
                                 view.lists.generalName(view.slot, n), view.lists.generalFace(view.slot, n)));
}

int show(const Context& ctx, const SlotRecord& t) {
  auto view = openSlot(ctx, t.slot, t.number);
  if (!view) return fail(view.error());
  const json doc = showDocument(**view);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  const std::string heading =
      std::to_string(t.slot) + "번 세이브 " + std::to_string(t.number) + "번 장수 " + doc["name"].get<std::string>();
  if (auto shown = showText(ctx, tables::generalModule(), t.slot, t.number, heading)) return *shown;
  // An empty new-general block is no row of the table: its values as stored.
  std::cout << heading << '\n';
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "number" && it.key() != "name")
      std::cout << "  " << it.key() << ": " << plainText(it.value()) << '\n';
  return kExitOk;
}

// Generals 0..599 and every new general of the slot, in the editor's list order.
int list(const Context& ctx, int slot) {
  if (!ctx.json)
    return listText(ctx, tables::generalModule(), slot,
                    {"number", "name", "force", "status", "city", "war", "intelligence", "politics", "charm"});
  // The command names the generals from the scenario file, or says it is missing.
  gamefiles::NameLists lists;
  if (auto st = gamefiles::JangsuListRtn(ctx.folder(), lists); !st) return fail(st.error());
  auto table = tables::openTable(tables::generalModule(), ctx.folder(), slotNumbered(slot));
  if (!table) return fail(table.error());
  json docs = json::array();
  for (int r = 0; r < (*table)->rowCount(); ++r) docs.push_back(cli::showDocument(**table, r));
  printJson(docs);
  return kExitOk;
}

// The values of general t.number with the assignments applied, and which
// fields they name; every key and value is checked here, before any write.
struct Edit {
  GeneralValues values;
  FieldSet fields;
};

Result<Edit> applyAssignments(const SlotView& view, const SlotRecord& t) {
  const GeneralEditor& editor = *view.editor;
  Edit e{decodeGeneral(editor.areas(), view.curYear), {}};
  const auto faults =
      applyGeneralKeys(t.number, KeyContext{view.curYear, editor.forceNumbers()}, t.assignments, e.values, e.fields);
  if (faults.empty()) return e;
  Error first = faults.front().error;
  if (first.unknownKey) first.message += "\n키 목록: ternolk-cli general set --help";
  if (!faults.front().needs.empty()) first.message += " (" + faults.front().needs + "=…)";
  return first;
}

int set(const Context& ctx, const SlotRecord& t) {
  auto view = openSlot(ctx, t.slot, t.number);
  if (!view) return fail(view.error());
  const SlotView& v = **view;
  auto edit = applyAssignments(v, t);
  if (!edit) return fail(edit.error());
  const GeneralStore store(ctx.folder(), v.slot, v.curYear);
  auto written = store.save({v.editor->areas(), edit->values, edit->fields},
                            generalSaveDescription(v.slot, t.number, v.lists.generalName(v.slot, t.number)));
  if (!written) return fail(written.error());
  return kExitOk;
}

}  // namespace

CLI::App* addGeneralCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "general", "세이브의 장수 목록, 보기와 고치기");
  addSlotRecordCommands(group, ctx,
                        {.numberName = "N",
                         .what = "장수 번호",
                         .min = 0,
                         .max = kGeneralCount - 1,
                         .listHelp = "세이브 K의 장수 0~599와 신장수 모두의 값 (show와 같은 문서의 배열)",
                         .showHelp = "세이브 K의 장수 N의 값",
                         .setHelp = "세이브 K의 장수 N에서 적은 값만 바꿉니다",
                         .keyHelp = generalKind().keyHelp(),
                         .list = list,
                         .show = show,
                         .set = set,
                         .setWhere = [](const Context& c, int slot, const Assignments& where, const Assignments& set) {
                           return setWhere(c, tables::generalModule(), slot, where, set);
                         }});
  return group;
}

}  // namespace ternolk::cli
