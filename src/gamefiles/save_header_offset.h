#pragma once
// Where a save's 16-byte header lies and its size. Offsets are 0-based. Only the code that
// reads or writes the header includes this, so moving it rebuilds that alone.
#include <cstdint>

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kHeader = 1556;
inline constexpr std::uint64_t kHeaderSize = 16;

}  // namespace ternolk::gamefiles::save
