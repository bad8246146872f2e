// city show / city set: the city editor's load and save without the window.
#include <iostream>

#include "cities/city_editor.h"
#include "cli_common.h"
#include "records/field_table.h"
#include "gamefiles/name_lists.h"

namespace ternolk::cli {

using nlohmann::json;

namespace {

int show(const Context& ctx, const SlotRecord& t) {
  auto folder = ctx.folder();
  gamefiles::NameLists lists;
  if (auto st = gamefiles::DosiListRtn(folder, lists); !st) return fail(st.error());
  cities::CityEditor editor(folder, slotNumbered(t.slot));
  if (auto st = editor.ColorLoadtRtn(); !st) return fail(st.error());
  if (auto st = editor.DataLoadtRtn(t.number); !st) return fail(st.error());

  const int owner = editor.ownerOf(t.number);
  const std::string name = t.number <= static_cast<int>(lists.도시이름.size()) ? lists.도시이름[t.number - 1] : "";
  json doc = {{"number", t.number}, {"name", name}, {"owner", owner}};
  doc["force"] = owner == cities::kNoOwner ? json(nullptr) : json(editor.forceOf(t.number));
  for (cities::CityField f : cities::kCityFieldList)
    doc[std::string(cities::fieldSpec(f).key)] = cities::shownValue(editor.record(), f);

  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << t.slot << "번 세이브 " << t.number << "번 도시 " << name << '\n';
  std::cout << "  소유 " << owner << ", 세력 " << (owner == cities::kNoOwner ? std::string("없음") : std::to_string(editor.forceOf(t.number)))
            << '\n';
  for (cities::CityField f : cities::kCityFieldList)
    std::cout << "  " << cities::fieldSpec(f).label << " (" << cities::fieldSpec(f).key
              << "): " << cities::shownValue(editor.record(), f) << '\n';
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
  std::string out = records::keyHelp(cities::kCityFields);
  out += "support (민심) max: 민심 블록 8개를 모두 최고(31)로\n";
  return out;
}

}  // namespace

void addCityCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "city", "세이브의 도시 보기와 고치기");
  addSlotRecordCommands(group, ctx,
                        {.numberName = "N",
                         .what = "도시 번호",
                         .min = 1,
                         .max = cities::kCityCount,
                         .showHelp = "세이브 K의 도시 N의 값",
                         .setHelp = "세이브 K의 도시 N에서 적은 값만 바꿉니다",
                         .keyHelp = cityKeyHelp(),
                         .show = show,
                         .set = set,
                         .setWhere = setCitiesWhere});
}

}  // namespace ternolk::cli
