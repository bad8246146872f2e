#pragma once
// A record kind declared once, as data: where its records lie, what a record
// is called ("장수"), and a row per key with its Korean label, its range or the
// words it takes, the bytes it owns and what its value refers to. The command
// line's keys and help, the table's columns, CSV, the history's words and the
// roster's choices all read this declaration, so a key means the same
// everywhere and a new field is one row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/result.h"
#include "records/field_table.h"

namespace ternolk::records {

// The editor windows a record may open in; a window asks for one by this,
// never by another window's name.
enum class Editor { None, General, City, NewGeneral, Item, ItemDefinition };

// What a key's value stands for; the presenter turns it into words.
enum class Refers {
  Nothing,  // a number or a text that reads as it is
  Force,    // a force number ("12 · 유비"; empty or 68: "없음")
  Owner,    // an owner-table entry, read as its force ("3 · 유비"; 68: "없음")
  City,     // a city number 1..50 ("19 · 낙양")
  General,  // a general number ("42 · 조운"; -1: "상인")
  Named,    // a stored text with a word of its own (KeyRow::words)
};

// A stored cell text and the word a person reads for it.
struct NamedValue {
  std::string_view stored;
  std::string_view word;
};

struct KeyRow {
  std::string_view key{};    // command-line key and CSV header: "war"
  std::string_view label{};  // Korean label: "무력"
  // A plain number of the record (offset, width, range); null for a value the
  // kind codes itself (skills, status, a name).
  const FieldSpec* plain = nullptr;
  // Set with `plain`. Counting the plain rows at compile time reads this flag:
  // under UBSan's null check a pointer's test against null is no constant.
  bool isPlain = false;
  // For coded rows: what the value takes, for help texts. Plain rows give their range.
  std::string_view help{};
  // The same built from the kind's word lists (office names, skill names), where `help` is empty.
  std::string (*helpText)() = nullptr;
  bool readOnly = false;
  bool number = false;  // cells are whole numbers (or empty)
  Refers refers = Refers::Nothing;
  std::span<const NamedValue> words{};  // Refers::Named
  bool noneAllowed = false;             // a chooser offers "없음" (an empty cell or its none value)
  // A read-only row that is another row's value in words ("kind_name" for
  // "kind"): comparisons show that row by these words and not this one apart.
  std::string_view wordsOf{};
  // The bytes of the record the row owns; width 0 when it owns none there (a
  // value read from another area, or derived).
  std::size_t offset = 0;
  std::size_t width = 0;
};

// A plain row of a field-table entry: its key, label, range and bytes.
constexpr KeyRow plainRow(const FieldSpec& f) {
  KeyRow r{};
  r.key = f.key;
  r.label = f.label;
  r.plain = &f;
  r.isPlain = true;
  r.number = true;
  r.offset = f.offset;
  r.width = static_cast<std::size_t>(f.width);
  return r;
}

// References as the game folder holds them when the history is read: a
// force with its ruler, a save's general by name, a city by name. The
// history's words read them through this, so a kind's words need no history.
class FolderReferences {
public:
  // "12 · 유비" for force 12 of the save `file` whose ruler is 유비; "12" when
  // the ruler is not known; "없음" for no force.
  virtual std::string forceText(std::string_view file, int force) = 0;
  // The shown name of general `n` of the save `file`; empty when not known.
  virtual std::string generalName(std::string_view file, int n) = 0;
  // The name of city n (1..50); empty when not known.
  virtual std::string cityName(int n) = 0;
  // Owner entry `owner` of the save `file` as people know it, by the ruler of
  // its force ("4 · 유비"); "없음" for no owner; the number alone when the
  // ruler is not known.
  virtual std::string ownerText(std::string_view file, int owner) = 0;

protected:
  ~FolderReferences() = default;
};

// What a row's history words read references against: the file the entry
// changed and, when the folder is at hand, the folder as it is now.
struct NamesNow {
  std::string_view file{};
  FolderReferences* folder = nullptr;
};

// Bytes of one of a kind's stored areas (0: the record; a kind numbers its
// other areas, a general's location entry say); width 0: none.
struct AreaBytes {
  int area = 0;
  std::size_t offset = 0;
  std::size_t width = 0;
};

// A field of a kind named by its row: the row's index in the kind's
// declaration, typed by the kind (`Tag`) so that one kind's rows never name
// another's fields.
template <class Tag>
struct RowId {
  std::size_t index = 0;
  friend constexpr bool operator==(RowId, RowId) = default;
};

// How a row's field is read from a record's stored areas (`Stored`) into the
// kind's values (`Values`) and written back, read from a text of `set` (or a
// cell typed in 일람) and shown as the cell `show` gives, with what the kind's
// texts are read against (`Context`: a slot's year and forces, a record's
// name). `self` is the row the codec serves, so one codec serves every plain
// row. A row without `write` writes nothing; one without `parse` is not set.
template <class Values, class Stored, class Context, class Id>
struct RowCodec {
  // The field's value as stored (nothing capped).
  void (*read)(const Stored& stored, Values& v, const Context& ctx, Id self) = nullptr;
  // Whether the value may be saved; the fault names the field and its range.
  Status (*check)(const Values& v, const Stored& stored, const Context& ctx, Id self) = nullptr;
  // The value laid into `out`; `stored` is what `out` was copied from.
  void (*write)(const Values& v, const Stored& stored, Stored& out, const Context& ctx, Id self) = nullptr;
  // A text into the values; the refusal names the field.
  Status (*parse)(Values& v, std::string_view text, const Context& ctx, Id self) = nullptr;
  // The cell `show` gives.
  std::string (*format)(const Stored& stored, const Values& v, const Context& ctx, Id self) = nullptr;
  // The words a question about a conflicting change names the value by,
  // where they differ from the cell (a force "없음", an office "------").
  std::string (*said)(const Stored& stored, const Values& v, const Context& ctx, Id self) = nullptr;
  // A plain row's number in the values, where the kind's editor and history
  // reach the values by row.
  int* (*number)(Values& v, Id self) = nullptr;
  // Whether a record holds the field at all (a new general's birth year);
  // null: every record does.
  bool (*holds)(const Context& ctx) = nullptr;
  // Read against the values the other keys give (a status against the force
  // group the general ends up in), so parsed after them, in row order.
  bool afterOthers = false;
  // The value in the history's words ("190년", "3 · 유비"), where they differ
  // from the cell; a change reads "label before → after".
  std::string (*words)(const Stored& stored, const Values& v, const Context& ctx, Id self,
                       const NamesNow& names) = nullptr;
  // A change that reads otherwise, as whole lines without the record's name
  // ("특기 +신산 −용맹", a line per tactic); none when the value reads the same.
  std::vector<std::string> (*changeWords)(const Values& before, const Values& after, Id self) = nullptr;
  // For the history: where the row's bytes lie in one of the kind's stored
  // areas (width 0: none there); null: the row's offset and width, in the
  // record. And bytes its words also read (the force a status is read
  // against), which an entry must hold with the row's own.
  AreaBytes (*where)(int area, Id self) = nullptr;
  AreaBytes alsoReads{};
};

// A row with its codec: how the kind's values read, write, parse and format
// the row's field. `Codec` is the kind's own codec type, over its own values.
template <class Codec>
struct CodedRow {
  KeyRow row;
  const Codec* codec = nullptr;
};

// The rows of coded rows, in their order: what the declaration lists.
template <class Codec, std::size_t N>
constexpr std::array<KeyRow, N> keyRowsOf(const std::array<CodedRow<Codec>, N>& coded) {
  std::array<KeyRow, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = coded[i].row;
  return out;
}

// How many of the coded rows are plain numbers of the record.
template <class Codec, std::size_t N>
constexpr std::size_t plainRowCount(const std::array<CodedRow<Codec>, N>& coded) {
  std::size_t n = 0;
  for (const auto& r : coded) n += r.row.isPlain ? 1 : 0;
  return n;
}

// The rows that are plain numbers of the record, in order:
// plainRowsOf<Id, plainRowCount(rows)>(rows).
template <class Id, std::size_t M, class Codec, std::size_t N>
constexpr std::array<Id, M> plainRowsOf(const std::array<CodedRow<Codec>, N>& coded) {
  std::array<Id, M> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < N; ++i)
    if (coded[i].row.isPlain) out[n++] = Id{i};
  return out;
}

