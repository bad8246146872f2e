#pragma once
// Mapping a colour to the game palette. The distance of a colour to a palette
// entry is the largest of the three channel differences. Among entries at the
// smallest distance the one with the highest index wins, except that an exact
// match takes the first such entry (the game's own converter behaves so, and
// imported pictures must land on the same indices).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gamefiles/bytes.h"
#include "pictures/picture_format.h"

namespace ternolk::pictures {

// A source colour as the picture shows it: 0x00BBGGRR.
using SourceColour = std::uint32_t;
inline constexpr SourceColour sourceColour(int red, int green, int blue) {
  return static_cast<SourceColour>(red) | (static_cast<SourceColour>(green) << 8) |
         (static_cast<SourceColour>(blue) << 16);
}

// The plain scan over all 256 entries; the reference for every faster path.
std::uint8_t nearestPaletteIndex(const Palette& palette, SourceColour colour);
Bytes convertPlain(const Palette& palette, std::span<const SourceColour> pixels);

// Same answers as nearestPaletteIndex, found by searching only the entries that
// can be nearest for a small cube of colours around the query. The candidate
// list of a cube is built on first use, so one conversion only pays for the
// cubes its picture touches.
class NearestColourMapper {
public:
  explicit NearestColourMapper(const Palette& palette);
  ~NearestColourMapper();
  NearestColourMapper(const NearestColourMapper&) = delete;
  NearestColourMapper& operator=(const NearestColourMapper&) = delete;

  std::uint8_t operator()(SourceColour colour);

private:
  friend Bytes convertFast(const Palette& palette, std::span<const SourceColour> pixels);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

Bytes convertFast(const Palette& palette, std::span<const SourceColour> pixels);

}  // namespace ternolk::pictures
