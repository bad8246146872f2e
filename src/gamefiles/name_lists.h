#pragma once
// The names the editors show: city names and scenario general names with face
// numbers from the scenario file, and the new generals of every save slot.
#include <array>
#include <string>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "gamefiles/game_files.h"

namespace ternolk::gamefiles {

inline constexpr const char* kSeparatorName = "=========";

// A new general of a save: it keeps its block number j, so general 600 + j,
// block j and this entry always belong together, even when an empty block lies
// before it.
struct NewGeneralEntry {
  int block = 0;
  std::string name;
  int face = 0;
  int general() const { return kFirstNewGeneral + block; }
};

struct NameLists {
  std::vector<std::string> 도시이름;                                  // position n - 1: city n
  std::vector<std::string> 장수이름;                                  // 0..597 scenario generals, 598/599 separators
  std::vector<int> 장수얼굴번호;                                      // face numbers, same positions
  std::array<std::vector<NewGeneralEntry>, kSlotCount> 세이브신장수;  // index: slot digit, block order

  // Entry of new general block `block` in the slot; nullptr when none.
  const NewGeneralEntry* newGeneral(Slot slot, int block) const;
  NewGeneralEntry* newGeneral(Slot slot, int block);

  // Shown name of general number n (0..699) in the slot; empty when unknown.
  std::string generalName(Slot slot, int n) const;
  // Face number of general n in the slot (scenario list below 600, save block above).
  std::optional<int> generalFace(Slot slot, int n) const;
};

// Names shown when the scenario file cannot give them, the same in every window
// and in every list: city n (1..50) "n번 도시", scenario general n (0..597) "n번 장수".
std::string fallbackCityName(int n);
std::string fallbackGeneralName(int n);
// Fills what a failed read left empty: 50 city names, or 598 general names
// (face 0) and the two separators, by the fallback rule above.
void fillFallbackCities(NameLists& lists);
void fillFallbackGenerals(NameLists& lists);

// Shown name from three 4-byte name parts: parts 1 and 2 joined, then one
// space and part 3; characters at or below a space are skipped.
std::string shownName(ByteSpan part1, ByteSpan part2, ByteSpan part3);

// Each reads its area in one read. On failure the lists keep what they had.
Status DosiListRtn(const GameFolder& folder, NameLists& lists);
Status JangsuListRtn(const GameFolder& folder, NameLists& lists);
Status Save_SinJangsuListRtn(const GameFolder& folder, NameLists& lists, Slot slot);

// The whole start-up fill: cities, generals, then slots 1..9 that exist.
// Steps that fail are skipped; city and general lists then hold the fallback
// names. Each file that failed (missing, short or unreadable) is added to
// `problems` once, so the user can be told which file it was.
NameLists loadNameLists(const GameFolder& folder, std::vector<Error>* problems = nullptr);

}  // namespace ternolk::gamefiles
