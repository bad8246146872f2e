#pragma once
// The game's files by name and the counts every part of the editor shares.
// Each kind's record sizes are in its own *_sizes.h and where its tables lie in
// its own *_offsets.h, kept apart so that a layout change rebuilds that kind's
// codecs rather than the whole editor.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ternolk::gamefiles {

// Numbers every part of the editor shares.
inline constexpr int kSlotCount = 9;
inline constexpr int kCityCount = 50;         // cities 1..50 of a save and the scenario
inline constexpr int kGeneralCount = 700;     // generals 0..699 of a save
inline constexpr int kFirstNewGeneral = 600;  // 600..699 are the save's new generals
inline constexpr int kNoForce = 68;           // force byte of "없음"; owner of a city without owner
inline constexpr int kMinFace = 0, kMaxFace = 745;

// A name part: up to two CP949 syllables in 4 bytes.
inline constexpr std::size_t kNamePartSize = 4;

// Save slot k (1..9) is the file with digit k - 1.
inline std::string slotFileName(int digit) { return "svd_0" + std::to_string(digit) + ".sav"; }

// A save slot. Users count slots 1..9 (its number); the file name carries
// 0..8 (its digit). Built only through the checked conversions.
class Slot {
public:
  constexpr Slot() = default;  // slot 1
  static constexpr std::optional<Slot> fromNumber(int number) {
    if (number < 1 || number > kSlotCount) return std::nullopt;
    return Slot(number - 1);
  }
  static constexpr std::optional<Slot> fromDigit(int digit) {
    if (digit < 0 || digit >= kSlotCount) return std::nullopt;
    return Slot(digit);
  }
  constexpr int number() const { return digit_ + 1; }
  constexpr int digit() const { return digit_; }
  std::string fileName() const { return slotFileName(digit_); }
  friend constexpr bool operator==(Slot, Slot) = default;

private:
  constexpr explicit Slot(int digit) : digit_(digit) {}
  int digit_ = 0;
};

// Slots 1..9 in order.
inline constexpr std::array<Slot, kSlotCount> allSlots() {
  std::array<Slot, kSlotCount> out{};
  for (int d = 0; d < kSlotCount; ++d) out[d] = *Slot::fromDigit(d);
  return out;
}

namespace save {
inline constexpr std::uint64_t kNewGeneralBlockCount = 100;
inline constexpr std::uint64_t kSupportBlockCount = 8;
}  // namespace save

namespace scenario {
inline constexpr const char* kFile = "D_sce.s8";
inline constexpr std::uint64_t kItemCount = 255;
inline constexpr std::uint64_t kGeneralCount = 598;
}  // namespace scenario

namespace sysfile {
inline constexpr const char* kFile = "svd_sys.sav";
inline constexpr std::uint64_t kRecordCount = 100;
}  // namespace sysfile

inline constexpr const char* kPaletteFile = "P_main.s8";
inline constexpr const char* kPictureFile = "G_MAINDY.S8";
inline constexpr const char* kGameProgram = "SAM8.EXE";

}  // namespace ternolk::gamefiles
