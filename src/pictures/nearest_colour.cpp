#include "pictures/nearest_colour.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TERNOLK_NEAREST_SSE2 1
#endif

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

namespace {

// The smallest key (distance << 8 | 255 - entry) of n candidates, n a multiple of four.
std::uint32_t smallestKey(const Packed* candidates, int n, SourceColour colour) {
#ifdef TERNOLK_NEAREST_SSE2
  // Byte-wise: |c - q| is (c -sat q) | (q -sat c); the distance is the largest
  // of the three channel bytes. Keys fit 16 bits; compared signed after
  // moving them down by 0x8000 (SSE2 has no unsigned 16-bit minimum).
  const __m128i query = _mm_set1_epi32(static_cast<int>(colour));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), low = _mm_set1_epi32(0xFF), bias = _mm_set1_epi32(0x8000);
  __m128i best = _mm_set1_epi32(0x7FFF);
  for (int i = 0; i < n; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(candidates + i));
    const __m128i diff = _mm_and_si128(_mm_or_si128(_mm_subs_epu8(c, query), _mm_subs_epu8(query, c)), rgb);
    __m128i d = _mm_max_epu8(diff, _mm_srli_epi32(diff, 8));
    d = _mm_and_si128(_mm_max_epu8(d, _mm_srli_epi32(diff, 16)), low);
    const __m128i key = _mm_or_si128(_mm_slli_epi32(d, 8), _mm_srli_epi32(_mm_xor_si128(c, _mm_set1_epi32(-1)), 24));
    best = _mm_min_epi16(best, _mm_sub_epi32(key, bias));
  }
  best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
  best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint32_t>(static_cast<std::int16_t>(_mm_cvtsi128_si32(best)) + 0x8000);
#else
  const int r = channel(colour, 0), g = channel(colour, 8), b = channel(colour, 16);
  std::uint32_t bestKey = kNone;
  for (int i = 0; i < n; ++i) {
    const Packed c = candidates[i];
    const int d =
        std::max(std::max(std::abs(r - channel(c, 0)), std::abs(g - channel(c, 8))), std::abs(b - channel(c, 16)));
    bestKey = std::min(bestKey, (static_cast<std::uint32_t>(d) << 8) | (~c >> 24));
  }
  return bestKey;
#endif
}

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
    alignas(16) std::array<std::int32_t, 256> far;
    int bound = 256;
#ifdef TERNOLK_NEAREST_SSE2
    // n is a multiple of four (all 256 entries, or a list). Per channel the
    // farthest distance is the larger of (v -sat lo) and (hi -sat v).
    const __m128i lo = _mm_set1_epi32(static_cast<int>(sourceColour(r0, g0, b0)));
    const __m128i hi = _mm_set1_epi32(static_cast<int>(sourceColour(r1, g1, b1)));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), low = _mm_set1_epi32(0xFF);
    __m128i least = _mm_set1_epi32(256);
    for (int i = 0; i < n; i += 4) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      const __m128i span = _mm_and_si128(_mm_max_epu8(_mm_subs_epu8(c, lo), _mm_subs_epu8(hi, c)), rgb);
      __m128i f = _mm_max_epu8(span, _mm_srli_epi32(span, 8));
      f = _mm_and_si128(_mm_max_epu8(f, _mm_srli_epi32(span, 16)), low);
      _mm_store_si128(reinterpret_cast<__m128i*>(far.data() + i), f);
      least = _mm_min_epi16(least, f);
    }
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, _MM_SHUFFLE(1, 0, 3, 2)));
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, _MM_SHUFFLE(2, 3, 0, 1)));
    bound = _mm_cvtsi128_si32(least);
#else
    for (int i = 0; i < n; ++i) {
      const Packed c = from[i];
      far[i] = std::max(std::max(spanMax(channel(c, 0), r0, r1), spanMax(channel(c, 8), g0, g1)),
                        spanMax(channel(c, 16), b0, b1));
      bound = std::min(bound, static_cast<int>(far[i]));
    }
#endif
    bound += width;
    std::array<Packed, 256> kept;
    int count = 0;
    for (int i = 0; i < n; ++i) {
      kept[count] = from[i];
      count += far[i] <= bound ? 1 : 0;
    }
    // Four entries are compared at a time: a list is filled up to a multiple
    // of four with copies of its last entry, which change no answer.
    while (count % 4) {
      kept[count] = kept[count - 1];
      ++count;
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
    const std::uint32_t bestKey = smallestKey(candidates, n, colour);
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
    impl_->all[e] =
        sourceColour(palette[e][kRed], palette[e][kGreen], palette[e][kBlue]) | (static_cast<Packed>(e) << 24);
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
