// general show / general set: the general editor's load and save without the window.
#include <iostream>
#include <sstream>

#include "cli_common.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_map.h"
#include "generals/general_keys.h"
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

int set(const Context& ctx, const SlotRecord& t) {
  int rc = kExitOk;
  auto loaded = load(ctx, t, rc);
  if (!loaded) return rc;
  const Loaded& l = *loaded;

  GeneralValues v = decodeGeneral(l.areas, l.curYear);
  FieldSet fields;
  const auto faults = applyGeneralKeys(t.number, KeyContext{l.curYear, l.forces}, t.assignments, v, fields);
  if (!faults.empty()) {
    for (const auto& f : faults) {
      std::cerr << f.error.message << '\n';
      if (f.error.message.starts_with("알 수 없는 키")) std::cerr << "키 목록: ternolk-cli general set --help\n";
    }
    return kExitUsage;
  }

  auto written = writeGeneral(ctx.folder(), slotNumbered(t.slot), v, l.areas, l.curYear, fields,
                              generalSaveDescription(slotNumbered(t.slot), t.number, l.lists.generalName(slotNumbered(t.slot), t.number)));
  if (!written) return fail(written.error());
  return kExitOk;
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
                         .set = set,
                         .setWhere = setGeneralsWhere});
}

}  // namespace ternolk::cli
