// city list / show / set: the city editor's load and save without the window.
#include <iostream>
#include <memory>

#include "cities/city_editor.h"
#include "cities/city_kind.h"
#include "cities/city_module.h"
#include "cli_common.h"
#include "cli_json.h"
#include "kinds/kind_registry.h"
#include "gamefiles/name_lists.h"
#include "records/field_table.h"
#include "tables/record_table.h"

namespace ternolk::cli {

namespace {

// Cities first..last as the cities' table gives them.
Result<json> documents(const Context& ctx, int slot, int first, int last) {
  // The command names the cities from the scenario file, or says it is missing.
  gamefiles::NameLists lists;
  if (auto st = gamefiles::DosiListRtn(ctx.folder(), lists); !st) return st.error();
  auto table = tables::openTable(tables::cityModule(), ctx.folder(), slotNumbered(slot));
  if (!table) return table.error();
  json docs = json::array();
  for (int n = first; n <= last; ++n)
    if (const int row = (*table)->rowOf(n); row >= 0) docs.push_back(cli::showDocument(**table, row));
  return docs;
}

int show(const Context& ctx, const SlotRecord& t) {
  auto docs = documents(ctx, t.slot, t.number, t.number);
  if (!docs) return fail(docs.error());
  const json& doc = docs->at(0);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  const std::string heading =
      std::to_string(t.slot) + "번 세이브 " + std::to_string(t.number) + "번 도시 " + doc["name"].get<std::string>();
  if (auto shown = showText(ctx, tables::cityModule(), t.slot, t.number, heading)) return *shown;
  return kExitOk;
}

// Cities 1..50 in number order.
int list(const Context& ctx, int slot) {
  if (!ctx.json) return listText(ctx, tables::cityModule(), slot);
  auto docs = documents(ctx, slot, 1, cities::kCityCount);
  if (!docs) return fail(docs.error());
  printJson(*docs);
  return kExitOk;
}

int set(const Context& ctx, const SlotRecord& t) {
  // Every key and value is checked before the file is touched.
  std::vector<std::pair<cities::CityRow, std::string>> values;
  bool supportMax = false;
  for (const auto& [key, value] : t.assignments) {
    if (key == "support") {
      if (value != "max") return usage("support 값은 max만 쓸 수 있습니다: " + value);
      supportMax = true;
      continue;
    }
    // The key's row reads the value; the editor then takes it as typed.
    const auto row = cities::cityRowOf(key);
    if (!row || cities::keyRow(*row).readOnly || !cities::codecOf(*row).parse)
      return usage("알 수 없는 키입니다: " + key + "\n키 목록: ternolk-cli city set --help");
    cities::CityRecord checked{};
    if (auto st = cities::codecOf(*row).parse(checked, value, {}, *row); !st) return fail(st.error());
    values.emplace_back(*row, value);
  }

  cities::CityEditor editor(ctx.folder(), slotNumbered(t.slot));
  if (auto st = editor.ColorLoadtRtn(); !st) return fail(st.error());
  if (auto st = editor.DataLoadtRtn(t.number); !st) return fail(st.error());
  for (const auto& [field, value] : values) editor.setText(field, value);
  if (supportMax) editor.setSupportMaximum();
  if (auto st = editor.SaveDosiRTN(t.number); !st) return fail(st.error());
  return kExitOk;
}

// The keys of `city set` with their ranges, for its help.
std::string cityKeyHelp() {
  // The kind's own help covers the table's fields; the line for support is added by hand because
  // set handles that key itself. Changing what set accepts for it means changing this text too.
  std::string out = cities::cityKind().keyHelp();
  out += "support (민심) max: 민심 블록 8개를 모두 최고(31)로\n";
  return out;
}

}  // namespace

CLI::App* addCityCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "city", "세이브의 도시 목록, 보기와 고치기");
  addSlotRecordCommands(group, ctx,
                        {.numberName = "N",
                         .what = "도시 번호",
                         .min = 1,
                         .max = cities::kCityCount,
                         .listHelp = "세이브 K의 도시 1~50의 값 (show와 같은 문서의 배열)",
                         .showHelp = "세이브 K의 도시 N의 값",
                         .setHelp = "세이브 K의 도시 N에서 적은 값만 바꿉니다",
                         .keyHelp = cityKeyHelp(),
                         .list = list,
                         .show = show,
                         .set = set,
                         .setWhere = [](const Context& c, int slot, const Assignments& where, const Assignments& set) {
                           return setWhere(c, tables::cityModule(), slot, where, set);
                         }});
  return group;
}

}  // namespace ternolk::cli
