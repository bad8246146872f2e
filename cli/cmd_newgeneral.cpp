// newgeneral list / show / set: the new-general editor's list, load and save
// without the window. Positions are the editor's list positions.
#include <iostream>

#include "cli_common.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "newgenerals/newgeneral_keys.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_table.h"
#include "records/field_table.h"

namespace ternolk::cli {

using nlohmann::json;
using namespace ternolk::newgenerals;

namespace {

// The editor's list, named as the main window names scenario generals.
std::optional<std::vector<ListEntry>> loadList(const gamefiles::GameFolder& folder, int& exitCode) {
  gamefiles::NameLists lists;
  if (auto st = gamefiles::JangsuListRtn(folder, lists); !st) {
    exitCode = fail(st.error());
    return std::nullopt;
  }
  return newgenerals::SinJangsuListRtn(folder, lists.장수이름);
}

const char* tableName(Table t) { return t == Table::System ? "system" : "scenario"; }

// The entry at list position P, or the usage message for a separator or a position past the list.
std::optional<ListEntry> entryAt(const std::vector<ListEntry>& list, int position, int& exitCode) {
  if (position >= 0 && position < static_cast<int>(list.size())) {
    if (!list[position].isSeparator()) return list[position];
    exitCode = usage("위치 " + std::to_string(position) + "은(는) 구분선(=========)이라 장수가 아닙니다");
    return std::nullopt;
  }
  exitCode = usage("위치 " + std::to_string(position) + "에는 장수가 없습니다 (목록은 0~" +
                   std::to_string(list.size() - 1) + ")");
  return std::nullopt;
}

struct Loaded {
  ListEntry entry;
  SystemRecord system{};
  ScenarioRecord scenario{};
  NewGeneralValues values;
};

std::optional<Loaded> load(const gamefiles::GameFolder& folder, int position, int& exitCode) {
  auto list = loadList(folder, exitCode);
  if (!list) return std::nullopt;
  auto entry = entryAt(*list, position, exitCode);
  if (!entry) return std::nullopt;
  Loaded l;
  l.entry = *entry;
  if (entry->table == Table::System) {
    auto r = readSystemRecord(folder, entry->record);
    if (!r) {
      exitCode = fail(r.error());
      return std::nullopt;
    }
    l.system = *r;
    l.values = decodeSystem(l.system);
  } else {
    auto r = readScenarioRecord(folder, entry->record);
    if (!r) {
      exitCode = fail(r.error());
      return std::nullopt;
    }
    l.scenario = *r;
    l.values = decodeScenario(l.scenario);
  }
  return l;
}

json showDocument(const Loaded& l) {
  const Table table = *l.entry.table;
  const NewGeneralValues& v = l.values;
  json doc;
  doc["position"] = l.entry.position;
  doc["table"] = tableName(table);
  doc["record"] = l.entry.record;
  doc["name"] = l.entry.name;
  doc["surname"] = v.names[0];
  doc["given_name"] = v.names[1];
  doc["courtesy_name"] = v.names[2];
  for (int i = 0; i < kPlainCount; ++i) {
    const Plain p = static_cast<Plain>(i);
    if (hasField(table, p)) doc[std::string(fieldOf(table, p).key)] = v[p];
  }
  json skills = json::array();
  for (int s = 0; s < gamefiles::kSkillCount; ++s)
    if (v.skills[records::buttonOfSkill(s)]) skills.push_back(std::string(gamefiles::kSkillNames[s]));
  doc["skills"] = skills;
  doc["tactics"] = v.tactics;
  return doc;
}

std::string plainText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    for (const auto& e : value) out += (out.empty() ? "" : ",") + plainText(e);
    return out;
  }
  return value.dump();
}

int list(const Context& ctx) {
  int rc = kExitOk;
  const auto folder = ctx.folder();
  auto entries = loadList(folder, rc);
  if (!entries) return rc;
  json doc = json::array();
  for (const auto& e : *entries) {
    if (e.isSeparator()) continue;
    doc.push_back({{"position", e.position}, {"table", tableName(*e.table)}, {"record", e.record}, {"name", e.name}});
  }
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  for (const auto& e : doc)
    std::cout << e["position"].get<int>() << '\t' << e["table"].get<std::string>() << ' ' << e["record"].get<int>()
              << '\t' << e["name"].get<std::string>() << '\n';
  return kExitOk;
}

