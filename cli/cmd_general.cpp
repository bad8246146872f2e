// general show / general set: the general editor's load and save without the window.
#include <iostream>
#include <sstream>

#include "cli_common.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_map.h"
#include "generals/general_record.h"
#include "generals/general_store.h"

namespace ternolk::cli {

using nlohmann::json;
using namespace ternolk::generals;

namespace {

const char* kGeneralUsage =
    "사용법: ternolk-cli general show --slot K N [--json]\n"
    "        ternolk-cli general set --slot K N KEY=VALUE...\n"
    "  KEY: force years_in_service war intelligence politics charm war_exp intelligence_exp\n"
    "       politics_exp charm_exp loyalty action salary merit fame money status office\n"
    "       skills tactics city birth_year face";

struct Target {
  int slot = 0;
  int general = 0;
  std::vector<std::string> rest;
};

std::optional<Target> parseTarget(const Invocation& inv, int& exitCode) {
  auto slotText = inv.option("--slot");
  auto pos = inv.positional();
  if (!slotText || pos.size() < 2) {
    exitCode = usage(kGeneralUsage);
    return std::nullopt;
  }
  auto slot = parseInteger(*slotText);
  auto n = parseInteger(pos[1]);
  if (!slot || *slot < 1 || *slot > gamefiles::kSlotCount) {
    exitCode = usage("세이브 번호는 1부터 9까지입니다: " + *slotText);
    return std::nullopt;
  }
  if (!n || *n < 0 || *n >= kGeneralCount) {
    exitCode = usage("장수 번호는 0부터 699까지입니다: " + pos[1]);
    return std::nullopt;
  }
  return Target{static_cast<int>(*slot), static_cast<int>(*n), {pos.begin() + 2, pos.end()}};
}

// Everything one general needs: names, the current year, the force list, its areas.
struct Loaded {
  gamefiles::NameLists lists;
  int curYear = 0;
  std::vector<int> forces;
  GeneralAreas areas;
};

std::optional<Loaded> load(const Invocation& inv, const Target& t, int& exitCode) {
  const auto folder = inv.folder();
  Loaded l;
  if (auto st = gamefiles::JangsuListRtn(folder, l.lists); !st) {
    exitCode = fail(st.error());
    return std::nullopt;
  }
  if (auto st = gamefiles::Save_SinJangsuListRtn(folder, l.lists, t.slot); !st) {
    exitCode = fail(st.error());
    return std::nullopt;
  }
  auto year = readCurrentYear(folder, t.slot);
  if (!year) {
    exitCode = fail(year.error());
    return std::nullopt;
  }
  l.curYear = *year;
  auto forces = readForceList(folder, t.slot);
  if (!forces) {
    exitCode = fail(forces.error());
    return std::nullopt;
  }
  l.forces = std::move(*forces);
  auto areas = readGeneral(folder, t.slot, t.general);
  if (!areas) {
    exitCode = fail(areas.error());
    return std::nullopt;
  }
  l.areas = std::move(*areas);
  return l;
}

json showDocument(const Loaded& l, const Target& t) {
  const GeneralValues v = decodeGeneral(l.areas, l.curYear);
  json doc;
  doc["number"] = t.general;
  doc["name"] = l.lists.generalName(t.slot, t.general);
  doc["force"] = v.withForce() ? json(v.force) : json(nullptr);
  doc["years_in_service"] = v.yearsInService;
  for (const auto& f : kPlainFields) doc[std::string(f.key)] = v[f.id];
  doc["status"] = v.status ? json(std::string(statusList(v.withForce())[*v.status])) : json(nullptr);
  doc["office"] = v.office ? json(std::string(kOfficeNames[*v.office])) : json(nullptr);
  json skills = json::array();
  for (int s = 0; s < gamefiles::kSkillCount; ++s)
    if (v.skills[buttonOfSkill(s)]) skills.push_back(std::string(gamefiles::kSkillNames[s]));
  doc["skills"] = skills;
  doc["tactics"] = v.tactics;
  doc["city"] = locationIndex(l.areas.location) + 1;
  doc["birth_year"] = v.birthYear ? json(*v.birthYear) : json(nullptr);
  if (v.face) doc["face"] = *v.face;
  else if (auto f = l.lists.generalFace(t.slot, t.general)) doc["face"] = *f;
  else doc["face"] = nullptr;
  return doc;
}

std::string plainText(const json& value) {
  if (value.is_null()) return "-";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    for (const auto& e : value) out += (out.empty() ? "" : ",") + plainText(e);
    return out;
  }
  return value.dump();
}

int show(const Invocation& inv, const Target& t) {
  if (!t.rest.empty()) return usage(kGeneralUsage);
  int rc = kExitOk;
  auto l = load(inv, t, rc);
  if (!l) return rc;
  const json doc = showDocument(*l, t);
  if (inv.hasFlag("--json")) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << t.slot << "번 세이브 " << t.general << "번 장수 " << doc["name"].get<std::string>() << '\n';
  for (const char* key : {"force", "status", "office", "city", "years_in_service"})
    std::cout << "  " << key << ": " << plainText(doc[key]) << '\n';
  for (const auto& f : kPlainFields)
    std::cout << "  " << f.label << " (" << f.key << "): " << plainText(doc[std::string(f.key)]) << '\n';
  for (const char* key : {"skills", "tactics", "birth_year", "face"})
    std::cout << "  " << key << ": " << plainText(doc[key]) << '\n';
  return kExitOk;
}

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) out.push_back(item);
  if (text.back() == ',') out.push_back("");
  return out;
}

