// The 50 cities of a save slot.
#include <algorithm>
#include <map>

#include "cities/city_record.h"
#include "cities/city_store.h"
#include "generals/force_rulers.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "cities/city_module.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"
#include "cities/city_kind.h"

namespace ternolk::tables {

namespace {

using namespace cities;
namespace save = gamefiles::save;

// Owner numbers are bytes, so 256 entries cover every owner a record can name.
constexpr int kOwnerEntries = 256;

class CityTable final : public StagedTable<CityRecord> {
public:
  CityTable(gamefiles::GameFolder folder, gamefiles::Slot slot, const records::KindDeclaration& kind)
      : StagedTable(kind), folder_(std::move(folder)), slot_(slot) {}

  Status load() {
    gamefiles::NameLists lists;
    if (!gamefiles::DosiListRtn(folder_, lists)) gamefiles::fillFallbackCities(lists);
    auto all = folder_.read(slot_.fileName(), save::cityOffset(1), kCityRecordSize * kCityCount);
    if (!all) return all.error();
    auto owners = folder_.read(slot_.fileName(), save::kOwnerTable, save::kOwnerEntrySize * kOwnerEntries);
    if (!owners) return owners.error();
    rows_.assign(kCityCount, {});
    std::vector<std::int64_t> keys;
    for (int n = 1; n <= kCityCount; ++n) {
      Row& row = rows_[n - 1];
      std::copy_n(all->begin() + kCityRecordSize * (n - 1), kCityRecordSize, row.stored.begin());
      row.values = row.stored;
      row.name = n <= static_cast<int>(lists.도시이름.size()) ? lists.도시이름[n - 1] : gamefiles::fallbackCityName(n);
      row.force = (*owners)[save::kOwnerEntrySize * ownerNumber(row.stored) + save::kOwnerEntryForce];
      keys.push_back(n);
    }
    std::map<int, int> ownerForces;
    for (int k = 0; k < kOwnerEntries; ++k)
      ownerForces[k] = (*owners)[save::kOwnerEntrySize * k + save::kOwnerEntryForce];
    presenter_.setOwnerForces(std::move(ownerForces));
    presenter_.setCityNames(lists.도시이름);
    // Forces read with their rulers, as in the generals' table.
    gamefiles::NameLists generals;
    if (!gamefiles::JangsuListRtn(folder_, generals)) gamefiles::fillFallbackGenerals(generals);
    if (gamefiles::Save_SinJangsuListRtn(folder_, generals, slot_)) {
      std::map<int, std::string> rulerNames;
      if (auto rulers = generals::readForceRulers(folder_, slot_))
        for (const auto& [force, general] : *rulers) rulerNames[force] = generals.generalName(slot_, general);
      presenter_.setRulers(std::move(rulerNames));
    }
    setColumns();
    fillRows(std::move(keys));
    return Status::success();
  }

protected:
  std::vector<RowFault> stage(const RowEdit& edit) override {
    CityRecord r = rows_[edit.row].values;
    std::vector<RowFault> faults;
    // Each cell read by its row's codec.
    for (const auto& [col, text] : edit.cells)
      if (auto st = parseCityCell(*columns()[col].row, r, text, context(edit.row)); !st)
        faults.push_back({col, st.error().message});
    if (faults.empty()) stageRow(edit.row, r);
    return faults;
  }
  void take(int row, CityRecord& r) override { rows_[row].values = r; }

  std::vector<std::string> rowCells(int r) const override {
    const Row& row = rows_[r];
    std::vector<std::string> cells;
    for (const auto& c : columns()) cells.push_back(cityCell(*c.row, row.stored, row.values, context(r)));
    return cells;
  }

  Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) override {
    // The cities' store lays the changed fields over the records as the file holds them now.
    std::vector<CityEdit> edits;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int r = rows[i];
      CityEdit edit{r + 1, rows_[r].stored, rows_[r].values, {}};
      for (int c : changedColumns[i]) edit.fields.push_back(columns()[c].row->plain);
      edits.push_back(std::move(edit));
    }
    const std::string description =
        std::to_string(slot_.number()) + "번 세이브 · 도시 일람 (" + std::to_string(rows.size()) + "곳)";
    auto written = CityStore(folder_, slot_).save(edits, std::nullopt, description);
    if (!written) return written.error();
    for (std::size_t i = 0; i < rows.size(); ++i) rows_[rows[i]].stored = rows_[rows[i]].values = (*written)[i];
    return Status::success();
  }

  void restore(int row) override { rows_[row].values = rows_[row].stored; }

private:
  CityContext context(int r) const { return {.number = r + 1, .name = rows_[r].name, .force = rows_[r].force}; }

  struct Row {
    CityRecord stored{};
    CityRecord values{};
    std::string name;
    int force = 0;  // of the owner entry the record names
  };
  gamefiles::GameFolder folder_;
  gamefiles::Slot slot_;
  std::vector<Row> rows_;
};

}  // namespace

Result<std::unique_ptr<RecordTable>> openCities(const gamefiles::GameFolder& folder, gamefiles::Slot slot,
                                                const records::KindDeclaration& kind) {
  return loadedTable<CityTable>(folder, slot, kind);
}

Result<std::unique_ptr<RecordTable>> openCities(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  return openCities(folder, slot, cities::cityKind());
}

}  // namespace ternolk::tables
