#pragma once
// What the stores of every kind share. A save reads the record as the file
// holds it now, lays over it only the fields the user changed, and writes it
// with the bytes it read just before (under the folder's write lock). A field
// only another program changed is kept; a field the save changes that another
// program also changed to something else is a conflict: the save asks (a
// window) or refuses (the command line), naming the field, the file's value
// and the value typed.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "records/field_table.h"

namespace ternolk::editing {

struct FieldConflict {
  std::string record;      // "장수 185": the record word and its key
  std::string label;       // "충성"
  std::string fileValue;   // as the file holds it now
  std::string typedValue;  // as the save would write it
  friend bool operator==(const FieldConflict&, const FieldConflict&) = default;
};
using FieldConflicts = std::vector<FieldConflict>;

// A field's texts as read by the editor, as on disk now, and as the save
// writes them: a conflict when the file moved away from what was read and
// does not hold what the save writes.
inline bool isConflict(std::string_view read, std::string_view now, std::string_view written) {
  return read != now && now != written;
}

// "장수 185 충성: 파일 10, 고친 값 70"
std::string conflictLine(const FieldConflict& conflict);

// The refusal of a save over conflicts (ErrorKind::Changed): which files
// another program changed, then a line per field.
Error changedFields(std::span<const std::string> files, const FieldConflicts& conflicts);
Error changedFields(std::string_view file, const FieldConflicts& conflicts);

// True when the user agreed to write over the conflicts (the folder's write
// session carries the yes; the command line never gives one).
inline bool overwriteAllowed(const gamefiles::GameFolder& folder) { return folder.session()->overwriteAllowed(); }

// The plain fields `fields` of `edited` laid over `now`, every other byte as
// `now` holds it. A field whose value in `now` differs both from `read` (the
// record the edit started from) and from `edited` is added to `conflicts`
// under `record`'s name.
void layPlainFields(ByteSpan read, ByteSpan edited, MutableByteSpan now,
                    std::span<const records::FieldSpec* const> fields, std::string_view record,
                    FieldConflicts& conflicts);

// One area written over the bytes the file held just before: the area goes
// into `writes` only when it changes something, with those bytes expected.
void addArea(std::vector<gamefiles::Area>& writes, std::vector<Bytes>& expected, std::uint64_t offset, ByteSpan now,
             ByteSpan written);

// Writes `writes` to `file` expecting the bytes in `expected` (what the store
// read under the lock); nothing when `writes` is empty.
Status writeAreas(const gamefiles::GameFolder& folder, std::string_view file,
                  const std::vector<gamefiles::Area>& writes, const std::vector<Bytes>& expected,
                  std::string_view description);

// writeAreas for a store that can lay its edits again: when another program
// wrote between the store's read and this write (ErrorKind::Changed),
// `again()` lays the edits over the file as it holds them now and gives the
// fields both changed, and the refusal names them (the record, the file's
// value and the typed one) as a conflict found at the read is named. With
// none of the save's fields among them, the refusal names the file alone.
template <class Again>
Status writeAreas(const gamefiles::GameFolder& folder, std::string_view file,
                  const std::vector<gamefiles::Area>& writes, const std::vector<Bytes>& expected,
                  std::string_view description, Again again) {
  auto st = writeAreas(folder, file, writes, expected, description);
  if (st || st.error().kind != ErrorKind::Changed) return st;
  const FieldConflicts conflicts = again();
  if (conflicts.empty()) return st;
  return changedFields(file, conflicts);
}

}  // namespace ternolk::editing
