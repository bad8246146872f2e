#pragma once
// The summary of a save slot shown on its open-save panel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"

namespace ternolk::gamefiles {

// Bytes of the 16-byte header; years are stored as year - 100.
inline constexpr std::size_t kHeaderYear = 0, kHeaderStartYear = 1, kHeaderForces = 2, kHeaderFlags = 5,
                             kHeaderPlayer = 6, kHeaderMonth = 15;
inline constexpr int kHeaderYearBase = 100;
inline constexpr std::uint8_t kAdvancedBit = 0x20, kFictionalBit = 0x08;

struct SaveHeader {
  int year = 0;  // current year
  int startYear = 0;
  int forces = 0;          // forces in play
  int month = 0;           // high four bits of the month byte
  bool advanced = false;   // 상급, else 초급
  bool fictional = false;  // 가상, else 사실
  int player = 0;          // signed 16-bit

  std::string level() const { return advanced ? "상급" : "초급"; }
  std::string gameType() const { return fictional ? "가상" : "사실"; }
};

SaveHeader decodeSaveHeader(ByteSpan header16);
// Writes the fields above into a header; every other bit stays as it is.
// Years must lie in 100..355 and the month in 0..15.
void encodeSaveHeader(MutableByteSpan header16, const SaveHeader& h);

struct SlotSummary {
  int slot = 0;  // slot number 1..9
  bool exists = false;
  bool readable = false;  // false for a zero-length or short file
  SaveHeader header;
  std::string playerName;
  std::string date;  // at most 8 characters
  std::string time;  // at most 20 characters
};

// FileHeaderLoad for a slot: reads the header once; never writes.
SlotSummary FileHeaderLoad(const GameFolder& folder, const NameLists& lists, Slot slot);
std::array<SlotSummary, kSlotCount> loadSlotSummaries(const GameFolder& folder, const NameLists& lists);

}  // namespace ternolk::gamefiles
