#pragma once
// The size of each record in the game's files and the positions inside a record.
// Where the tables start is in each kind's *_offsets.h, kept apart so that moving
// a table rebuilds the codecs that find it rather than everything that holds a record.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ternolk::gamefiles {

namespace save {
inline constexpr std::uint64_t kHeaderSize = 16;
inline constexpr std::uint64_t kGeneralSize = 88;
inline constexpr std::uint64_t kLocationSize = 4;
inline constexpr std::uint64_t kNewGeneralBlockSize = 60;
// Inside a new-general block, the head of the system record it was copied
// from: surname, given and courtesy name parts, birth year - 100, face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kBlockNameParts = {0, 5, 10};
inline constexpr std::size_t kBlockBirth = 36, kBlockFace = 48;
inline constexpr std::uint64_t kCitySize = 56;
inline constexpr std::uint64_t kOwnerEntrySize = 8;
// Inside an owner entry: its force byte, the ruler's general number (16-bit) and the capital's city index.
inline constexpr std::uint64_t kOwnerEntryForce = 3, kOwnerEntryRuler = 4, kOwnerEntryCapital = 6;
inline constexpr std::uint64_t kSupportBlockSize = 188;
inline constexpr std::uint64_t kItemOwnerSize = 4;
}  // namespace save

namespace scenario {
inline constexpr std::uint64_t kCityNameRecordSize = 14;
// Inside a city-name record: the city's number (16-bit), then its name, NUL-padded.
inline constexpr std::uint64_t kCityNameText = 2, kCityNameTextSize = 12;
inline constexpr std::uint64_t kItemSize = 21;
inline constexpr std::uint64_t kGeneralSize = 79;
// Inside a scenario general record: the three name parts and the face (signed 16-bit).
inline constexpr std::array<std::size_t, 3> kGeneralNameParts = {2, 18, 34};
inline constexpr std::size_t kGeneralFace = 39;
}  // namespace scenario

namespace sysfile {
inline constexpr std::uint64_t kRecordSize = 148;
}  // namespace sysfile

}  // namespace ternolk::gamefiles
