#pragma once
// Where a save's owner table lies: the entries cities belong to, each naming
// its force, ruler and capital. Offsets are 0-based. Only the code that reads
// the table includes this.
#include <cstdint>

#include "gamefiles/record_sizes.h"

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kOwnerTable = 76170;

inline constexpr std::uint64_t ownerEntryOffset(int k) { return kOwnerTable + kOwnerEntrySize * k; }

}  // namespace ternolk::gamefiles::save