int show(const Context& ctx, int position) {
  int rc = kExitOk;
  auto l = load(ctx.folder(), position, rc);
  if (!l) return rc;
  const json doc = showDocument(*l);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << "위치 " << position << " (" << (l->entry.table == Table::System ? "신장수 " : "시나리오 장수 ")
            << l->entry.record << ") " << l->entry.name << '\n';
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "position" || it.key() == "table" || it.key() == "record" || it.key() == "name") continue;
    std::cout << "  " << it.key() << ": " << plainText(it.value()) << '\n';
  }
  return kExitOk;
}

int set(const Context& ctx, int position, const Assignments& assignments) {
  int rc = kExitOk;
  const auto folder = ctx.folder();
  auto loaded = load(folder, position, rc);
  if (!loaded) return rc;
  Loaded& l = *loaded;
  const Table table = *l.entry.table;
  NewGeneralValues v = l.values;
  FieldSet fields;

  for (const auto& [key, value] : assignments) {
    if (auto st = applyNewGeneralKey(table, v, fields, key, value); !st) {
      if (st.error().message.starts_with("알 수 없는 키"))
        return usage(st.error().message + "\n키 목록: ternolk-cli newgeneral set --help");
      return usage(st.error().message);
    }
  }

  Status written;
  if (table == Table::System) {
    auto bytes = encodeSystem(v, l.system, fields);
    if (!bytes) return usage(bytes.error().message);
    const std::string name = savedEntryName(decodeSystem(*bytes).names);
    written = writeSystemRecord(folder, l.entry.record, *bytes, saveDescription(table, l.entry.record, name));
  } else {
    auto bytes = encodeScenario(v, l.scenario, fields);
    if (!bytes) return usage(bytes.error().message);
    const std::string name = savedEntryName(decodeScenario(*bytes).names);
    written = writeScenarioRecord(folder, l.entry.record, *bytes, saveDescription(table, l.entry.record, name));
  }
  if (!written) return fail(written.error());
  return kExitOk;
}

std::string keyHelp() {
  std::string out = "surname (성), given_name (이름), courtesy_name (자): 4바이트까지\n";
  for (int i = 0; i < kPlainCount; ++i) {
    const auto& f = kSystemFields[i];
    out += std::string(f.key) + " (" + std::string(f.label) + ") ";
    if (static_cast<Plain>(i) == Plain::Birth) out += "신장수 100~255, 시나리오 장수 ~255\n";
    else out += records::rangeText(f) + (hasField(Table::Scenario, static_cast<Plain>(i)) ? "\n" : " (신장수만)\n");
  }
  out += "skills (특기) 특기 이름을 쉼표로 (빈 값은 없음)\n";
  out += "tactics (전법) 레벨 15개를 쉼표로, 각 0~6\n";
  return out;
}

}  // namespace

void addNewGeneralCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "newgeneral", "시나리오 장수와 신장수(svd_sys.sav) 보기와 고치기");

  auto* listCmd = addCommand(group, "list", "신장수 편집기의 목록: 위치, 표, 레코드 번호, 이름");
  addJsonFlag(listCmd, ctx);
  setAction(listCmd, ctx, [&ctx] { return list(ctx); });

  auto position = std::make_shared<int>(0);
  auto* showCmd = addCommand(group, "show", "목록 위치 P의 장수");
  addNumberArgument(showCmd, "P", *position, 0, kFirstSystemPosition + 99, "목록 위치");
  addJsonFlag(showCmd, ctx);
  setAction(showCmd, ctx, [&ctx, position] { return show(ctx, *position); });

  auto* setCmd = addCommand(group, "set", "목록 위치 P의 장수에서 적은 값만 바꿉니다");
  setFooter(setCmd, "키:\n" + keyHelp());
  addWhereSetArguments(setCmd, ctx,
                       {.numberName = "P",
                        .what = "목록 위치",
                        .min = 0,
                        .max = kFirstSystemPosition + 99,
                        .one = [&ctx](int p, const Assignments& assignments) { return set(ctx, p, assignments); },
                        .many = [&ctx](const Assignments& where, const Assignments& assignments) {
                          return setNewGeneralsWhere(ctx, where, assignments);
                        }});
}

}  // namespace ternolk::cli
