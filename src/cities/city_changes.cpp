// Words for the cities of a save: the city records and the support blocks.
#include <algorithm>
#include <string>

#include "cities/city_module.h"
#include "cities/city_rows.h"
#include "changes/record_words.h"
#include "changes/folder_names.h"
#include "gamefiles/city_offsets.h"

namespace ternolk::changes {

namespace {
namespace save = gamefiles::save;
}

void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        const records::KindDeclaration& kind, FolderNames* names) {
  // The declaration's rows, each read by the kind's codec for its key; a
  // plain row of another declaration reads as its field.
  std::vector<DeclaredRow<cities::CityCodec, cities::CityRow>> rows;
  for (const auto& row : kind.rows) {
    const auto own = cities::cityRowOf(row.key);
    if (own && cities::keyRow(*own).plain == row.plain) rows.push_back({&row, &cities::codecOf(*own), *own});
    else rows.push_back({&row, nullptr, {}});
  }
  const RecordName name = [names](std::string_view, const RecordView& v) {
    return names ? names->cityName(v.index) : std::string();
  };
  describeRecords(areas, {kind.word, isSaveFile, kind.base, kind.recordSize, kind.recordCount, 1}, name,
                  [&](std::string_view file, const RecordView& v, const std::string& p) {
                    // A city's values are its record's bytes.
                    cities::CityRecord a{}, b{};
                    std::copy(v.before().begin(), v.before().end(), a.begin());
                    std::copy(v.after().begin(), v.after().end(), b.begin());
                    describeRows<cities::CityRow, cities::CityCodec>(v, 0, rows, a, a, b, b,
                                                                     cities::CityContext{.number = v.index},
                                                                     records::NamesNow{file, names}, p, w);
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
