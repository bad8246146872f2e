#pragma once
// Where the cities lie: a save's city records and support blocks, and the
// city names of D_sce.s8. Offsets are 0-based. Only the cities' codecs and
// stores, and the code that reads these tables itself, include this.
#include <cstdint>

#include "gamefiles/city_sizes.h"

namespace ternolk::gamefiles {

namespace save {
inline constexpr std::uint64_t kCities = 73372;
inline constexpr std::uint64_t kSupportBlocks = 84820, kSupportStride = 844;

inline constexpr std::uint64_t cityOffset(int n) { return kCities + kCitySize * (n - 1); }
inline constexpr std::uint64_t supportBlockOffset(int k) { return kSupportBlocks + kSupportStride * (k - 1); }
}  // namespace save

namespace scenario {
inline constexpr std::uint64_t kCityNames = 2034;
inline constexpr std::uint64_t kCityNameRecordSize = 14;
// Inside a city-name record: the city's number (16-bit), then its name, NUL-padded.
inline constexpr std::uint64_t kCityNameText = 2, kCityNameTextSize = 12;
}  // namespace scenario

}  // namespace ternolk::gamefiles
