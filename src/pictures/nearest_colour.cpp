#include "pictures/nearest_colour.h"

#include <algorithm>
#include <cstdlib>

namespace ternolk::pictures {

std::uint8_t nearestPaletteIndex(const Palette& palette, SourceColour colour) {
  const int red = static_cast<int>(colour & 0xFF);
  const int green = static_cast<int>((colour >> 8) & 0xFF);
  const int blue = static_cast<int>((colour >> 16) & 0xFF);
  int best = 256;
  int index = 0;
  for (int e = 0; e < 256; ++e) {
    const int dB = std::abs(blue - palette[e][kBlue]);
    const int dG = std::abs(green - palette[e][kGreen]);
    const int dR = std::abs(red - palette[e][kRed]);
    if (dB <= best && dG <= best && dR <= best) {
      best = std::max({dB, dG, dR});
      index = e;
      if (best == 0) break;
    }
  }
  return static_cast<std::uint8_t>(index);
}

Bytes convertPlain(const Palette& palette, std::span<const SourceColour> pixels) {
  Bytes out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = nearestPaletteIndex(palette, pixels[i]);
  return out;
}

// The colour space is cut into cubes. For a cube, an entry can only be nearest
// to some colour inside it when its smallest possible distance to the cube is
// no larger than the largest possible distance of the best entry. Every entry
// at the smallest distance of any colour in the cube is therefore in the cube's
// list, and the list keeps palette order, so running the plain scan's rule over
// it gives the plain scan's answer, ties included.
//
// Lists are made on first use at two sizes: coarse cubes of 32^3 colours from
// all 256 entries, and fine cubes of 8^3 colours from their coarse cube's list
// (a colour's nearest entries are in every list of a cube that holds it, so the
// fine list drawn from the coarse one still holds them all).
namespace {

struct CubeLevel {
  int bits;     // log2 of the cube's edge
  int perAxis;  // cubes along one channel
  // Per cube: start of its list in `pool` (low 24 bits) and list length - 1
  // (high 8 bits; a list is never empty). One word keeps the lookup to one load.
  std::vector<std::uint32_t> lists;
  std::vector<std::uint8_t> pool;  // candidate entries of every listed cube, back to back

  static constexpr std::uint32_t kNotListed = 0xFFFFFFFFu;

  explicit CubeLevel(int edgeBits)
      : bits(edgeBits), perAxis(256 >> edgeBits), lists(static_cast<std::size_t>(perAxis) * perAxis * perAxis, kNotListed) {}

  int cubeOf(int r, int g, int b) const { return ((r >> bits) * perAxis + (g >> bits)) * perAxis + (b >> bits); }
};

inline int spanMax(int v, int lo, int hi) { return std::max(v - lo, hi - v); }

}  // namespace

struct NearestColourMapper::Impl {
  // Channels split out so the list-making passes run over plain arrays.
  std::array<std::uint8_t, 256> red{}, green{}, blue{};
  std::array<std::uint8_t, 256> all{};
  CubeLevel coarse{5};
  CubeLevel fine{3};
  SourceColour lastColour = 0xFFFFFFFFu;
  std::uint8_t lastIndex = 0;

  // Lists the entries of `from` that can be nearest for some colour of the cube
  // of `level` that holds (r, g, b); returns the list word. On each channel an
  // entry's nearest distance to the cube is its farthest less the cube's width
  // (or 0), so an entry is kept when its farthest distance is within a width of
  // the smallest farthest distance.
  std::uint32_t list(CubeLevel& level, int cube, int r, int g, int b, const std::uint8_t* from, int n) {
    const int width = (1 << level.bits) - 1;
    const int r0 = r & ~width, g0 = g & ~width, b0 = b & ~width;
    const int r1 = r0 + width, g1 = g0 + width, b1 = b0 + width;
    std::array<int, 256> far;
    int bound = 256;
    for (int i = 0; i < n; ++i) {
      const int e = from[i];
      far[i] = std::max(std::max(spanMax(red[e], r0, r1), spanMax(green[e], g0, g1)), spanMax(blue[e], b0, b1));
      bound = std::min(bound, far[i]);
    }
    bound += width;
    std::array<std::uint8_t, 256> kept;
    int count = 0;
    for (int i = 0; i < n; ++i) {
      kept[count] = from[i];
      count += far[i] <= bound ? 1 : 0;
    }
    const auto start = static_cast<std::uint32_t>(level.pool.size());
    level.pool.insert(level.pool.end(), kept.begin(), kept.begin() + count);
    return level.lists[cube] = start | (static_cast<std::uint32_t>(count - 1) << 24);
  }

  std::uint8_t map(SourceColour colour) {
    if (colour == lastColour) return lastIndex;
    const int r = static_cast<int>(colour & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>((colour >> 16) & 0xFF);
    const int cube = fine.cubeOf(r, g, b);
    std::uint32_t word = fine.lists[cube];
    if (word == CubeLevel::kNotListed) {
      const int parent = coarse.cubeOf(r, g, b);
      std::uint32_t parentWord = coarse.lists[parent];
      if (parentWord == CubeLevel::kNotListed) parentWord = list(coarse, parent, r, g, b, all.data(), 256);
      word = list(fine, cube, r, g, b, coarse.pool.data() + (parentWord & 0xFFFFFF), static_cast<int>(parentWord >> 24) + 1);
    }
    const std::uint8_t* candidates = fine.pool.data() + (word & 0xFFFFFF);
    const int n = static_cast<int>(word >> 24) + 1;
    // The scan's rule as one minimum: smaller distance first; at distance 0 the
    // lower entry, above it the higher entry.
    int bestKey = 1 << 30;
    for (int i = 0; i < n; ++i) {
      const int e = candidates[i];
      const int d = std::max(std::max(std::abs(b - blue[e]), std::abs(g - green[e])), std::abs(r - red[e]));
      const int key = (d << 9) | (d == 0 ? e : 255 - e);
      bestKey = std::min(bestKey, key);
    }
    const int index = bestKey >= 512 ? 255 - (bestKey & 511) : bestKey;
    lastColour = colour;
    lastIndex = static_cast<std::uint8_t>(index);
    return lastIndex;
  }
};

NearestColourMapper::NearestColourMapper(const Palette& palette) : impl_(std::make_unique<Impl>()) {
  for (int e = 0; e < 256; ++e) {
    impl_->red[e] = palette[e][kRed];
    impl_->green[e] = palette[e][kGreen];
    impl_->blue[e] = palette[e][kBlue];
    impl_->all[e] = static_cast<std::uint8_t>(e);
  }
}

NearestColourMapper::~NearestColourMapper() = default;

std::uint8_t NearestColourMapper::operator()(SourceColour colour) { return impl_->map(colour); }

Bytes convertFast(const Palette& palette, std::span<const SourceColour> pixels) {
  NearestColourMapper mapper(palette);
  Bytes out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = mapper(pixels[i]);
  return out;
}

}  // namespace ternolk::pictures
