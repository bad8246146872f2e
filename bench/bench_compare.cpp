// Comparing two whole saves of the demo folder, every kind: reading both
// sides' tables and comparing them field by field. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "compare/compare.h"
#include "demo/demo_game.h"

namespace {

using namespace ternolk;

const std::filesystem::path& demoFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "ternolk-bench-compare";
    std::filesystem::remove_all(d);
    (void)demo::writeDemoFolder(d);
    return d;
  }();
  return dir;
}

void BM_CompareTwoSaves(benchmark::State& state) {
  const gamefiles::GameFolder folder(demoFolder());
  const compare::Source here{folder, gamefiles::Slot::fromNumber(1)};
  const compare::Source there{folder, gamefiles::Slot::fromNumber(2)};
  std::size_t records = 0;
  for (auto _ : state) {
    records = 0;
    for (const auto* kind : tables::kindModules()) {
      auto d = compare::compareKind(*kind, here, there);
      if (!d) state.SkipWithError(d.error().message.c_str());
      else records += d->size();
    }
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_CompareTwoSaves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
