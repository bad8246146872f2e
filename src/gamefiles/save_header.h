#pragma once
// The summary of a save slot shown on its open-save panel.
#include <array>
#include <string>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"

namespace ternolk::gamefiles {

struct SaveHeader {
  int year = 0;        // current year (byte 0 + 100)
  int startYear = 0;   // byte 1 + 100
  int month = 0;       // byte 15, high four bits
  bool advanced = false;  // byte 5 bit 5: 상급, else 초급
  bool fictional = false; // byte 5 bit 3: 가상, else 사실
  int player = 0;      // bytes 6..7, signed

  std::string level() const { return advanced ? "상급" : "초급"; }
  std::string gameType() const { return fictional ? "가상" : "사실"; }
};

SaveHeader decodeSaveHeader(ByteSpan header16);

struct SlotSummary {
  int slot = 0;          // slot number 1..9
  bool exists = false;
  bool readable = false; // false for a zero-length or short file
  SaveHeader header;
  std::string playerName;
  std::string date;      // at most 8 characters
  std::string time;      // at most 20 characters
};

// FileHeaderLoad for a slot: reads the header once; never writes.
SlotSummary FileHeaderLoad(const GameFolder& folder, const NameLists& lists, Slot slot);
std::array<SlotSummary, kSlotCount> loadSlotSummaries(const GameFolder& folder, const NameLists& lists);

}  // namespace ternolk::gamefiles
