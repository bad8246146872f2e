// newgeneral list / show / set: the new-general editor's list, load and save
// without the window. Positions are the editor's list positions.
#include <iostream>

#include "cli_common.h"
#include "cli_json.h"
#include "kinds/kind_registry.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "gamefiles/name_lists.h"
#include "newgenerals/newgeneral_keys.h"
#include "newgenerals/newgeneral_kind.h"
#include "newgenerals/newgeneral_module.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_store.h"
#include "records/field_table.h"
#include "records/presenter.h"
#include "tables/record_table.h"

namespace ternolk::cli {

using namespace ternolk::newgenerals;

namespace {

// The editor's list, named as the main window names scenario generals.
Result<std::vector<ListEntry>> loadList(const gamefiles::GameFolder& folder) {
  // The scenario names are needed before the list can be built, so a scenario file that cannot be
  // read fails every command here, even for a position in the system table.
  gamefiles::NameLists lists;
  if (auto st = gamefiles::JangsuListRtn(folder, lists); !st) return st.error();
  return newgenerals::SinJangsuListRtn(folder, lists.장수이름);
}

// These words are the values of "table" in the JSON, and list() also looks up their display text
// by them, so they must stay in step with the key table.
const char* tableName(Table t) { return t == Table::System ? "system" : "scenario"; }

// The entry at list position P, or the usage message for a separator or a position past the list.
Result<ListEntry> entryAt(const gamefiles::GameFolder& folder, const std::vector<ListEntry>& list, int position) {
  // Bounds are tested before indexing. A position past the end gets two possible answers: from
  // kFirstSystemPosition on, a failing read of system record 0 is reported as the file's error,
  // and otherwise the message gives the valid range.
  if (position >= 0 && position < static_cast<int>(list.size())) {
    if (!list[position].isSeparator()) return list[position];
    return usageError("위치 " + gamefiles::withParticle(std::to_string(position), gamefiles::Particle::EunNeun) +
                      " 구분선(=========)이라 장수가 아닙니다");
  }
  // The list holds no system record when svd_sys.sav is missing or cannot be
  // read: that is a file problem, not a position past the list.
  if (position >= kFirstSystemPosition)
    if (auto first = readSystemRecord(folder, 0); !first) return first.error();
  return usageError("위치 " + std::to_string(position) + "에는 장수가 없습니다 (목록은 0~" +
                    std::to_string(list.size() - 1) + ")");
}

// One general as read from its file. The entry's table tells which of the two raw records is
// filled; the other stays zeroed. The raw record is kept beside the decoded values because set()
// needs it again for encoding.
struct Loaded {
  ListEntry entry;
  SystemRecord system{};
  ScenarioRecord scenario{};
  NewGeneralValues values;
};

// Goes from list position to table and record number, then reads and decodes that record.
// Positions are resolved against a freshly built list on each call.
Result<Loaded> load(const gamefiles::GameFolder& folder, int position) {
  auto list = loadList(folder);
  if (!list) return list.error();
  auto entry = entryAt(folder, *list, position);
  if (!entry) return entry.error();
  Loaded l;
  l.entry = *entry;
  // The table is an optional compared with a value. Separators were already turned away by
  // entryAt, so the else branch is reached only by scenario generals.
  if (entry->table == Table::System) {
    auto r = readSystemRecord(folder, entry->record);
    if (!r) return r.error();
    l.system = *r;
    l.values = decodeSystem(l.system);
  } else {
    auto r = readScenarioRecord(folder, entry->record);
    if (!r) return r.error();
    l.scenario = *r;
    l.values = decodeScenario(l.scenario);
  }
  return l;
}

// The cells of the general's rows; a row the record does not hold (the
// experience of a scenario general) is no key, and a new general's texts are
// text even when empty.
json showDocument(const Loaded& l) {
  const NewGeneralContext gctx{
      .table = *l.entry.table, .position = l.entry.position, .record = l.entry.record, .name = l.entry.name};
  const auto cells = newGeneralCells(l.values, gctx);
  const auto& rows = newGeneralKind().rows;
  json doc = json::object();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto holds = codecOf(NewGeneralRow{i}).holds;
    if (holds && !holds(gctx)) continue;
    json value = cellJson(rows[i], cells[i]);
    if (value.is_null() && !rows[i].number) value = "";
    doc[std::string(rows[i].key)] = std::move(value);
  }
  return doc;
}

int list(const Context& ctx) {
  auto entries = loadList(ctx.folder());
  if (!entries) return fail(entries.error());
  json doc = json::array();
  for (const auto& e : *entries) {
    // Separators are dropped but positions are not renumbered: with a separator at position 5 the
    // output goes from 4 to 6. The printed numbers can therefore be passed to show and set as they
    // are.
    if (e.isSeparator()) continue;
    doc.push_back({{"position", e.position}, {"table", tableName(*e.table)}, {"record", e.record}, {"name", e.name}});
  }
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  // The table reads as its word ("시나리오", "신장수"); --json keeps the key.
  const records::KeyRow& table = *newGeneralKind().row("table");
  // Text output is made from the same array as the JSON, with only the table word replaced by its
  // display form.
  const records::Presenter words;
  for (const auto& e : doc)
    std::cout << e["position"].get<int>() << '\t' << words.shown(table, e["table"].get<std::string>()) << ' '
              << e["record"].get<int>() << '\t' << e["name"].get<std::string>() << '\n';
  return kExitOk;
}

int show(const Context& ctx, int position) {
  auto l = load(ctx.folder(), position);
  if (!l) return fail(l.error());
  const json doc = showDocument(*l);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  const std::string heading = "위치 " + std::to_string(position) + " (" +
                              (l->entry.table == Table::System ? "신장수 " : "시나리오 장수 ") +
                              std::to_string(l->entry.record) + ") " + l->entry.name;
  if (auto shown = showText(ctx, tables::newGeneralModule(), 0, position, heading)) return *shown;
  std::cout << heading << '\n';
  return kExitOk;
}

int set(const Context& ctx, int position, const Assignments& assignments) {
  const auto folder = ctx.folder();
  auto loaded = load(folder, position);
  if (!loaded) return fail(loaded.error());
  Loaded& l = *loaded;
  const Table table = *l.entry.table;
  NewGeneralValues v = l.values;
  FieldSet fields;

  for (const auto& [key, value] : assignments) {
    if (auto st = applyNewGeneralKey(table, v, fields, key, value); !st) {
      if (st.error().unknownKey) return usage(st.error().message + "\n키 목록: ternolk-cli newgeneral set --help");
      return fail(st.error());
    }
  }

  // Checked first (a value no key rule catches is a usage error), then laid
  // over the record as the file holds it now.
  if (table == Table::System) {
    auto bytes = encodeSystem(v, l.system, fields);
    if (!bytes) return usage(bytes.error().message);
    const std::string name = savedEntryName(decodeSystem(*bytes).names);
    auto written =
        saveSystemRecord(folder, {l.entry.record, l.system, v, fields}, saveDescription(table, l.entry.record, name));
    if (!written) return fail(written.error());
  } else {
    auto bytes = encodeScenario(v, l.scenario, fields);
    if (!bytes) return usage(bytes.error().message);
    const std::string name = savedEntryName(decodeScenario(*bytes).names);
    auto written = saveScenarioRecord(folder, {l.entry.record, l.scenario, v, fields},
                                      saveDescription(table, l.entry.record, name));
    if (!written) return fail(written.error());
  }
  return kExitOk;
}

}  // namespace

CLI::App* addNewGeneralCommands(CLI::App& app, Context& ctx) {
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
  setFooter(setCmd, "키:\n" + newGeneralKind().keyHelp());
  addWhereSetArguments(setCmd, ctx,
                       {.numberName = "P",
                        .what = "목록 위치",
                        .min = 0,
                        .max = kFirstSystemPosition + 99,
                        .one = [&ctx](int p, const Assignments& assignments) { return set(ctx, p, assignments); },
                        .many =
                            [&ctx](const Assignments& where, const Assignments& assignments) {
                              return setWhere(ctx, tables::newGeneralModule(), 0, where, assignments);
                            }});
  return group;
}

}  // namespace ternolk::cli
