#pragma once
// Synthetic system and scenario general records for the new-general tests.
#include <string>

#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_record.h"
#include "support/test_support.h"

namespace ternolk::newgenerals::testfx {

// `r` counts from 0 and is not checked; the table written here has records 0 to 99.
inline std::uint64_t systemOffset(int r) {
  return gamefiles::sysfile::kRecords + gamefiles::sysfile::kRecordSize * static_cast<std::uint64_t>(r);
}

// An empty system table (zero name parts) with a carried pattern everywhere else.
inline void writeEmptySys(const testing::FixtureFolder& fx) {
  Bytes b(testing::kSysFileSize);
  // Neighbouring bytes differ, so a field written one byte off shows up in a comparison: bytes 0,
  // 1 and 2 are 3, 10 and 17.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 7 + 3) % 251);
  for (int r = 0; r < 100; ++r) {
    const auto at = static_cast<std::ptrdiff_t>(systemOffset(r));
    // Only the four text bytes of each part are cleared. The byte after each part (4, 9, 14) keeps
    // its pattern and counts as carried.
    for (std::size_t off : {0, 5, 10}) std::fill_n(b.begin() + at + static_cast<std::ptrdiff_t>(off), 4, 0);
    b[at + 36] = static_cast<std::uint8_t>(80 + r);  // born 180 + r
    // Faces 600 to 699 give every record a different, storable number.
    putI16(b, static_cast<std::size_t>(at + 48), static_cast<std::int16_t>(600 + r));
  }
  testing::writeFile(fx.file("svd_sys.sav"), b);
}

inline void setSystemName(const testing::FixtureFolder& fx, int r, const std::string& p1, const std::string& p2,
                          const std::string& p3) {
  const auto off = systemOffset(r);
  testing::patchFile(fx.file("svd_sys.sav"), off + 0, testing::cp949Field(p1, 4));
  testing::patchFile(fx.file("svd_sys.sav"), off + 5, testing::cp949Field(p2, 4));
  testing::patchFile(fx.file("svd_sys.sav"), off + 10, testing::cp949Field(p3, 4));
}

inline void setSystemBytes(const testing::FixtureFolder& fx, int r, std::size_t at, const Bytes& bytes) {
  testing::patchFile(fx.file("svd_sys.sav"), systemOffset(r) + at, bytes);
}

inline void setScenarioBytes(const testing::FixtureFolder& fx, int n, std::size_t at, const Bytes& bytes) {
  testing::patchFile(fx.file("D_sce.s8"), gamefiles::scenario::generalOffset(n) + at, bytes);
}

// A record of `N` bytes filled with a pattern, for codec tests.
template <std::size_t N>
std::array<std::uint8_t, N> patternRecord(int seed) {
  std::array<std::uint8_t, N> r{};
  // 13 is odd, so no value repeats within 256 bytes; with seed 5 the record starts 5, 18, 31.
  for (std::size_t i = 0; i < N; ++i) r[i] = static_cast<std::uint8_t>((i * 13 + static_cast<std::size_t>(seed)) % 256);
  return r;
}

}  // namespace ternolk::newgenerals::testfx
