#pragma once
// Seeded random bytes over an area of a synthetic file: records holding values
// no editor would write, for the tests that every save writes only what the
// user changed.
#include <cstdint>
#include <filesystem>
#include <random>

#include "support/test_support.h"

namespace ternolk::testing {

inline void scramble(const std::filesystem::path& file, std::uint64_t offset, std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(count);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng() & 0xFF);
  patchFile(file, offset, b);
}

inline constexpr std::uint32_t kScrambleSeeds[] = {1, 2, 3};

}  // namespace ternolk::testing
