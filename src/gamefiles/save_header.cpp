#include "gamefiles/save_header.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "gamefiles/save_header_offset.h"
#include "platform/files.h"

namespace ternolk::gamefiles {

SaveHeader decodeSaveHeader(ByteSpan h) {
  SaveHeader s;
  s.year = h[kHeaderYear] + kHeaderYearBase;
  s.startYear = h[kHeaderStartYear] + kHeaderYearBase;
  s.forces = h[kHeaderForces];
  s.advanced = (h[kHeaderFlags] & kAdvancedBit) != 0;
  s.fictional = (h[kHeaderFlags] & kFictionalBit) != 0;
  s.player = getI16(h, kHeaderPlayer);
  // The low four bits are dropped here: 0x5A gives month 5.
  s.month = h[kHeaderMonth] >> 4;
  return s;
}

// Needs the header's existing bytes in h, because the flag and month bytes are merged with them.
// Values are cut to eight bits unchecked: year 99 would be stored as 255 and read back as 355.
void encodeSaveHeader(MutableByteSpan h, const SaveHeader& s) {
  auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
  h[kHeaderYear] = byte(s.year - kHeaderYearBase);
  h[kHeaderStartYear] = byte(s.startYear - kHeaderYearBase);
  h[kHeaderForces] = byte(s.forces);
  const std::uint8_t flags = (s.advanced ? kAdvancedBit : 0) | (s.fictional ? kFictionalBit : 0);
  // Both known bits are cleared before being set again: 0x29 with only fictional on becomes 0x09.
  h[kHeaderFlags] = byte((h[kHeaderFlags] & ~(kAdvancedBit | kFictionalBit)) | flags);
  putI16(h, kHeaderPlayer, static_cast<std::int16_t>(s.player));
  h[kHeaderMonth] = byte((h[kHeaderMonth] & 0x0F) | (s.month << 4));
}

namespace {

void fillModificationTime(const std::filesystem::path& p, SlotSummary& s) {
  const auto modified = platform::modifiedLocalTime(p);
  if (!modified) return;
  const std::tm& tm = *modified;
  char date[16];
  std::strftime(date, sizeof date, "%y-%m-%d", &tm);
  s.date = date;
  int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char time[32];
  std::snprintf(time, sizeof time, "%d:%02d:%02d", hour12, tm.tm_min, tm.tm_sec);
  s.time = std::string(tm.tm_hour < 12 ? "오전 " : "오후 ") + time;
}

}  // namespace

SlotSummary FileHeaderLoad(const GameFolder& folder, const NameLists& lists, Slot slot) {
  SlotSummary s;
  s.slot = slot.number();
  const std::string name = slot.fileName();
  auto path = folder.find(name);
  s.exists = folder.slotExists(slot);
  if (!s.exists) return s;
  auto header = folder.read(name, save::kHeader, save::kHeaderSize);
  // The slot then counts as existing but not readable, with default header fields.
  if (!header) return s;
  s.readable = true;
  s.header = decodeSaveHeader(*header);
  s.playerName = lists.generalName(slot, s.header.player);
  if (path) fillModificationTime(*path, s);
  return s;
}

std::array<SlotSummary, kSlotCount> loadSlotSummaries(const GameFolder& folder, const NameLists& lists) {
  std::array<SlotSummary, kSlotCount> all;
  for (Slot slot : allSlots()) all[slot.digit()] = FileHeaderLoad(folder, lists, slot);
  return all;
}

}  // namespace ternolk::gamefiles
