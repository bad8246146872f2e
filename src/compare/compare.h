#pragma once
// Two sources of the same records side by side: every record of a kind, field
// by field, in the words people read (the history's words). A source is read,
// never written or recorded. Built on the kinds' tables, so every kind and
// every key compares alike.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "kinds/kind_registry.h"
#include "tables/record_table.h"

namespace ternolk::compare {

using tables::KindModule;

// One field whose shown value differs. `before` is the other side, `after`
// this side; both as the table's cells (what `show` gives, as text).
struct FieldDiff {
  int column = 0;
  std::string key;    // "war"
  std::string label;  // "무력"
  std::string before, after;
  std::string beforeShown, afterShown;  // as a person reads them ("12 · 유비")
  bool wordsOnly = false;               // the words of another field ("kind_name"): not said apart
};

enum class Presence { Both, OnlyHere, OnlyThere };

struct RecordDiff {
  const KindModule* kind = nullptr;
  std::int64_t key = 0;  // number or list position (this side's, else the other's)
  std::string caption;   // "장수 42 조운"
  std::string name;      // the record's name as its table gives it (empty when it has none)
  Presence presence = Presence::Both;
  std::vector<FieldDiff> fields;  // empty when on one side only
  // The change in the history's words, without the record's name ("무력 74 → 99"),
  // in the order of `show`; empty: said by `fields`.
  std::vector<std::string> lines;
  // `key` numbers the record as the history does; not so for a list position
  // over several tables (the new generals), which reads as `fields`.
  bool keyIsNumber = true;
  // "장수 42 조운: 무력 74 → 99, 충성 80 → 100"; "신장수 601 전뢰: 이쪽에만 있음".
  std::string words() const;
};

// Every record of `here` and `there` (tables of the same kind) that differs,
// in list order; inside a record its fields in the order of `show`. Records
// are matched by their key, or where the table says which record a row reads
// (the `table` and `record` keys of the new generals) by that.
std::vector<RecordDiff> compareTables(const KindModule& kind, const tables::RecordTable& here,
                                      const tables::RecordTable& there);

struct Source;
// Gives each record on both sides the lines the change history says for the
// same change (its kind's own describer over the records' bytes, there before,
// here after), so the two never read apart. Reads only.
void sayAsHistory(const KindModule& kind, std::vector<RecordDiff>& diffs, const Source& here, const Source& there);

// "무력 74 → 99"; skills as "특기 +신산 −용맹", tactics as "전법 돌격 1 → 3".
std::string fieldWords(const FieldDiff& field);

// A source: a game folder and the save slot its save records come from.
struct Source {
  gamefiles::GameFolder folder;
  std::optional<gamefiles::Slot> slot;
};

// Opens the kind's table on both sides and compares them. A kind that needs
// a slot is skipped (no differences) when a side has none. Either side not
// readable (see bothReadable): that error.
Result<std::vector<RecordDiff>> compareKind(const KindModule& kind, const Source& here, const Source& there);

// Every game file the kind's table reads from the source is there whole. The
// tables open without the scenario's names (numbered names) and without the
// system file (no new generals): compared, that would read as differences
// nobody made.
Status readable(const KindModule& kind, const Source& source);
// Both sides readable; the error says which side ("이쪽", or `thereSide`) and names the file.
Status bothReadable(const KindModule& kind, const Source& here, const Source& there,
                    std::string_view thereSide = "비교하는 쪽");

// The game folder as the change history kept it: the game folder's files,
// where each of `files` that has a kept original reads from that original
// instead (through the folder's own lookup; nothing is written through it).
class OriginalFolder {
public:
  // `originalOf` gives the kept copy of a file (as the folder names it),
  // nullopt when none is kept, or an error when one was kept and is lost (its
  // changes cannot be shown: the whole comparison fails with it). Fails
  // (Missing, naming the file) when none of `files` has an original.
  using OriginalOf = std::function<Result<std::optional<std::filesystem::path>>(const std::string& file)>;
  static Result<std::unique_ptr<OriginalFolder>> make(const gamefiles::GameFolder& folder,
                                                      const std::vector<std::string>& files,
                                                      const OriginalOf& originalOf);
  ~OriginalFolder();
  OriginalFolder(const OriginalFolder&) = delete;
  OriginalFolder& operator=(const OriginalFolder&) = delete;
  const gamefiles::GameFolder& folder() const { return folder_; }
  // The files that read as their originals.
  const std::vector<std::string>& replaced() const { return replaced_; }

private:
  OriginalFolder() = default;
  gamefiles::GameFolder folder_;
  std::vector<std::string> replaced_;
};

// The kept original of a file in the history of `folder`, read without
// creating a history where there is none: nullopt when none was kept, an
// error when one was kept and is no longer there whole.
Result<std::optional<std::filesystem::path>> keptOriginal(const gamefiles::GameFolder& folder, const std::string& file);

// Two game file names alike but for letter case.
bool sameFileName(std::string_view a, std::string_view b);

}  // namespace ternolk::compare
