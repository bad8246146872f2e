// The whole start-up fill on the demo folder: city names, scenario general
// names and faces, the new generals of every slot, and the nine slot summaries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "demo/demo_game.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_header.h"

namespace {

namespace fs = std::filesystem;

// The demo folder, written once for the whole run and removed at exit.
struct DemoFolder {
  fs::path dir = fs::temp_directory_path() / ("ternolk-bench-startup-" + std::to_string(::getpid()));
  bool ok = static_cast<bool>(ternolk::demo::writeDemoFolder(dir));
  ~DemoFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const DemoFolder& demoFolder() {
  static DemoFolder folder;
  return folder;
}

void BM_StartupFill(benchmark::State& state) {
  const auto& demo = demoFolder();
  if (!demo.ok) {
    state.SkipWithError("the demo folder could not be written");
    return;
  }
  ternolk::gamefiles::GameFolder folder(demo.dir);
  for (auto _ : state) {
    auto lists = ternolk::gamefiles::loadNameLists(folder);
    auto summaries = ternolk::gamefiles::loadSlotSummaries(folder, lists);
    benchmark::DoNotOptimize(lists);
    benchmark::DoNotOptimize(summaries);
  }
}
BENCHMARK(BM_StartupFill)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
