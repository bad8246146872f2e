#pragma once
// The size of an item definition of D_sce.s8. Where the definitions lie is in
// item_offsets.h, so moving the table rebuilds its readers, not every holder of a record.
#include <cstdint>

namespace ternolk::gamefiles::scenario {

inline constexpr std::uint64_t kItemSize = 21;

}  // namespace ternolk::gamefiles::scenario
