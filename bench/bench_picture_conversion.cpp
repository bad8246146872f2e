// Nearest-colour conversion of a photo-like large face (160 x 180): the plain
// 256-entry scan against the mapper that searches only nearby entries. Both
// run in one program so their times can be compared directly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "pictures/nearest_colour.h"

using namespace ternolk::pictures;

namespace {

// Sixteen colour ramps of sixteen steps, the way game palettes group their shades.
Palette gameLikePalette() {
  Palette p{};
  std::mt19937 rng(8);
  for (int ramp = 0; ramp < 16; ++ramp) {
    const double r = 40 + rng() % 216, g = 40 + rng() % 216, b = 40 + rng() % 216;
    for (int step = 0; step < 16; ++step) {
      const double f = (step + 1) / 16.0;
      auto& e = p[ramp * 16 + step];
      e[kRed] = static_cast<std::uint8_t>(r * f);
      e[kGreen] = static_cast<std::uint8_t>(g * f);
      e[kBlue] = static_cast<std::uint8_t>(b * f);
    }
  }
  return p;
}

// Smooth shading with fine noise: almost every pixel has a colour of its own.
std::vector<SourceColour> photoLikePicture(int width, int height) {
  std::vector<SourceColour> out;
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> noise(-12, 12);
  auto clamp = [](double v) { return static_cast<int>(std::fmin(255.0, std::fmax(0.0, v))); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double shade = 0.5 + 0.5 * std::sin(x * 0.05) * std::cos(y * 0.04);
      const int r = clamp(60 + 170 * shade + noise(rng));
      const int g = clamp(40 + 120 * shade + 30 * std::sin(y * 0.1) + noise(rng));
      const int b = clamp(30 + 90 * (1 - shade) + noise(rng));
      out.push_back(sourceColour(r, g, b));
    }
  return out;
}

const Palette kPalette = gameLikePalette();
const std::vector<SourceColour> kPicture = photoLikePicture(160, 180);

void BM_ConvertPlainScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(convertPlain(kPalette, kPicture));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPicture.size()));
}
BENCHMARK(BM_ConvertPlainScan)->Unit(benchmark::kMillisecond);

// Includes building the mapper: every conversion starts from a fresh palette.
void BM_ConvertFast(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(convertFast(kPalette, kPicture));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPicture.size()));
}
BENCHMARK(BM_ConvertFast)->Unit(benchmark::kMillisecond);

// Both conversions in turn within each iteration, so that a busy machine slows
// them alike; reports the ratio of their total times. The outputs are compared
// too: a fast path that answered differently would be no speed-up.
void BM_PlainOverFastRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, fast{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto a = convertPlain(kPalette, kPicture);
    const auto t1 = Clock::now();
    auto b = convertFast(kPalette, kPicture);
    const auto t2 = Clock::now();
    plain += t1 - t0;
    fast += t2 - t1;
    if (a != b) state.SkipWithError("fast conversion differs from the plain scan");
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
  state.counters["plain_ms"] =
      std::chrono::duration<double, std::milli>(plain).count() / static_cast<double>(state.iterations());
  state.counters["fast_ms"] =
      std::chrono::duration<double, std::milli>(fast).count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(plain).count() / std::chrono::duration<double>(fast).count();
}
BENCHMARK(BM_PlainOverFastRatio)->Unit(benchmark::kMillisecond);

// Every one of the 2^24 colours, once: the fast conversion must give the
// plain scan's index for each (run once; the plain scan alone takes seconds).
void BM_EveryColourAgrees(benchmark::State& state) {
  std::vector<SourceColour> all(1u << 24);
  for (std::uint32_t c = 0; c < all.size(); ++c) all[c] = c;
  for (auto _ : state) {
    const auto fast = convertFast(kPalette, all);
    const auto plain = convertPlain(kPalette, all);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < all.size(); ++i) differ += fast[i] != plain[i] ? 1 : 0;
    state.counters["differing_colours"] = static_cast<double>(differ);
    if (differ) state.SkipWithError("the fast conversion differs from the plain scan");
  }
}
BENCHMARK(BM_EveryColourAgrees)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
