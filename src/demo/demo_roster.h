#pragma once
// The people, places and things of the demo folder, before they become bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamefiles/game_files.h"

namespace ternolk::demo {

using gamefiles::kCityCount;
inline constexpr int kScenarioGeneralCount = static_cast<int>(gamefiles::scenario::kGeneralCount);
inline constexpr int kFaceCount = gamefiles::kMaxFace + 1;
inline constexpr int kItemCount = static_cast<int>(gamefiles::scenario::kItemCount);
inline constexpr int kItemPictureCount = 80;

// Map position of city n (1..50) on the city editor's map, and its name.
struct DemoCity {
  std::string name;
  int x = 0, y = 0;
};
const std::array<DemoCity, kCityCount>& demoCities();

enum class Archetype { Warrior, Commander, Strategist, Administrator, Ruler, Balanced };

struct DemoGeneral {
  std::string surname, given, courtesy;  // UTF-8, at most two syllables each
  int face = 0;
  int birth = 0;                  // whole year
  std::array<int, 4> ability{};   // 무력, 지력, 정치력, 매력
  std::uint32_t skills = 0;       // bit s = skill number s (0 용맹 .. 25 신산)
  std::array<int, 15> tactics{};  // level 0..6 of tactic 1..15
  Archetype type = Archetype::Balanced;
  bool female = false;
  std::string shownName() const;  // as the name lists form it
};

enum class PictureKind { Horse, Sword, Polearm, Bow, Map, Medicine, Book, Scroll, Seal, Treasure, Ornament };

struct DemoItem {
  std::string name;  // at most six syllables
  int kind = 0;      // 0..11
  int picture = 0;   // 0..79
  int power = 0;
  int skill = 255;  // 0..25 or 255 for none
  std::uint8_t unknown1 = 0, unknown2 = 0, unknown3 = 0;
};

struct Roster {
  std::vector<DemoGeneral> generals;     // 598 scenario generals
  std::vector<DemoGeneral> newGenerals;  // the system new-general table, record order; empty name = unused record
  std::vector<DemoItem> items;           // 255
  // Who looks out of face f: the archetype, age and sex its portrait is drawn for.
  struct FaceOwner {
    Archetype type = Archetype::Balanced;
    int birth = 170;
    bool female = false;
  };
  std::vector<FaceOwner> faceOwners;  // 746
};

// Built once from fixed seeds; the same on every call.
const Roster& demoRoster();

// The kind of drawing item picture p shows.
PictureKind itemPictureKind(int picture);

}  // namespace ternolk::demo
