#pragma once
// Where a save's general records lie: the general table, the location table and
// the new-general blocks. Offsets are 0-based. Only the generals' codecs and
// stores, and the code that reads these tables itself, include this, so moving a
// table rebuilds them rather than every window that shows a general.
#include <cstdint>

#include "gamefiles/general_sizes.h"

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kGenerals = 2972;
inline constexpr std::uint64_t kLocations = 64572;
inline constexpr std::uint64_t kNewGeneralBlocks = 67372;

inline constexpr std::uint64_t generalOffset(int n) { return kGenerals + kGeneralSize * n; }
inline constexpr std::uint64_t locationOffset(int n) { return kLocations + kLocationSize * n; }
inline constexpr std::uint64_t newGeneralBlockOffset(int j) { return kNewGeneralBlocks + kNewGeneralBlockSize * j; }

}  // namespace ternolk::gamefiles::save
