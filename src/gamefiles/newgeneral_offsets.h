#pragma once
// Where the tables the new-general editor writes lie: the scenario generals of
// D_sce.s8 and the system records of svd_sys.sav. Offsets are 0-based. Only the
// new generals' codecs and stores, and the code that reads these tables itself,
// include this.
#include <cstdint>

#include "gamefiles/newgeneral_sizes.h"

namespace ternolk::gamefiles {

namespace scenario {
inline constexpr std::uint64_t kGenerals = 9271;

inline constexpr std::uint64_t generalOffset(int g) { return kGenerals + kGeneralSize * g; }
}  // namespace scenario

namespace sysfile {
inline constexpr std::uint64_t kRecords = 24;
}  // namespace sysfile

}  // namespace ternolk::gamefiles
