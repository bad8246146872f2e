// city show / city set: the city editor's load and save without the window.
#include <iostream>

#include "cities/city_editor.h"
#include "cli_common.h"
#include "gamefiles/name_lists.h"

namespace ternolk::cli {

using nlohmann::json;

namespace {

const char* kCityUsage =
    "사용법: ternolk-cli city show --slot K N [--json]\n"
    "        ternolk-cli city set --slot K N KEY=VALUE...\n"
    "  KEY: population development commerce order defence technology gold food soldiers, support=max";

struct CityTarget {
  int slot = 0;  // 1..9
  int city = 0;  // 1..50
  std::vector<std::string> rest;
};

// --slot K and the city number; the remaining positional arguments follow.
std::optional<CityTarget> parseTarget(const Invocation& inv, int& exitCode) {
  auto slotText = inv.option("--slot");
  auto pos = inv.positional();
  // positional()[0] is "show" or "set".
  if (!slotText || pos.size() < 2) {
    exitCode = usage(kCityUsage);
    return std::nullopt;
  }
  auto slot = parseInteger(*slotText);
  auto city = parseInteger(pos[1]);
  if (!slot || *slot < 1 || *slot > gamefiles::kSlotCount) {
    exitCode = usage("세이브 번호는 1부터 9까지입니다: " + *slotText);
    return std::nullopt;
  }
  if (!city || *city < 1 || *city > cities::kCityCount) {
    exitCode = usage("도시 번호는 1부터 50까지입니다: " + pos[1]);
    return std::nullopt;
  }
  return CityTarget{static_cast<int>(*slot), static_cast<int>(*city), {pos.begin() + 2, pos.end()}};
}

int show(const Invocation& inv, const CityTarget& t) {
  if (!t.rest.empty()) return usage(kCityUsage);
  auto folder = inv.folder();
  gamefiles::NameLists lists;
  if (auto st = gamefiles::DosiListRtn(folder, lists); !st) return fail(st.error());
  cities::CityEditor editor(folder, t.slot - 1);
  if (auto st = editor.ColorLoadtRtn(); !st) return fail(st.error());
  if (auto st = editor.DataLoadtRtn(t.city); !st) return fail(st.error());

  const int owner = editor.ownerOf(t.city);
  const std::string name = t.city <= static_cast<int>(lists.도시이름.size()) ? lists.도시이름[t.city - 1] : "";
  json doc = {{"number", t.city}, {"name", name}, {"owner", owner}};
  doc["force"] = owner == cities::kNoOwner ? json(nullptr) : json(editor.forceOf(t.city));
  for (const auto& s : cities::kCityFields) doc[s.key] = cities::shownValue(editor.record(), s.field);

  if (inv.hasFlag("--json")) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << t.slot << "번 세이브 " << t.city << "번 도시 " << name << '\n';
  std::cout << "  소유 " << owner << ", 세력 " << (owner == cities::kNoOwner ? std::string("없음") : std::to_string(editor.forceOf(t.city)))
            << '\n';
  for (const auto& s : cities::kCityFields)
    std::cout << "  " << s.label << " (" << s.key << "): " << cities::shownValue(editor.record(), s.field) << '\n';
  return kExitOk;
}

int set(const Invocation& inv, const CityTarget& t) {
  if (t.rest.empty()) return usage(kCityUsage);
  auto assignments = parseAssignments(t.rest);
  if (!assignments) return kExitUsage;

  // Every key and value is checked before the file is touched.
  std::vector<std::pair<cities::CityField, std::string>> values;
  bool supportMax = false;
  for (const auto& [key, value] : *assignments) {
    if (key == "support") {
      if (value != "max") return usage("support 값은 max만 쓸 수 있습니다: " + value);
      supportMax = true;
      continue;
    }
    auto field = cities::fieldByKey(key);
    if (!field) return usage("알 수 없는 키입니다: " + key + "\n" + kCityUsage);
    if (auto v = cities::encodeFieldText(*field, value); !v) return fail(v.error());
    values.emplace_back(*field, value);
  }

  cities::CityEditor editor(inv.folder(), t.slot - 1);
  if (auto st = editor.ColorLoadtRtn(); !st) return fail(st.error());
  if (auto st = editor.DataLoadtRtn(t.city); !st) return fail(st.error());
  for (const auto& [field, value] : values) editor.setText(field, value);
  if (supportMax) editor.setSupportMaximum();
  if (auto st = editor.SaveDosiRTN(t.city); !st) return fail(st.error());
  return kExitOk;
}

}  // namespace

int cmdCity(const Invocation& inv) {
  auto pos = inv.positional();
  if (pos.empty() || (pos[0] != "show" && pos[0] != "set")) return usage(kCityUsage);
  int rc = kExitOk;
  auto target = parseTarget(inv, rc);
  if (!target) return rc;
  return pos[0] == "show" ? show(inv, *target) : set(inv, *target);
}

}  // namespace ternolk::cli
