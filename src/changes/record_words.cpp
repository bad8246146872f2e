#include "changes/record_words.h"

#include "changes/describers.h"

#include <algorithm>
#include <cctype>

#include "gamefiles/durable_file.h"
#include "gamefiles/game_terms.h"

namespace ternolk::changes {

// The area must overlap the record, since the unsigned subtractions below would otherwise wrap;
// describeRecords sees to that. For a 20-byte record at 100 and an area covering 110 to 130, begin
// is 110 and end 120, so bytes 10 to 19 count as seen.
RecordView::RecordView(const history::AreaChange& c, std::uint64_t at, std::size_t size)
    : at_(at), before_(size, 0), after_(size, 0) {
  const std::uint64_t begin = std::max(at, c.offset), end = std::min(at + size, c.end());
  seenBegin_ = begin - at;
  seenEnd_ = end - at;
  for (std::uint64_t p = begin; p < end; ++p) {
    before_[p - at] = c.before[p - c.offset];
    after_[p - at] = c.after[p - c.offset];
  }
}

bool RecordView::has(std::size_t offset, std::size_t width) const {
  return offset >= seenBegin_ && offset + width <= seenEnd_;
}

// Unseen bytes are zero in both copies, so they do not count as a change, and a range running past
// the record is cut at its end.
bool RecordView::changed(std::size_t offset, std::size_t width) const {
  for (std::size_t i = offset; i < offset + width && i < before_.size(); ++i)
    if (before_[i] != after_[i]) return true;
  return false;
}

void describeRecords(
    const std::vector<history::AreaChange>& areas, const RecordTable& table, const RecordName& name,
    const std::function<void(std::string_view file, const RecordView& r, const std::string& prefix)>& describe) {
  const std::uint64_t end = table.base + table.size * static_cast<std::uint64_t>(table.count);
  for (const auto& c : areas) {
    if (!table.inFile(c.file)) continue;
    if (c.end() <= table.base || c.offset >= end || c.after.size() != c.before.size()) continue;
    const auto lo = (std::max(c.offset, table.base) - table.base) / table.size;
    const auto hi = (std::min(c.end(), end) - 1 - table.base) / table.size;
    for (auto i = lo; i <= hi; ++i) {
      RecordView r(c, table.base + i * table.size, table.size);
      r.index = table.first + static_cast<int>(i);
      if (!r.changed(0, table.size)) continue;
      std::string prefix = std::string(table.word) + " " + std::to_string(r.index);
      if (name)
        if (const std::string n = name(c.file, r); !n.empty()) prefix += " " + n;
      describe(c.file, r, prefix + " · ");
    }
  }
}

namespace {
// A declaration of plain rows alone has no codecs: each row reads as its field.
struct PlainRowTag;
using PlainRow = records::RowId<PlainRowTag>;
using NoCodec = records::RowCodec<int, int, int, PlainRow>;
}  // namespace

void describePlainRows(const RecordView& r, const records::KindDeclaration& kind, const std::string& prefix,
                       history::ChangeWords& w) {
  std::vector<DeclaredRow<NoCodec, PlainRow>> rows;
  for (const auto& row : kind.rows) rows.push_back({&row, nullptr, {}});
  describeRows<PlainRow, NoCodec>(r, 0, rows, 0, 0, 0, 0, 0, {}, prefix, w);
}

void sayRows(const std::vector<RowSaid>& rows, const std::string& prefix, history::ChangeWords& w) {
  const auto overlaps = [](const RowSaid& x, const RowSaid& y) {
    return x.offset < y.offset + y.width && y.offset < x.offset + x.width;
  };
  const auto holds = [](const RowSaid& x, const RowSaid& y) {
    return x.offset <= y.offset && y.offset + y.width <= x.offset + x.width;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowSaid& r = rows[i];
    for (const auto& l : r.lines) w.line(prefix + l);
    if (!r.changed || !r.lines.empty()) continue;
    bool quiet = false;
    for (std::size_t j = 0; j < rows.size() && !quiet; ++j)
      if (j != i) quiet = (overlaps(r, rows[j]) && !rows[j].lines.empty()) || (j < i && holds(rows[j], r));
    if (!quiet) w.line(prefix + std::string(r.label) + " 바이트 바뀜");
  }
}

std::string arrow(const std::string& label, const std::string& a, const std::string& b) {
  return label + " " + a + " → " + b;
}

void describeDeclared(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                      const records::KindDeclaration& kind) {
  const auto inFile = [file = kind.file](std::string_view f) { return sameName(f, file); };
  describeRecords(
      areas, {kind.word, inFile, kind.base, kind.recordSize, kind.recordCount}, nullptr,
      [&](std::string_view, const RecordView& v, const std::string& p) { describePlainRows(v, kind, p, w); });
}

bool sameName(std::string_view a, std::string_view b) { return gamefiles::sameFileName(a, b); }

bool isSaveFile(std::string_view file) {
  if (file.size() != 10) return false;
  for (int d = 0; d <= 8; ++d)
    if (sameName(file, "svd_0" + std::to_string(d) + ".sav")) return true;
  return false;
}

}  // namespace ternolk::changes