// A whole number inside [min, max], or the range message (exit 2).
std::optional<int> rangedNumber(const std::string& label, const std::string& text, long long min, long long max,
                                int& exitCode) {
  auto v = parseInteger(text);
  if (!v) {
    exitCode = usage(label + " 값은 정수여야 합니다: " + text);
    return std::nullopt;
  }
  if (*v < min || *v > max) {
    exitCode = fail(outOfRange(label, min, max, *v));
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

int set(const Invocation& inv, const Target& t) {
  if (t.rest.empty()) return usage(kGeneralUsage);
  auto assignments = parseAssignments(t.rest);
  if (!assignments) return kExitUsage;
  int rc = kExitOk;
  auto loaded = load(inv, t, rc);
  if (!loaded) return rc;
  const Loaded& l = *loaded;

  const bool isNew = t.general >= kFirstNewGeneral;
  GeneralValues v = decodeGeneral(l.areas, l.curYear);
  const bool storedWithForce = v.withForce();
  FieldSet fields;
  std::optional<std::string> statusName, officeName;

  for (const auto& [key, value] : *assignments) {
    if (key == "force") {
      if (value == "none") v.force = kNoForce;
      else {
        auto f = parseInteger(value);
        if (!f || *f == kNoForce || std::find(l.forces.begin(), l.forces.end(), *f) == l.forces.end()) {
          std::string listed;
          for (int x : l.forces)
            if (x != kNoForce) listed += (listed.empty() ? "" : ", ") + std::to_string(x);
          return usage("세력 " + value + "은(는) 이 세이브의 세력 목록에 없습니다 (" + listed + ", none)");
        }
        v.force = static_cast<int>(*f);
      }
      fields.set(bit(Field::Force));
    } else if (key == "years_in_service") {
      auto y = rangedNumber("임관", value, 0, std::max(0, l.curYear - 100), rc);
      if (!y) return rc;
      v.yearsInService = *y;
      fields.set(bit(Field::Years));
    } else if (const auto* f = plainFieldByKey(key)) {
      auto x = rangedNumber(std::string(f->label), value, f->min, f->max, rc);
      if (!x) return rc;
      v[f->id] = *x;
      fields.set(bit(f->id));
    } else if (key == "status") {
      statusName = value;
    } else if (key == "office") {
      officeName = value;
    } else if (key == "skills") {
      SkillFlags flags{};
      for (const auto& name : splitCommas(value)) {
        const int s = gamefiles::skillNumber(name);
        if (s < 0) return usage("알 수 없는 특기입니다: " + name);
        flags[buttonOfSkill(s)] = true;
      }
      v.skills = flags;
      fields.set(bit(Field::Skills));
    } else if (key == "tactics") {
      auto parts = splitCommas(value);
      if (parts.size() != gamefiles::kTacticCount) return usage("tactics에는 레벨 15개를 쉼표로 구분해 적습니다: " + value);
      for (int i = 0; i < gamefiles::kTacticCount; ++i) {
        auto level = rangedNumber(std::string(gamefiles::kTacticNames[i]) + " 레벨", parts[i], 0, 6, rc);
        if (!level) return rc;
        v.tactics[i] = *level;
      }
      fields.set(bit(Field::Tactics));
    } else if (key == "city") {
      auto c = rangedNumber("소재", value, 1, kCityCount, rc);
      if (!c) return rc;
      v.location = *c - 1;
      fields.set(bit(Field::Location));
    } else if (key == "birth_year" && isNew) {
      auto b = rangedNumber("출생", value, 100, 255, rc);
      if (!b) return rc;
      v.birthYear = *b;
      fields.set(bit(Field::Birth));
    } else if (key == "face" && isNew) {
      auto f = rangedNumber("얼굴", value, 0, kMaxFace, rc);
      if (!f) return rc;
      v.face = *f;
      fields.set(bit(Field::Face));
    } else if (key == "birth_year" || key == "face") {
      return usage(key + "는 600번 이상의 신장수만 바꿀 수 있습니다");
    } else {
      return usage("알 수 없는 키입니다: " + key + "\n" + kGeneralUsage);
    }
  }

  // Status against the force group the general ends up in.
  if (statusName) {
    const auto& names = statusList(v.withForce());
    auto it = std::find(names.begin(), names.end(), *statusName);
    if (it == names.end()) {
      std::string listed;
      for (auto n : names) listed += (listed.empty() ? "" : ", ") + std::string(n);
      return usage("신분 " + *statusName + "은(는) 이 세력 구분에 없습니다 (" + listed + ")");
    }
    v.status = static_cast<int>(it - names.begin());
    fields.set(bit(Field::Status));
  } else if (v.withForce() != storedWithForce) {
    return usage(std::string("세력이 ") + (v.withForce() ? "생기면" : "없어지면") + " status도 지정해야 합니다");
  }
  if (officeName) {
    auto it = std::find(kOfficeNames.begin(), kOfficeNames.end(), *officeName);
    if (it == kOfficeNames.end()) return usage("알 수 없는 직위입니다: " + *officeName);
    if (!hasOffice(v.withForce(), v.status)) return usage("이 신분에는 직위가 없습니다: " + *officeName);
    v.office = static_cast<int>(it - kOfficeNames.begin());
    fields.set(bit(Field::Office));
  }

  auto written = writeGeneral(inv.folder(), t.slot, v, l.areas, l.curYear, fields);
  if (!written) return fail(written.error());
  return kExitOk;
}

}  // namespace

int cmdGeneral(const Invocation& inv) {
  auto pos = inv.positional();
  if (pos.empty() || (pos[0] != "show" && pos[0] != "set")) return usage(kGeneralUsage);
  int rc = kExitOk;
  auto target = parseTarget(inv, rc);
  if (!target) return rc;
  return pos[0] == "show" ? show(inv, *target) : set(inv, *target);
}

}  // namespace ternolk::cli
