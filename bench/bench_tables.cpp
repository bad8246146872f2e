// The roster table's actions on a whole slot of the demo folder: building the
// generals' table, sorting and filtering it, and importing a CSV that changes
// every ability, experience, loyalty, money and city cell of every general
// (checked, then saved in one write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "demo/demo_game.h"
#include "gamefiles/game_folder.h"
#include "generals/general_module.h"
#include "tables/csv.h"
#include "tables/record_table.h"

namespace {

namespace fs = std::filesystem;
using namespace ternolk;

// Members are initialised in declaration order: dir must come before ok, whose initialiser already
// writes the game files under dir. The process id in the name keeps two runs at once out of each
// other's files. The destructor passes an error_code so that a failed removal does not throw at
// exit.
struct DemoFolder {
  fs::path dir = fs::temp_directory_path() / ("ternolk-bench-tables-" + std::to_string(::getpid()));
  bool ok = static_cast<bool>(demo::writeDemoFolder(dir / "game"));
  ~DemoFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  gamefiles::GameFolder folder() const { return gamefiles::GameFolder(dir / "game"); }
};

// The first call writes the folder, and later calls share it until exit, so what one benchmark
// saves is what the next one reads.
const DemoFolder& demoFolder() {
  static DemoFolder folder;
  return folder;
}

constexpr gamefiles::Slot kSlot;  // slot 1

// Reads the slot afresh on each call. A null result means the error has already been put on the
// state, so a caller has only to stop.
std::unique_ptr<tables::RecordTable> openTable(benchmark::State& state) {
  auto t = tables::openGenerals(demoFolder().folder(), kSlot);
  if (!t) {
    state.SkipWithError(t.error().message.c_str());
    return nullptr;
  }
  // The table's owner is moved out of the result, since a unique_ptr cannot be copied.
  return std::move(*t);
}

void BuildGeneralsTable(benchmark::State& state) {
  (void)demoFolder();  // written once, outside the timing
  for (auto _ : state) {
    auto t = openTable(state);
    if (!t) return;
    benchmark::DoNotOptimize(t->rowCount());
  }
}
BENCHMARK(BuildGeneralsTable)->Unit(benchmark::kMillisecond);

void SortByWar(benchmark::State& state) {
  auto t = openTable(state);
  if (!t) return;
  const int war = t->columnOf("war");
  // Flipped before each sort: the first pass is ascending, the second descending, and both
  // directions share the measured time.
  bool ascending = false;
  for (auto _ : state) {
    auto rows = t->sortedRows(war, ascending = !ascending);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(SortByWar)->Unit(benchmark::kMillisecond);

void SortByName(benchmark::State& state) {
  auto t = openTable(state);
  if (!t) return;
  const int name = t->columnOf("name");
  for (auto _ : state) {
    auto rows = t->sortedRows(name);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(SortByName)->Unit(benchmark::kMillisecond);

void FilterWarAndForce(benchmark::State& state) {
  auto t = openTable(state);
  if (!t) return;
  // Each iteration filters this same full list again. The second filter gets the rows the first
  // one kept, so the rows left meet both conditions.
  const auto all = t->sortedRows(0);
  // The first row's own value is used so that the filter names a force found in the file; "1"
  // stands in when that cell is empty.
  const std::string force = t->cell(0, t->columnOf("force")).empty() ? "1" : t->cell(0, t->columnOf("force"));
  for (auto _ : state) {
    auto rows = t->filterRows(t->columnOf("war"), ">=70", all);
    rows = t->filterRows(t->columnOf("force"), force, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(FilterWarAndForce)->Unit(benchmark::kMillisecond);

// Two CSVs: A changes every chosen cell of the file as it is, B puts it back.
struct ChangedCsv {
  // Both stay empty unless every step of the making succeeded, and the import benchmarks test for
  // that.
  Bytes changed, original;
};
const ChangedCsv& changedCsv(benchmark::State& state) {
  static ChangedCsv csv = [&] {
    ChangedCsv c;
    auto t = openTable(state);
    if (!t) return c;
    const std::string original = tables::exportCsv(*t);
    std::vector<tables::CellEdit> edits;
    for (const auto& col : t->columns()) {
      const int c0 = t->columnOf(col.key);
      // std::stol below throws on text that is not a number, so only number columns may pass here.
      const bool plain = col.number && !col.readOnly && col.key != "force" && col.key != "years_in_service" &&
                         col.key != "birth_year" && col.key != "face";
      if (!plain) continue;
      for (int r = 0; r < t->rowCount(); ++r) {
        const long v = std::stol(t->cell(r, c0));
        // The new value always differs from a stored one that is not negative: city 7 becomes 8
        // and 50 becomes 1, while a loyalty of 100 becomes 99 and 0 becomes 1.
        const long next = col.key == "city" ? v % 50 + 1 : (v > 0 ? v - 1 : v + 1);
        edits.push_back({r, c0, std::to_string(next)});
      }
    }
    // The original was exported before this call because the edits change the table in memory.
    // Nothing is saved here, so the file keeps its values.
    if (!t->apply(edits).empty()) return c;
    const std::string changed = tables::exportCsv(*t);
    c.changed.assign(changed.begin(), changed.end());
    c.original.assign(original.begin(), original.end());
    return c;
  }();
  return csv;
}

void ImportWholeSlotChecked(benchmark::State& state) {
  const auto& csv = changedCsv(state);
  if (csv.changed.empty()) {
    state.SkipWithError("the changed CSV could not be made");
    return;
  }
  std::size_t cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A table that has taken the import would find nothing left to change, so each iteration opens
    // a new one, outside the timing.
    auto t = openTable(state);
    state.ResumeTiming();
    auto result = tables::importCsv(*t, csv.changed);
    cells = result.changes.size();
    benchmark::DoNotOptimize(result.faults.data());
  }
  state.counters["changed_cells"] = static_cast<double>(cells);
}
BENCHMARK(ImportWholeSlotChecked)->Unit(benchmark::kMillisecond);

void ImportWholeSlotAndSave(benchmark::State& state) {
  const auto& csv = changedCsv(state);
  if (csv.changed.empty()) {
    state.SkipWithError("the changed CSV could not be made");
    return;
  }
  static bool forth = true;  // kept across runs: the file keeps what the last one saved
  for (auto _ : state) {
    state.PauseTiming();
    auto t = openTable(state);
    state.ResumeTiming();
    auto result = tables::importCsv(*t, forth ? csv.changed : csv.original);
    // An import without changes counts as a failure too, since the time would then be that of
    // saving nothing.
    if (!result.faults.empty() || result.changes.empty()) {
      state.SkipWithError(result.faults.empty() ? "the import changed nothing" : result.faults.front().c_str());
      return;
    }
    if (auto st = t->save(); !st) {
      state.SkipWithError(st.error().message.c_str());
      return;
    }
    // Turned only after a successful save, to stay in step with the file: importing the same CSV
    // twice running would change nothing.
    forth = !forth;
  }
}
BENCHMARK(ImportWholeSlotAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
