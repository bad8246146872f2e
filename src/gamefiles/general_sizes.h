#pragma once
// The sizes of a save's general record, location entry and new-general block,
// and the head a block shares with a system record. Where the tables lie is in
// general_offsets.h, so moving one rebuilds its readers, not every holder of a record.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kGeneralSize = 88;
inline constexpr std::uint64_t kLocationSize = 4;
inline constexpr std::uint64_t kNewGeneralBlockSize = 60;
// Inside a new-general block, the head of the system record it was copied
// from: surname, given and courtesy name parts, birth year - 100, face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kBlockNameParts = {0, 5, 10};
inline constexpr std::size_t kBlockBirth = 36, kBlockFace = 48;

}  // namespace ternolk::gamefiles::save
