// Words for the cities of a save: the city records and the support blocks.
#include <algorithm>
#include <string>

#include "cities/city_module.h"
#include "changes/record_words.h"
#include "changes/folder_names.h"
#include "gamefiles/city_offsets.h"

namespace ternolk::changes {

namespace {
namespace save = gamefiles::save;
}

void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        const records::KindDeclaration& kind, FolderNames* names) {
  const RecordName name = [names](std::string_view, const RecordView& v) {
    return names ? names->cityName(v.index) : std::string();
  };
  describeRecords(
      areas, {kind.word, isSaveFile, kind.base, kind.recordSize, kind.recordCount, 1}, name,
      [&](std::string_view, const RecordView& v, const std::string& p) {
        describePlainRows(v, kind, p, w);
        if (v.has(0, 1)) {
          v.name(w, 0, 1);
          if (v.changed(0, 1))
            w.line(p + arrow(kind.label("owner"), std::to_string(v.before()[0]), std::to_string(v.after()[0])));
        }
      });
  // The support blocks are written whole with every city save; one line says how much of them changed.
  int changed = 0, raised = 0;
  for (const auto& c : areas) {
    if (!isSaveFile(c.file)) continue;
    for (int k = 1; k <= static_cast<int>(save::kSupportBlockCount); ++k) {
      const auto begin = save::supportBlockOffset(k), end = begin + save::kSupportBlockSize;
      // Never past either side's bytes, whatever the database holds.
      const auto lo = std::max(begin, c.offset), hi = std::min({end, c.end(), c.offset + c.before.size()});
      if (lo >= hi) continue;
      w.named(lo, hi);
      for (auto p = lo; p < hi; ++p) {
        const auto i = p - c.offset;
        if (c.before[i] != c.after[i]) {
          ++changed;
          raised += c.after[i] == 255;
        }
      }
    }
  }
  // The support button sets the support of every city at once, whichever city
  // was on show when it was saved; the line says so.
  if (changed == 0) return;
  const std::string count = std::to_string(changed) + "바이트 바뀜";
  if (raised == changed) w.line("모든 도시 민심 최대(255)로 (" + count + ")");
  else w.line("모든 도시 민심 " + count);
}

}  // namespace ternolk::changes
