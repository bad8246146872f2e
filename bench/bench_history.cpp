// The time the change journal adds to one general save: the same save of the
// demo folder with no journal and with the SQLite journal (the folder's write
// lock taken, the bytes before read, the entry committed to the disk before
// the write, the game file synced, then marked done). The journaled save waits
// for the disk twice, so its time is mostly the disk's; a person pressing 저장
// notices nothing below about 20 ms. Measured on the development machine:
// about 12 ms journaled against 0.02 ms unjournaled (one disk sync ~5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "demo/demo_game.h"
#include "gamefiles/game_folder.h"
#include "generals/general_store.h"
#include "history/journal.h"

namespace {

namespace fs = std::filesystem;
using namespace ternolk;

struct DemoFolder {
  fs::path dir = fs::temp_directory_path() / ("ternolk-bench-history-" + std::to_string(::getpid()));
  bool ok = static_cast<bool>(demo::writeDemoFolder(dir / "game"));
  ~DemoFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const DemoFolder& demoFolder() {
  static DemoFolder folder;
  return folder;
}

void saveGeneral(benchmark::State& state, bool journaled) {
  const auto& demo = demoFolder();
  if (!demo.ok) {
    state.SkipWithError("the demo folder could not be written");
    return;
  }
  history::Journal journal(demo.dir / "data");
  gamefiles::GameFolder folder(demo.dir / "game");
  if (journaled) folder = folder.withJournal(&journal);
  constexpr gamefiles::Slot slotK;  // slot 1
  constexpr int n = 42;
  auto stored = generals::readGeneral(folder, slotK, n);
  auto year = generals::readCurrentYear(folder, slotK);
  if (!stored || !year) {
    state.SkipWithError("slot 1 could not be read");
    return;
  }
  auto values = generals::decodeGeneral(*stored, *year);
  int loyalty = 0;
  // The first journaled write keeps the file's original; that happens once per folder.
  values[generals::Plain::Loyalty] = 100;
  const generals::GeneralStore store(folder, slotK, *year);
  generals::FieldSet loyaltyOnly;
  loyaltyOnly.set(generals::bit(generals::Plain::Loyalty));
  generals::GeneralAreas read = *stored;
  if (auto first = store.save({read, values, loyaltyOnly}, {})) read = *first;
  for (auto _ : state) {
    // Every save changes a byte, so every save is journaled.
    values[generals::Plain::Loyalty] = loyalty++ % 100;
    auto written = store.save({read, values, loyaltyOnly}, {});
    if (!written) {
      state.SkipWithError(written.error().message.c_str());
      return;
    }
    read = *written;
  }
}

void BM_GeneralSave(benchmark::State& state) { saveGeneral(state, false); }
void BM_GeneralSaveJournaled(benchmark::State& state) { saveGeneral(state, true); }

BENCHMARK(BM_GeneralSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GeneralSaveJournaled)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
BENCHMARK_MAIN();
