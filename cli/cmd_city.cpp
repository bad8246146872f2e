// city list / show / set: the city editor's load and save without the window.
#include <iostream>
#include <memory>

#include "cities/city_editor.h"
#include "cities/city_kind.h"
#include "cli_common.h"
#include "cli_json.h"
#include "tables/kind_module.h"
#include "gamefiles/name_lists.h"
#include "records/field_table.h"
#include "tables/record_table.h"

namespace ternolk::cli {

namespace {

// A slot as the city editor opens it, with the city names.
struct SlotView {
  gamefiles::NameLists lists;
  std::unique_ptr<cities::CityEditor> editor;
};

Result<SlotView> openSlot(const Context& ctx, int slot) {
  auto folder = ctx.folder();
  SlotView view;
  if (auto st = gamefiles::DosiListRtn(folder, view.lists); !st) return st.error();
  view.editor = std::make_unique<cities::CityEditor>(folder, slotNumbered(slot));
  if (auto st = view.editor->ColorLoadtRtn(); !st) return st.error();
  return view;
}

// City n through the editor's load.
Result<json> showDocument(const SlotView& view, int n) {
  cities::CityEditor& editor = *view.editor;
  if (auto st = editor.DataLoadtRtn(n); !st) return st.error();
  const int owner = editor.ownerOf(n);
  const auto& names = view.lists.도시이름;
  const std::string name = n <= static_cast<int>(names.size()) ? names[n - 1] : "";
  json doc = {{"number", n}, {"name", name}, {"owner", owner}};
  doc["force"] = owner == cities::kNoOwner ? json(nullptr) : json(editor.forceOf(n));
  for (cities::CityField f : cities::kCityFieldList)
    doc[std::string(cities::fieldSpec(f).key)] = cities::shownValue(editor.record(), f);
  return doc;
}

int show(const Context& ctx, const SlotRecord& t) {
  auto view = openSlot(ctx, t.slot);
  if (!view) return fail(view.error());
  auto doc = showDocument(*view, t.number);
  if (!doc) return fail(doc.error());
  if (ctx.json) {
    printJson(*doc);
    return kExitOk;
  }
  const std::string heading = std::to_string(t.slot) + "번 세이브 " + std::to_string(t.number) + "번 도시 " +
                              (*doc)["name"].get<std::string>();
  if (auto shown = showText(ctx, tables::cityModule(), t.slot, t.number, heading)) return *shown;
  return kExitOk;
}

// Cities 1..50 in number order.
int list(const Context& ctx, int slot) {
  if (!ctx.json) return listText(ctx, tables::cityModule(), slot);
  auto view = openSlot(ctx, slot);
  if (!view) return fail(view.error());
  json docs = json::array();
  for (int n = 1; n <= cities::kCityCount; ++n) {
    auto doc = showDocument(*view, n);
    if (!doc) return fail(doc.error());
    docs.push_back(std::move(*doc));
  }
  printJson(docs);
  return kExitOk;
}

int set(const Context& ctx, const SlotRecord& t) {
  // Every key and value is checked before the file is touched.
  std::vector<std::pair<cities::CityField, std::string>> values;
  bool supportMax = false;
  for (const auto& [key, value] : t.assignments) {
    if (key == "support") {
      if (value != "max") return usage("support 값은 max만 쓸 수 있습니다: " + value);
      supportMax = true;
      continue;
    }
    auto field = cities::fieldByKey(key);
    if (!field) return usage("알 수 없는 키입니다: " + key + "\n키 목록: ternolk-cli city set --help");
    if (auto v = cities::encodeFieldText(*field, value); !v) return fail(v.error());
    values.emplace_back(*field, value);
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
                         .setWhere = [](const Context& c, int slot, const Assignments& where, const Assignments& set) { return setWhere(c, tables::cityModule(), slot, where, set); }});
  return group;
}

}  // namespace ternolk::cli
