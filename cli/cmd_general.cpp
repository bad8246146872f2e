// general show / general set: the general editor's load and save without the window.
#include <iostream>
#include <sstream>

#include "cli_common.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_map.h"
#include "generals/general_record.h"
#include "generals/general_store.h"
#include "records/field_table.h"

namespace ternolk::cli {

using nlohmann::json;
using namespace ternolk::generals;

namespace {

// Everything one general needs: names, the current year, the force list, its areas.
struct Loaded {
  gamefiles::NameLists lists;
  int curYear = 0;
  std::vector<int> forces;
  GeneralAreas areas;
};

std::optional<Loaded> load(const Context& ctx, const SlotRecord& t, int& exitCode) {
  const auto folder = ctx.folder();
  Loaded l;
  if (auto st = gamefiles::JangsuListRtn(folder, l.lists); !st) {
    exitCode = fail(st.error());
    return std::nullopt;
  }
  if (auto st = gamefiles::Save_SinJangsuListRtn(folder, l.lists, slotNumbered(t.slot)); !st) {
    exitCode = fail(st.error());
    return std::nullopt;
  }
  auto year = readCurrentYear(folder, slotNumbered(t.slot));
  if (!year) {
    exitCode = fail(year.error());
    return std::nullopt;
  }
  l.curYear = *year;
  auto forces = readForceList(folder, slotNumbered(t.slot));
  if (!forces) {
    exitCode = fail(forces.error());
    return std::nullopt;
  }
  l.forces = std::move(*forces);
  auto areas = readGeneral(folder, slotNumbered(t.slot), t.number);
  if (!areas) {
    exitCode = fail(areas.error());
    return std::nullopt;
  }
  l.areas = std::move(*areas);
  return l;
}

json showDocument(const Loaded& l, const SlotRecord& t) {
  const GeneralValues v = decodeGeneral(l.areas, l.curYear);
  json doc;
  doc["number"] = t.number;
  doc["name"] = l.lists.generalName(slotNumbered(t.slot), t.number);
  doc["force"] = v.withForce() ? json(v.force) : json(nullptr);
  doc["years_in_service"] = v.yearsInService;
  for (Plain p : kPlains) doc[std::string(plainField(p).key)] = v[p];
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
  else if (auto f = l.lists.generalFace(slotNumbered(t.slot), t.number)) doc["face"] = *f;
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

int show(const Context& ctx, const SlotRecord& t) {
  int rc = kExitOk;
  auto l = load(ctx, t, rc);
  if (!l) return rc;
  const json doc = showDocument(*l, t);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << t.slot << "번 세이브 " << t.number << "번 장수 " << doc["name"].get<std::string>() << '\n';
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

// A number inside [min, max] by the one number rule, or the range message (exit 2).
std::optional<int> rangedNumber(const std::string& label, const std::string& text, long long min, long long max,
                                int& exitCode) {
  auto v = records::parseValueIn(label, min, max, text);
  if (!v) {
    exitCode = fail(v.error());
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

int set(const Context& ctx, const SlotRecord& t) {
  int rc = kExitOk;
  auto loaded = load(ctx, t, rc);
  if (!loaded) return rc;
  const Loaded& l = *loaded;

  const bool isNew = t.number >= kFirstNewGeneral;
  GeneralValues v = decodeGeneral(l.areas, l.curYear);
  const bool storedWithForce = v.withForce();
  FieldSet fields;
  std::optional<std::string> statusName, officeName;

  for (const auto& [key, value] : t.assignments) {
    if (key == "force") {
      if (value == "none") v.force = kNoForce;
      else {
        auto f = records::parseNumber(value);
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
    } else if (auto p = plainByKey(key)) {
      auto x = records::parseFieldValue(plainField(*p), value);
      if (!x) return fail(x.error());
      v[*p] = static_cast<int>(*x);
      fields.set(bit(*p));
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
      auto b = rangedNumber("출생", value, kMinBirthYear, kMaxBirthYear, rc);
      if (!b) return rc;
      v.birthYear = *b;
      fields.set(bit(Field::Birth));
    } else if (key == "face" && isNew) {
      auto f = rangedNumber("얼굴", value, gamefiles::kMinFace, kMaxFace, rc);
      if (!f) return rc;
      v.face = *f;
      fields.set(bit(Field::Face));
    } else if (key == "birth_year" || key == "face") {
      return usage(key + "는 600번 이상의 신장수만 바꿀 수 있습니다");
    } else {
      return usage("알 수 없는 키입니다: " + key + "\n키 목록: ternolk-cli general set --help");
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

  auto written = writeGeneral(ctx.folder(), slotNumbered(t.slot), v, l.areas, l.curYear, fields,
                              generalSaveDescription(slotNumbered(t.slot), t.number, l.lists.generalName(slotNumbered(t.slot), t.number)));
  if (!written) return fail(written.error());
  return kExitOk;
}

// The keys of `general set` with their ranges, for its help.
std::string generalKeyHelp() {
  std::string out = "force (세력) 이 세이브의 세력 번호, 또는 none\n"
                    "status (신분) 세력 구분의 신분 이름 (세력 구분이 바뀌면 꼭 적습니다)\n"
                    "office (직위) ";
  for (std::size_t i = 0; i < kOfficeNames.size(); ++i) out += (i ? "," : "") + std::string(kOfficeNames[i]);
  out += " (직위가 있는 신분만)\n";
  out += "years_in_service (임관) 0~(현재 연도 - 100)\n";
  out += records::keyHelp(kPlainFields);
  out += "city (소재) 1~" + std::to_string(kCityCount) + "\n";
  out += "skills (특기) 특기 이름을 쉼표로 (빈 값은 없음): ";
  for (int s = 0; s < gamefiles::kSkillCount; ++s) out += (s ? "," : "") + std::string(gamefiles::kSkillNames[s]);
  out += "\ntactics (전법) 레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~6\n";
  out += "birth_year (출생) " + std::to_string(kMinBirthYear) + "~" + std::to_string(kMaxBirthYear) + " (" +
         std::to_string(kFirstNewGeneral) + "번 이상)\n";
  out += "face (얼굴) " + std::to_string(gamefiles::kMinFace) + "~" + std::to_string(kMaxFace) + " (" +
         std::to_string(kFirstNewGeneral) + "번 이상)\n";
  return out;
}

}  // namespace

void addGeneralCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "general", "세이브의 장수 보기와 고치기");
  addSlotRecordCommands(group, ctx,
                        {.numberName = "N",
                         .what = "장수 번호",
                         .min = 0,
                         .max = kGeneralCount - 1,
                         .showHelp = "세이브 K의 장수 N의 값",
                         .setHelp = "세이브 K의 장수 N에서 적은 값만 바꿉니다",
                         .keyHelp = generalKeyHelp(),
                         .show = show,
                         .set = set});
}

}  // namespace ternolk::cli
