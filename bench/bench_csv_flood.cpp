// Importing a CSV that is refused everywhere: 9,999 rows of 256 cells, 255 of
// them in columns without a header, into the generals' table of the demo
// folder's slot 1. The target is an answer in under a second with a bounded
// list of refusals; the whole file is still read and checked, row by row.
// Measured on the shared 2-core machine (RelWithDebInfo): about 28 ms of CPU
// for the import against about 310 ms for ParseFlood, which keeps every cell.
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

struct DemoFolder {
  fs::path dir = fs::temp_directory_path() / ("ternolk-bench-flood-" + std::to_string(::getpid()));
  bool ok = static_cast<bool>(demo::writeDemoFolder(dir / "game"));
  ~DemoFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  gamefiles::GameFolder folder() const { return gamefiles::GameFolder(dir / "game"); }
};

Bytes floodCsv() {
  std::string row = "1";
  for (int c = 1; c < 256; ++c) row += ",x";
  row += "\r\n";
  std::string csv = "number" + std::string(255, ',') + "\r\n";
  csv.reserve(csv.size() + row.size() * 9999);
  for (int r = 0; r < 9999; ++r) csv += row;
  return Bytes(csv.begin(), csv.end());
}

void ImportFloodOfRefusedCells(benchmark::State& state) {
  static const DemoFolder demo;
  static const Bytes csv = floodCsv();
  std::size_t listed = 0, more = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto t = tables::openGenerals(demo.folder(), gamefiles::Slot{});
    if (!t) {
      state.SkipWithError(t.error().message.c_str());
      return;
    }
    state.ResumeTiming();
    const auto result = tables::importCsv(**t, csv);
    listed = result.faults.size();
    more = result.moreFaults;
    benchmark::DoNotOptimize(result.faults.data());
  }
  state.counters["file_bytes"] = static_cast<double>(csv.size());
  state.counters["listed"] = static_cast<double>(listed);
  state.counters["more"] = static_cast<double>(more);
}
BENCHMARK(ImportFloodOfRefusedCells)->Unit(benchmark::kMillisecond);

// The same file read and split into cells alone, for comparison.
void ParseFlood(benchmark::State& state) {
  static const Bytes csv = floodCsv();
  for (auto _ : state) {
    auto text = tables::decodeCsvText(csv);
    auto rows = tables::parseCsv(*text);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(ParseFlood)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
