// Words for G_MAINDY.S8: which pictures of which bank an area replaced.
#include <algorithm>
#include <string>

#include "changes/describers.h"
#include "changes/record_words.h"
#include "pictures/picture_format.h"

namespace ternolk::changes {

namespace {

void describeArea(const history::AreaChange& c, history::ChangeWords& w) {
  using pictures::Kind;
  if (!sameName(c.file, pictures::kPictureFile)) return;
  // An area is cut against each bank in turn, so one that spans two banks gives lines for both.
  for (Kind kind : {Kind::LargeFace, Kind::SmallFace, Kind::Item}) {
    const auto& k = pictures::kindInfo(kind);
    const std::uint64_t bank = k.bank, size = k.bytes();
    // A bank without a known end is taken to reach the end of the area.
    const std::uint64_t bankEnd = pictures::bankEnd(kind).value_or(c.end());
    // Never past either side's bytes, whatever the database holds.
    const std::uint64_t lo = std::max(c.offset, bank), hi = std::min({c.end(), bankEnd, c.offset + c.before.size()});
    if (lo >= hi) continue;
    w.named(lo, hi);
    const std::string label = kind == Kind::Item ? "아이템 그림 " : std::string(pictures::kindName(kind)) + " 그림 ";
    // With a bank at 1000, pictures of 100 bytes and a range of 1150 to 1320, n runs from 1 to 3
    // and the first and last are compared in part.
    for (auto n = (lo - bank) / size; bank + n * size < hi; ++n) {
      const std::uint64_t from = std::max(lo, bank + n * size), to = std::min(hi, bank + (n + 1) * size);
      bool changed = false;
      // One differing byte is enough, so the scan stops there.
      for (auto p = from; p < to && !changed; ++p) changed = c.before[p - c.offset] != c.after[p - c.offset];
      if (changed) w.line(label + std::to_string(n) + " 교체");
    }
  }
}

}  // namespace

void describePictures(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  for (const auto& c : areas) describeArea(c, w);
}

}  // namespace ternolk::changes