// The row of `key` among coded rows, found while compiling: a key no row has
// does not compile.
template <class Id, class Codec, std::size_t N>
consteval Id rowNamed(const std::array<CodedRow<Codec>, N>& coded, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (coded[i].row.key == key) return Id{i};
  throw "no row has this key";
}

struct KindDeclaration {
  std::string_view command{};  // command-line group: "general"
  std::string_view word{};     // what a record is called: "장수"
  std::string_view file{};     // the file its records live in, as a person reads it
  std::uint64_t base = 0;      // first record's offset in that file
  std::size_t recordSize = 0;
  int recordCount = 0;
  std::span<const KeyRow> rows{};  // in the order of `show`; the key column first

  // The row of a key or a Korean label; null when none.
  const KeyRow* row(std::string_view keyOrLabel) const;
  // The Korean label of a key, as every surface and the history's words say it.
  std::string label(std::string_view key) const;
  // The row `set` takes for a key (keys only, not labels); null for an
  // unknown or read-only key.
  const KeyRow* settable(std::string_view key) const;
  // Lines "war (무력) 0~100", one per row that `set` takes, for help texts.
  std::string keyHelp() const;
  // "장수 42 조운": the record word, the record's key and, when known, its name.
  std::string recordCaption(std::int64_t key, std::string_view name = {}) const;
};

}  // namespace ternolk::records
