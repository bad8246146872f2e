// Scenario generals (D_sce.s8) and the used system records (svd_sys.sav), by
// the new-general editor's list positions; the separators are no rows.
#include <algorithm>
#include <map>
#include <optional>

#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_keys.h"
#include "newgenerals/newgeneral_kind.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_store.h"
#include "newgenerals/newgeneral_module.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::tables {

namespace {

using namespace newgenerals;
namespace scenario = gamefiles::scenario;
namespace sy = gamefiles::sysfile;

class NewGeneralTable final : public StagedTable<NewGeneralValues> {
public:
  explicit NewGeneralTable(gamefiles::GameFolder folder) : StagedTable(newGeneralKind()), folder_(std::move(folder)) {}

  Status load() {
    gamefiles::NameLists lists;
    if (auto st = gamefiles::JangsuListRtn(folder_, lists); !st) return st;
    auto scen = folder_.read(scenario::kFile, scenario::generalOffset(0), scenario::kGeneralSize * kScenarioCount);
    if (!scen) return scen.error();
    const auto list = SinJangsuListRtn(folder_, lists.장수이름);
    int systemRecords = 0;
    for (const auto& e : list)
      if (!e.isSeparator() && *e.table == Table::System) systemRecords = std::max(systemRecords, e.record + 1);
    Bytes sys;
    if (systemRecords > 0) {
      auto all = folder_.read(sy::kFile, sy::kRecords, sy::kRecordSize * systemRecords);
      if (!all) return all.error();
      sys = std::move(*all);
    }
    std::vector<std::int64_t> keys;
    for (const auto& e : list) {
      if (e.isSeparator()) continue;
      Row row;
      row.entry = e;
      if (*e.table == Table::Scenario) {
        std::copy_n(scen->begin() + static_cast<std::ptrdiff_t>(scenario::kGeneralSize * e.record), kScenarioRecordSize,
                    row.scenario.begin());
        row.stored = decodeScenario(row.scenario);
      } else {
        std::copy_n(sys.begin() + static_cast<std::ptrdiff_t>(sy::kRecordSize * e.record), kSystemRecordSize,
                    row.system.begin());
        row.stored = decodeSystem(row.system);
      }
      row.values = row.stored;
      keys.push_back(e.position);
      rows_.push_back(std::move(row));
    }
    setColumns();
    fillRows(std::move(keys));
    return Status::success();
  }

protected:
  std::vector<RowFault> stage(const RowEdit& edit) override {
    const Row& row = rows_[edit.row];
    const Table table = *row.entry.table;
    NewGeneralValues v = row.values;
    FieldSet fields;
    std::vector<RowFault> faults;
    for (const auto& [col, text] : edit.cells)
      if (auto st = applyNewGeneralKey(table, v, fields, columns()[col].key, text); !st)
        faults.push_back({col, st.error().message});
    if (!faults.empty()) return faults;
    // The record's own encoding checks what the keys cannot (a name too long for its field).
    std::optional<Error> fault;
    if (table == Table::System) {
      if (auto e = encodeSystem(v, row.system, fields); !e) fault = e.error();
    } else if (auto e = encodeScenario(v, row.scenario, fields); !e) {
      fault = e.error();
    }
    if (fault) return {{-1, fault->message}};
    stageRow(edit.row, v);
    return {};
  }
  void take(int row, NewGeneralValues& v) override { rows_[row].values = v; }

  std::vector<std::string> rowCells(int r) const override {
    const Row& row = rows_[r];
    return newGeneralCells(row.values, {.table = *row.entry.table,
                                        .position = row.entry.position,
                                        .record = row.entry.record,
                                        .name = row.entry.name});
  }

  Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) override {
    // Changed fields over the records as the files hold them now, through the
    // new generals' store; one write per file.
    std::vector<ScenarioEdit> scen;
    std::vector<SystemEdit> sys;
    std::vector<int> scenRows, sysRows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows_[rows[i]];
      FieldSet fields;
      for (int c : changedColumns[i])
        if (const auto row = newGeneralRowOf(columns()[c].key); row && codecOf(*row).parse) fields.set(bit(*row));
      if (*row.entry.table == Table::System) {
        sys.push_back({row.entry.record, row.system, row.values, fields});
        sysRows.push_back(rows[i]);
      } else {
        scen.push_back({row.entry.record, row.scenario, row.values, fields});
        scenRows.push_back(rows[i]);
      }
    }
    // Both files changed together are one change: both or neither.
    std::optional<gamefiles::WriteGroup> group;
    if (!scen.empty() && !sys.empty()) {
      group.emplace(folder_, "신장수 일람");
      if (!group->status()) return group->status();
    }
    std::vector<ScenarioRecord> newScen;
    if (!scen.empty()) {
      auto w = saveScenarioRecords(folder_, scen, "시나리오 장수 일람 (" + std::to_string(scen.size()) + "명)");
      if (!w) return w.error();
      newScen = std::move(*w);
    }
    std::vector<SystemRecord> newSys;
    if (!sys.empty()) {
      auto w = saveSystemRecords(folder_, sys, "신장수 일람 (" + std::to_string(sys.size()) + "명)");
      if (!w) {
        if (group)
          if (auto back = group->rollback(); !back)
            return Error{w.error().kind, w.error().message + "\n" + back.error().message};
        return w.error();
      }
      newSys = std::move(*w);
    }
    if (group)
      if (auto st = group->commit(); !st) return st;
    for (std::size_t i = 0; i < scenRows.size(); ++i) {
      Row& row = rows_[scenRows[i]];
      row.scenario = newScen[i];
      row.stored = row.values = decodeScenario(row.scenario);
    }
    for (std::size_t i = 0; i < sysRows.size(); ++i) {
      Row& row = rows_[sysRows[i]];
      row.system = newSys[i];
      row.stored = row.values = decodeSystem(row.system);
    }
    return Status::success();
  }

  void restore(int row) override { rows_[row].values = rows_[row].stored; }

private:
  struct Row {
    ListEntry entry;
    ScenarioRecord scenario{};
    SystemRecord system{};
    NewGeneralValues stored, values;
  };
  gamefiles::GameFolder folder_;
  std::vector<Row> rows_;
};

}  // namespace

Result<std::unique_ptr<RecordTable>> openNewGenerals(const gamefiles::GameFolder& folder) {
  return loadedTable<NewGeneralTable>(folder);
}

}  // namespace ternolk::tables
