#pragma once
// Where each table starts in the game's files. Offsets are 0-based; integers little-endian.
// Only the codecs and stores that find records on disk include this; record sizes
// and the positions inside a record are in record_sizes.h, and the counts, slots
// and file names the rest of the editor needs in game_files.h.
#include <cstdint>

#include "gamefiles/game_files.h"
#include "gamefiles/record_sizes.h"

namespace ternolk::gamefiles {

namespace save {
inline constexpr std::uint64_t kHeader = 1556;
inline constexpr std::uint64_t kGenerals = 2972;
inline constexpr std::uint64_t kLocations = 64572;
inline constexpr std::uint64_t kNewGeneralBlocks = 67372;
inline constexpr std::uint64_t kCities = 73372;
inline constexpr std::uint64_t kOwnerTable = 76170;
inline constexpr std::uint64_t kSupportBlocks = 84820, kSupportStride = 844;
inline constexpr std::uint64_t kItemOwners = 91046;

inline constexpr std::uint64_t generalOffset(int n) { return kGenerals + kGeneralSize * n; }
inline constexpr std::uint64_t locationOffset(int n) { return kLocations + kLocationSize * n; }
inline constexpr std::uint64_t newGeneralBlockOffset(int j) { return kNewGeneralBlocks + kNewGeneralBlockSize * j; }
inline constexpr std::uint64_t cityOffset(int n) { return kCities + kCitySize * (n - 1); }
inline constexpr std::uint64_t ownerEntryOffset(int k) { return kOwnerTable + kOwnerEntrySize * k; }
inline constexpr std::uint64_t supportBlockOffset(int k) { return kSupportBlocks + kSupportStride * (k - 1); }
inline constexpr std::uint64_t itemOwnerOffset(int item) { return kItemOwners + kItemOwnerSize * item; }
}  // namespace save

namespace scenario {
inline constexpr std::uint64_t kCityNames = 2034;
inline constexpr std::uint64_t kItems = 3837;
inline constexpr std::uint64_t kGenerals = 9271;
inline constexpr std::uint64_t generalOffset(int g) { return kGenerals + kGeneralSize * g; }
}  // namespace scenario

namespace sysfile {
inline constexpr std::uint64_t kRecords = 24;
}  // namespace sysfile

}  // namespace ternolk::gamefiles
