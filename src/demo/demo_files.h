#pragma once
// Builders of the demo folder's files, each returning the whole file's bytes.
#include <string>
#include <vector>

#include "demo/demo_roster.h"
#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

namespace ternolk::demo {

// File sizes: every area the editor uses fits, with room to spare as in the game's own files.
inline constexpr std::size_t kScenarioFileSize = 61440;
inline constexpr std::size_t kSaveFileSize = 92160;
inline constexpr std::size_t kSystemFileSize = 14848;
inline constexpr std::size_t kPaletteFileSize = 1604 + 1024 * 331;
inline constexpr std::size_t kPictureFileSize = 54187932;

// One saved game of the demo folder.
struct SlotPlan {
  int digit = 0;  // svd_0<digit>.sav
  int startYear = 0, year = 0, month = 0;
  bool advanced = false, fictional = false;
  int forces = 0;
  std::vector<int> blocks;  // block j -> system new-general record, or -1 for an empty block
  enum class Player { Ruler, Governor, NewGeneral } player = Player::Ruler;
  int playerBlock = 0;  // for Player::NewGeneral
};
const std::vector<SlotPlan>& demoSlots();

// Records are written through the editors' codecs; a value of the roster that
// a codec refuses comes back as its error.
Result<Bytes> buildScenarioFile(const Roster& roster);
Result<Bytes> buildSystemFile(const Roster& roster);
Result<Bytes> buildSaveFile(const Roster& roster, const SlotPlan& plan);
Bytes buildProgramPlaceholder();

// Pictures: P_main.s8 and G_MAINDY.S8 are built together, since the palettes
// are chosen for the pictures drawn with them.
struct PictureFiles {
  Bytes palette;   // P_main.s8
  Bytes pictures;  // G_MAINDY.S8
};
PictureFiles buildPictureFiles(const Roster& roster);

}  // namespace ternolk::demo
