#pragma once
// Where things live in the game's files. Offsets are 0-based; integers little-endian.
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
inline constexpr std::uint64_t kHeader = 1556, kHeaderSize = 16;
inline constexpr std::uint64_t kGenerals = 2972, kGeneralSize = 88;
inline constexpr std::uint64_t kLocations = 64572, kLocationSize = 4;
inline constexpr std::uint64_t kNewGeneralBlocks = 67372, kNewGeneralBlockSize = 60, kNewGeneralBlockCount = 100;
// Inside a new-general block, the head of the system record it was copied
// from: surname, given and courtesy name parts, birth year - 100, face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kBlockNameParts = {0, 5, 10};
inline constexpr std::size_t kBlockBirth = 36, kBlockFace = 48;
inline constexpr std::uint64_t kCities = 73372, kCitySize = 56;
inline constexpr std::uint64_t kOwnerTable = 76170, kOwnerEntrySize = 8;
// Inside an owner entry: its force byte, the ruler's general number (16-bit) and the capital's city index.
inline constexpr std::uint64_t kOwnerEntryForce = 3, kOwnerEntryRuler = 4, kOwnerEntryCapital = 6;
inline constexpr std::uint64_t kSupportBlocks = 84820, kSupportStride = 844, kSupportBlockSize = 188, kSupportBlockCount = 8;
inline constexpr std::uint64_t kItemOwners = 91046, kItemOwnerSize = 4;

inline constexpr std::uint64_t generalOffset(int n) { return kGenerals + kGeneralSize * n; }
inline constexpr std::uint64_t locationOffset(int n) { return kLocations + kLocationSize * n; }
inline constexpr std::uint64_t newGeneralBlockOffset(int j) { return kNewGeneralBlocks + kNewGeneralBlockSize * j; }
inline constexpr std::uint64_t cityOffset(int n) { return kCities + kCitySize * (n - 1); }
inline constexpr std::uint64_t ownerEntryOffset(int k) { return kOwnerTable + kOwnerEntrySize * k; }
inline constexpr std::uint64_t supportBlockOffset(int k) { return kSupportBlocks + kSupportStride * (k - 1); }
inline constexpr std::uint64_t itemOwnerOffset(int item) { return kItemOwners + kItemOwnerSize * item; }
}  // namespace save

namespace scenario {
inline constexpr const char* kFile = "D_sce.s8";
inline constexpr std::uint64_t kCityNames = 2034, kCityNameRecordSize = 14;
// Inside a city-name record: the city's number (16-bit), then its name, NUL-padded.
inline constexpr std::uint64_t kCityNameText = 2, kCityNameTextSize = 12;
inline constexpr std::uint64_t kItems = 3837, kItemSize = 21, kItemCount = 255;
inline constexpr std::uint64_t kGenerals = 9271, kGeneralSize = 79, kGeneralCount = 598;
// Inside a scenario general record: the three name parts and the face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kGeneralNameParts = {2, 18, 34};
inline constexpr std::size_t kGeneralFace = 39;
inline constexpr std::uint64_t generalOffset(int g) { return kGenerals + kGeneralSize * g; }
}  // namespace scenario

namespace sysfile {
inline constexpr const char* kFile = "svd_sys.sav";
inline constexpr std::uint64_t kRecords = 24, kRecordSize = 148, kRecordCount = 100;
}  // namespace sysfile

inline constexpr const char* kPaletteFile = "P_main.s8";
inline constexpr const char* kPictureFile = "G_MAINDY.S8";
inline constexpr const char* kGameProgram = "SAM8.EXE";

}  // namespace ternolk::gamefiles
