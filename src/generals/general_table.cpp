// The generals of a save slot: 0..599 and every new general the slot holds.
#include <algorithm>
#include <map>

#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/game_files.h"
#include "generals/general_keys.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"
#include "generals/general_store.h"
#include "generals/force_rulers.h"
#include "generals/general_module.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::tables {

namespace {

using namespace generals;
namespace save = gamefiles::save;

class GeneralTable final : public StagedTable<GeneralValues> {
public:
  GeneralTable(gamefiles::GameFolder folder, gamefiles::Slot slot)
      : StagedTable(generalKind()), folder_(std::move(folder)), slot_(slot) {}

  Status load() {
    gamefiles::NameLists lists;
    // Without the scenario's names the table still opens, with numbered names.
    if (!gamefiles::JangsuListRtn(folder_, lists)) gamefiles::fillFallbackGenerals(lists);
    if (auto st = gamefiles::Save_SinJangsuListRtn(folder_, lists, slot_); !st) return st;
    auto year = readCurrentYear(folder_, slot_);
    if (!year) return year.error();
    auto forces = readForceList(folder_, slot_);
    if (!forces) return forces.error();

    presenter_.setForces(*forces);
    ctx_ = KeyContext{*year, std::move(*forces)};

    std::vector<std::int64_t> keys;
    for (int n = 0; n < kFirstNewGeneral; ++n) keys.push_back(n);
    for (const auto& e : lists.세이브신장수[slot_.digit()]) keys.push_back(e.general());
    std::sort(keys.begin(), keys.end());
    const std::vector<int> numbers(keys.begin(), keys.end());
    auto areas = readGenerals(folder_, slot_, numbers);
    if (!areas) return areas.error();
    rows_.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto n = keys[i];
      Row row;
      row.stored = (*areas)[i];
      row.values = decodeGeneral(row.stored, ctx_.curYear);
      row.name = lists.generalName(slot_, static_cast<int>(n));
      if (auto f = lists.generalFace(slot_, static_cast<int>(n))) row.listFace = *f;
      rows_.push_back(std::move(row));
    }
    // A force is known by its ruler; a save without one still shows the number.
    std::map<int, std::string> rulerNames;
    if (auto rulers = readForceRulers(folder_, slot_))
      for (const auto& [force, general] : *rulers) rulerNames[force] = lists.generalName(slot_, general);
    presenter_.setRulers(std::move(rulerNames));
    if (!gamefiles::DosiListRtn(folder_, lists)) gamefiles::fillFallbackCities(lists);
    presenter_.setCityNames(lists.도시이름);
    setColumns();
    fillRows(std::move(keys));
    return Status::success();
  }

protected:
  std::vector<RowFault> stage(const RowEdit& edit) override {
    Row& row = rows_[edit.row];
    GeneralValues v = row.values;
    FieldSet fields;
    std::vector<std::pair<std::string, std::string>> texts;
    // An empty force cell is no force, as the cell of a general without one reads.
    for (const auto& [col, text] : edit.cells)
      texts.emplace_back(columns()[col].key, columns()[col].key == "force" && text.empty() ? "none" : text);
    std::vector<RowFault> faults;
    for (auto& f : applyGeneralKeys(row.stored.number, ctx_, texts, v, fields))
      faults.push_back({columnOf(f.key), std::move(f.error.message)});
    if (faults.empty())
      if (auto st = checkGeneral(v, row.stored, ctx_.curYear, fields); !st) faults.push_back({-1, st.error().message});
    if (faults.empty()) stageRow(edit.row, v);
    return faults;
  }
  void take(int row, GeneralValues& v) override { rows_[row].values = v; }

  std::vector<std::string> rowCells(int r) const override {
    const Row& row = rows_[r];
    return generalCells(row.stored, row.values, row.name, row.listFace);
  }

  Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) override {
    // The generals' store lays the changed fields over the file as it is now.
    std::vector<GeneralEdit> edits;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows_[rows[i]];
      FieldSet fields;
      for (int c : changedColumns[i]) fields |= fieldsOfKey(columns()[c].key);
      edits.push_back({row.stored, row.values, fields});
    }
    const std::string description =
        std::to_string(slot_.number()) + "번 세이브 · 장수 일람 (" + std::to_string(rows.size()) + "명)";
    auto written = GeneralStore(folder_, slot_, ctx_.curYear).save(edits, description);
    if (!written) return written.error();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& row = rows_[rows[i]];
      row.stored = (*written)[i];
      row.values = decodeGeneral(row.stored, ctx_.curYear);
    }
    return Status::success();
  }

  void restore(int row) override { rows_[row].values = decodeGeneral(rows_[row].stored, ctx_.curYear); }

private:
  struct Row {
    GeneralAreas stored;
    GeneralValues values;
    std::string name;
    std::optional<int> listFace;
  };
  gamefiles::GameFolder folder_;
  gamefiles::Slot slot_;
  KeyContext ctx_;
  std::vector<Row> rows_;
};

}  // namespace

Result<std::unique_ptr<RecordTable>> openGenerals(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  return loadedTable<GeneralTable>(folder, slot);
}

}  // namespace ternolk::tables
