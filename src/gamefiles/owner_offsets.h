#pragma once
// Where a save's owner table lies: the entries cities belong to, each naming
// its force, ruler and capital. Offsets are 0-based. Only the code that reads
// the table includes this.
#include <cstdint>

namespace ternolk::gamefiles::save {

inline constexpr std::uint64_t kOwnerTable = 76170;
inline constexpr std::uint64_t kOwnerEntrySize = 8;
// Inside an owner entry: its force byte, the ruler's general number (16-bit) and the capital's city index.
inline constexpr std::uint64_t kOwnerEntryForce = 3, kOwnerEntryRuler = 4, kOwnerEntryCapital = 6;

inline constexpr std::uint64_t ownerEntryOffset(int k) { return kOwnerTable + kOwnerEntrySize * k; }

}  // namespace ternolk::gamefiles::save
