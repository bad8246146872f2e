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
// list, and the list keeps palette order, so picking by the plain scan's rule
// from it gives the plain scan's answer, ties included.
//
// Lists are made on first use at two sizes: coarse cubes of 32^3 colours from
// all 256 entries, and fine cubes of 8^3 colours from their coarse cube's list
// (a colour's nearest entries are in every list of a cube that holds it, so the
// fine list drawn from the coarse one still holds them all). The fine cubes of
// a coarse cube get their slots together when the first of them is needed, so
// a picture's working set stays a few kilobytes.
namespace {

// A palette entry packed as a source colour with its index on top: r | g << 8 |
// b << 16 | e << 24. Lists hold these, so a scan needs no second lookup.
using Packed = std::uint32_t;
inline int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
inline int spanMax(int v, int lo, int hi) { return std::max(v - lo, hi - v); }

// A list is a word: start in its pool (low 24 bits) and length - 1 (high 8
// bits; a list is never empty).
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline int lengthOf(std::uint32_t word) { return static_cast<int>(word >> 24) + 1; }

constexpr int kCoarseBits = 5;  // coarse cube edge 32
constexpr int kFineBits = 3;    // fine cube edge 8
constexpr int kCoarsePerAxis = 256 >> kCoarseBits;
constexpr int kFinePerCoarseAxis = 1 << (kCoarseBits - kFineBits);
constexpr int kFinePerCoarse = kFinePerCoarseAxis * kFinePerCoarseAxis * kFinePerCoarseAxis;

}  // namespace

struct NearestColourMapper::Impl {
  std::array<Packed, 256> all{};
  std::array<std::uint32_t, kCoarsePerAxis * kCoarsePerAxis * kCoarsePerAxis> coarseList;
  std::array<std::uint32_t, kCoarsePerAxis * kCoarsePerAxis * kCoarsePerAxis> fineSlots;  // first slot in fineList
  std::vector<std::uint32_t> fineList;
  std::vector<Packed> coarsePool, finePool;
  SourceColour lastColour = kNone;
  std::uint8_t lastIndex = 0;

  Impl() {
    coarseList.fill(kNone);
    fineSlots.fill(kNone);
  }

  // The entries of `from` that can be nearest for some colour of the cube with
  // corner (r0, g0, b0) and edge width + 1, appended to `pool`; returns the list
  // word. On each channel an entry's nearest distance to the cube is its
  // farthest less the width (or 0), so an entry is kept when its farthest
  // distance is within a width of the smallest farthest distance.
  static std::uint32_t list(std::vector<Packed>& pool, int width, int r0, int g0, int b0, const Packed* from, int n) {
    const int r1 = r0 + width, g1 = g0 + width, b1 = b0 + width;
    std::array<int, 256> far;
    int bound = 256;
    for (int i = 0; i < n; ++i) {
      const Packed c = from[i];
      far[i] = std::max(std::max(spanMax(channel(c, 0), r0, r1), spanMax(channel(c, 8), g0, g1)),
                        spanMax(channel(c, 16), b0, b1));
      bound = std::min(bound, far[i]);
    }
    bound += width;
    std::array<Packed, 256> kept;
    int count = 0;
    for (int i = 0; i < n; ++i) {
      kept[count] = from[i];
      count += far[i] <= bound ? 1 : 0;
    }
    const auto start = static_cast<std::uint32_t>(pool.size());
    pool.insert(pool.end(), kept.begin(), kept.begin() + count);
    return start | (static_cast<std::uint32_t>(count - 1) << 24);
  }

  std::uint32_t fineListOf(int r, int g, int b) {
    const int parent = ((r >> kCoarseBits) * kCoarsePerAxis + (g >> kCoarseBits)) * kCoarsePerAxis + (b >> kCoarseBits);
    std::uint32_t base = fineSlots[parent];
    if (base == kNone) {
      base = fineSlots[parent] = static_cast<std::uint32_t>(fineList.size());
      fineList.resize(fineList.size() + kFinePerCoarse, kNone);
    }
    constexpr int m = kFinePerCoarseAxis - 1;
    const int sub = (((r >> kFineBits) & m) * kFinePerCoarseAxis + ((g >> kFineBits) & m)) * kFinePerCoarseAxis +
                    ((b >> kFineBits) & m);
    std::uint32_t& word = fineList[base + sub];
    if (word == kNone) {
      std::uint32_t& parentWord = coarseList[parent];
      if (parentWord == kNone) {
        constexpr int edge = (1 << kCoarseBits) - 1;
        parentWord = list(coarsePool, edge, r & ~edge, g & ~edge, b & ~edge, all.data(), 256);
      }
      constexpr int edge = (1 << kFineBits) - 1;
      word = list(finePool, edge, r & ~edge, g & ~edge, b & ~edge, coarsePool.data() + (parentWord & 0xFFFFFF),
                  lengthOf(parentWord));
    }
    return word;
  }

  std::uint8_t map(SourceColour colour) {
    if (colour == lastColour) return lastIndex;
    const int r = channel(colour, 0), g = channel(colour, 8), b = channel(colour, 16);
    const std::uint32_t word = fineListOf(r, g, b);
    const Packed* candidates = finePool.data() + (word & 0xFFFFFF);
    const int n = lengthOf(word);
    // Smallest distance first, then the higher entry: the key is the distance
    // above 255 - entry.
    std::uint32_t bestKey = kNone;
    for (int i = 0; i < n; ++i) {
      const Packed c = candidates[i];
      const int d = std::max(std::max(std::abs(r - channel(c, 0)), std::abs(g - channel(c, 8))), std::abs(b - channel(c, 16)));
      bestKey = std::min(bestKey, (static_cast<std::uint32_t>(d) << 8) | (~c >> 24));
    }
    int index = 255 - static_cast<int>(bestKey & 0xFF);
    if (bestKey < 256) {
      // An exact match: the first entry of that colour, as the scan stops there.
      for (int i = 0; i < n; ++i)
        if ((candidates[i] & 0xFFFFFF) == colour) {
          index = static_cast<int>(candidates[i] >> 24);
          break;
        }
    }
    lastColour = colour;
    lastIndex = static_cast<std::uint8_t>(index);
    return lastIndex;
  }
};

NearestColourMapper::NearestColourMapper(const Palette& palette) : impl_(std::make_unique<Impl>()) {
  for (int e = 0; e < 256; ++e)
    impl_->all[e] = sourceColour(palette[e][kRed], palette[e][kGreen], palette[e][kBlue]) |
                    (static_cast<Packed>(e) << 24);
}

NearestColourMapper::~NearestColourMapper() = default;

std::uint8_t NearestColourMapper::operator()(SourceColour colour) { return impl_->map(colour & 0xFFFFFF); }

Bytes convertFast(const Palette& palette, std::span<const SourceColour> pixels) {
  NearestColourMapper mapper(palette);
  Bytes out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = mapper.impl_->map(pixels[i] & 0xFFFFFF);
  return out;
}

}  // namespace ternolk::pictures
