#pragma once
// Where the status and the class of a save's general record lie. Kept out of
// codings.h, which nearly every file includes, so that moving these bytes
// rebuilds the generals' codecs and not the tree.
#include <cstddef>

namespace ternolk::records {

inline constexpr std::size_t kStatusOffset = 50, kClassOffset = 51;

}  // namespace ternolk::records
