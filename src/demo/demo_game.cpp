#include "demo/demo_game.h"

#include <chrono>
#include <string>
#include <system_error>

#include "demo/demo_files.h"
#include "gamefiles/export_file.h"
#include "gamefiles/game_files.h"
#include "platform/text_path.h"

namespace ternolk::demo {

namespace fs = std::filesystem;

namespace {

// Each file by the one export rule: whole or not at all, with the system's reason.
Status writeWhole(const fs::path& path, const Bytes& bytes) {
  return gamefiles::writeExport(gamefiles::kDemoExport, path, bytes);
}

// Saved games played on different evenings, so the open-save panels differ.
void setSaveTime(const fs::path& path, int digit) {
  using namespace std::chrono;
  // Digit 1 gives 2 March plus 10 days, so 12 March 2024 at 20:18:08 UTC. The parts are durations,
  // so digit 5's 62 minutes simply carry into the next hour.
  sys_days date = sys_days{year{2024} / 3 / 2} + days{digit * 9 + digit * digit};
  sys_seconds when = date + hours{19 + digit % 4} + minutes{7 + 11 * digit} + seconds{3 * digit + 5};
  std::error_code ec;
  fs::last_write_time(path, file_clock::from_sys(when), ec);  // cosmetic; a failure changes nothing else
}

// A file whose records a codec refused is not written.
Status writeWhole(const fs::path& path, const Result<Bytes>& bytes) {
  // Returns before any stream is opened, so not even an empty file is left behind.
  if (!bytes) return bytes.error();
  return writeWhole(path, *bytes);
}

}  // namespace

Status writeDemoFolder(const fs::path& dir) {
  std::error_code ec;
  // Never over somebody's files: a game folder pointed at by mistake would lose its saves.
  if (fs::is_directory(dir, ec) && !fs::is_empty(dir, ec))
    return Error{ErrorKind::Range,
                 "폴더가 비어 있지 않아 데모 게임을 쓰지 않았습니다 (빈 폴더나 없는 폴더를 고르십시오): " +
                     platform::utf8Path(dir)};
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec))
    return Error{ErrorKind::Other, "데모 폴더를 만들 수 없습니다: " + platform::utf8Path(dir)};

  const Roster& roster = demoRoster();
  if (auto st = writeWhole(dir / gamefiles::kGameProgram, buildProgramPlaceholder()); !st) return st;
  if (auto st = writeWhole(dir / gamefiles::scenario::kFile, buildScenarioFile(roster)); !st) return st;
  if (auto st = writeWhole(dir / gamefiles::sysfile::kFile, buildSystemFile(roster)); !st) return st;
  for (const auto& plan : demoSlots()) {
    fs::path path = dir / gamefiles::slotFileName(plan.digit);
    if (auto st = writeWhole(path, buildSaveFile(roster, plan)); !st) return st;
    setSaveTime(path, plan.digit);
  }
  PictureFiles pictures = buildPictureFiles(roster);
  if (auto st = writeWhole(dir / gamefiles::kPaletteFile, pictures.palette); !st) return st;
  if (auto st = writeWhole(dir / gamefiles::kPictureFile, pictures.pictures); !st) return st;
  return Status::success();
}

}  // namespace ternolk::demo
