#pragma once
// The sizes of a save's city record and support block. Where they lie is in
// city_offsets.h, so moving a table rebuilds its readers, not every holder of a record.
#include <cstdint>

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kCitySize = 56;
inline constexpr std::uint64_t kSupportBlockSize = 188;

}  // namespace ternolk::gamefiles::save
