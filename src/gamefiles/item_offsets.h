#pragma once
// Where the items lie: the item definitions of D_sce.s8 and a save's item
// owners. Offsets are 0-based. Only the items' codecs and stores, and the code
// that reads these tables itself, include this.
#include <cstdint>

#include "gamefiles/item_sizes.h"

namespace ternolk::gamefiles {

namespace scenario {
inline constexpr std::uint64_t kItems = 3837;

// The item definition at list position i (0..254).
inline constexpr std::uint64_t itemOffset(int position) {
  return kItems + kItemSize * static_cast<std::uint64_t>(position);
}
}  // namespace scenario

namespace save {
inline constexpr std::uint64_t kItemOwners = 91046;
inline constexpr std::uint64_t kItemOwnerSize = 4;

inline constexpr std::uint64_t itemOwnerOffset(int item) { return kItemOwners + kItemOwnerSize * item; }
}  // namespace save

}  // namespace ternolk::gamefiles
