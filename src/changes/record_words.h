#pragma once
// Helpers for describers of fixed-size records: which records of a table an
// area touches, and the one loop that says a record's rows in their codecs'
// words.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gamefiles/bytes.h"
#include "history/describe.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"

namespace ternolk::changes {

// One record of a table as an area saw it: bytes outside the area are unknown
// (zero here) and `has` says which ones were seen.
class RecordView {
public:
  RecordView(const history::AreaChange& c, std::uint64_t at, std::size_t size);

  int index = 0;
  bool has(std::size_t offset, std::size_t width) const;
  bool changed(std::size_t offset, std::size_t width) const;
  const Bytes& before() const { return before_; }
  const Bytes& after() const { return after_; }
  // Marks record bytes [offset, offset + width) as named.
  void name(history::ChangeWords& w, std::size_t offset, std::size_t width) const {
    w.named(at_ + offset, at_ + offset + width);
  }

private:
  std::uint64_t at_;
  std::uint64_t seenBegin_, seenEnd_;  // record-relative
  Bytes before_, after_;
};

// Records of one table in a file: [base, base + size × count), numbered from `first`.
struct RecordTable {
  std::string_view word;  // what a record is called in the words: "장수"
  std::function<bool(std::string_view file)> inFile;
  std::uint64_t base = 0;
  std::size_t size = 0;
  int count = 0;
  int first = 0;
};
// A record's name for its words ("조운"); empty when not known.
using RecordName = std::function<std::string(std::string_view file, const RecordView& r)>;
// Calls `describe` for every record of the table that an area changes, with
// the prefix that names it, one record or many: "장수 42 조운 · ".
void describeRecords(
    const std::vector<history::AreaChange>& areas, const RecordTable& table, const RecordName& name,
    const std::function<void(std::string_view file, const RecordView& r, const std::string& prefix)>& describe);

// "충성 74 → 99" for every changed plain row of the declaration the view holds
// whole; each row's bytes are named whether or not they changed.
void describePlainRows(const RecordView& r, const records::KindDeclaration& kind, const std::string& prefix,
                       history::ChangeWords& w);

// "무력 70 → 99".
std::string arrow(const std::string& label, const std::string& a, const std::string& b);

// What one row said of a record: the bytes it owns there, whether they
// changed, and its lines.
struct RowSaid {
  std::string_view label;
  std::size_t offset = 0, width = 0;
  bool changed = false;
  std::vector<std::string> lines;
  std::size_t row = 0;  // its place among the rows described
};
// The rows' lines in their order. A row whose bytes changed while its value
// reads the same says "label 바이트 바뀜", unless a row over the same bytes
// said a line or an earlier row holds its bytes and says it for both.
void sayRows(const std::vector<RowSaid>& rows, const std::string& prefix, history::ChangeWords& w);

// A row of a declaration with the codec that reads it and the row it is in
// the kind's own declaration; no codec for a plain row the kind has no codec
// for (a row of a declaration other than the program's own).
template <class Codec, class Id>
struct DeclaredRow {
  const records::KeyRow* row = nullptr;
  const Codec* codec = nullptr;
  Id id{};
};

// Every row of a kind's own declaration.
template <class Id, class Codec, std::size_t N>
std::vector<DeclaredRow<Codec, Id>> declaredRows(const std::array<records::CodedRow<Codec>, N>& rows) {
  std::vector<DeclaredRow<Codec, Id>> out;
  for (std::size_t i = 0; i < N; ++i) out.push_back({&rows[i].row, rows[i].codec, Id{i}});
  return out;
}

// The words of a kind's rows whose bytes lie in `area` of its stored areas,
// for one record: `sa`/`a` and `sb`/`b` are the record decoded before and
// after (the stored areas and the values). Each row the view holds whole
// names its bytes, and says "label before → after" in its codec's words
// (where it has none, the words a question says, else its cell) where they
// differ, or its codec's own lines. A plain row without a codec reads as its
// field. rowsSaid gives what each row says, for a kind whose words hold more
// than its rows (sayRows says them); describeRows says it.
template <class Id, class Codec, class Stored, class Values, class Context>
std::vector<RowSaid> rowsSaid(const RecordView& v, int area, std::span<const DeclaredRow<Codec, Id>> rows,
                              const Stored& sa, const Values& a, const Stored& sb, const Values& b, const Context& ctx,
                              const records::NamesNow& names, history::ChangeWords& w) {
  std::vector<RowSaid> said;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [row, codec, self] = rows[i];
    if (!codec && !row->plain) continue;
    const records::AreaBytes at =
        codec && codec->where ? codec->where(area, self) : records::AreaBytes{0, row->offset, row->width};
    if (at.width == 0 || at.area != area || !v.has(at.offset, at.width)) continue;
    if (codec && codec->alsoReads.width && !v.has(codec->alsoReads.offset, codec->alsoReads.width)) continue;
    if (codec && codec->holds && !codec->holds(ctx)) continue;
    v.name(w, at.offset, at.width);
    RowSaid s{row->label, at.offset, at.width, v.changed(at.offset, at.width), {}, i};
    if (codec && codec->changeWords) {
      s.lines = codec->changeWords(a, b, self);
    } else {
      std::string before, after;
      if (!codec) {
        before = std::to_string(records::readField(v.before(), *row->plain));
        after = std::to_string(records::readField(v.after(), *row->plain));
      } else if (codec->words) {
        before = codec->words(sa, a, ctx, self, names);
        after = codec->words(sb, b, ctx, self, names);
      } else if (codec->said) {
        before = codec->said(sa, a, ctx, self);
        after = codec->said(sb, b, ctx, self);
      } else {
        before = codec->format(sa, a, ctx, self);
        after = codec->format(sb, b, ctx, self);
      }
      if (before != after) s.lines.push_back(arrow(std::string(row->label), before, after));
    }
    said.push_back(std::move(s));
  }
  return said;
}

template <class Id, class Codec, class Stored, class Values, class Context>
void describeRows(const RecordView& v, int area, std::span<const DeclaredRow<Codec, Id>> rows, const Stored& sa,
                  const Values& a, const Stored& sb, const Values& b, const Context& ctx,
                  const records::NamesNow& names, const std::string& prefix, history::ChangeWords& w) {
  sayRows(rowsSaid<Id, Codec>(v, area, rows, sa, a, sb, b, ctx, names, w), prefix, w);
}

// True for svd_00.sav .. svd_08.sav in any letter case.
bool isSaveFile(std::string_view file);
bool sameName(std::string_view a, std::string_view b);

}  // namespace ternolk::changes
