// Another program, for the Windows tests: keeps a file open without sharing it
// (as a spreadsheet keeps its file, or the game its save), or keeps a game
// folder's write lock (as a second editor does), until the test says stop.
//   holder open FILE READY STOP
//   holder lock DATADIR GAMEFOLDER READY STOP
// READY is created once the file or lock is held; the holder lets go and
// ends when STOP exists (or after a minute, so no test leaves it behind).
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gamefiles/game_folder.h"
#include "history/journal.h"

namespace fs = std::filesystem;

namespace {

void waitFor(const fs::path& stop) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!fs::exists(stop) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void say(const fs::path& ready) { std::ofstream(ready) << "held\n"; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc > 1 ? argv[1] : L"";
  if (what == L"open" && argc == 5) {
    HANDLE h =
        CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 2;
    say(argv[3]);
    waitFor(argv[4]);
    CloseHandle(h);
    return 0;
  }
  if (what == L"lock" && argc == 6) {
    ternolk::history::Journal journal{fs::path(argv[2])};
    const ternolk::gamefiles::GameFolder folder{fs::path(argv[3])};
    if (!journal.lock(folder)) return 2;
    say(argv[4]);
    waitFor(argv[5]);
    journal.unlock(folder);
    return 0;
  }
  return 3;
}
