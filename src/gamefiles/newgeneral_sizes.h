#pragma once
// The sizes of the scenario general record of D_sce.s8 and the system record of
// svd_sys.sav, and the name and face positions the name lists read. Where the
// tables lie is in newgeneral_offsets.h, so moving one rebuilds its readers, not
// every holder of a record.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ternolk::gamefiles {

namespace scenario {
inline constexpr std::uint64_t kGeneralSize = 79;
// Inside a scenario general record: the three name parts and the face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kGeneralNameParts = {2, 18, 34};
inline constexpr std::size_t kGeneralFace = 39;
}  // namespace scenario

namespace sysfile {
inline constexpr std::uint64_t kRecordSize = 148;
}  // namespace sysfile

}  // namespace ternolk::gamefiles
