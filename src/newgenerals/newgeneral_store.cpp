/*
 * Builds the editor's combined list of generals and reads or writes one record at a time in the
 * two game files. Scenario entries and separators go into the list first, so the system entries
 * start at position 600. Each system entry carries its own record number, and the read and write
 * functions take that number, not the list position. They check it before computing a byte offset,
 * then leave the file access to GameFolder and hand its errors back.
 */
#include "newgenerals/newgeneral_store.h"

#include <algorithm>

#include "gamefiles/name_lists.h"
#include "gamefiles/save_map.h"

namespace ternolk::newgenerals {

namespace sc = gamefiles::scenario;
namespace sy = gamefiles::sysfile;

// Each view is four bytes long although the parts start five bytes apart (0, 5, 10), so the fifth
// byte of a part never reaches the shown name.
std::string shownSystemName(const SystemRecord& r) {
  const ByteSpan b(r);
  return gamefiles::shownName(b.subspan(kSystemNameOffsets[0], 4), b.subspan(kSystemNameOffsets[1], 4),
                              b.subspan(kSystemNameOffsets[2], 4));
}

std::vector<ListEntry> SinJangsuListRtn(const gamefiles::GameFolder& folder, const std::vector<std::string>& names) {
  std::vector<ListEntry> list;
  list.reserve(kFirstSystemPosition + sy::kRecordCount);
  for (int n = 0; n < kScenarioCount; ++n)
    list.push_back({n, Table::Scenario, n, n < static_cast<int>(names.size()) ? names[n] : std::string()});
  // These fill 598 and 599, which brings the list to exactly 600 entries; the system positions
  // below are taken from the list's size and rely on it.
  for (int p = kScenarioCount; p < kFirstSystemPosition; ++p) list.push_back({p, std::nullopt, -1, gamefiles::kSeparatorName});

  const auto size = folder.size(sy::kFile);
  // A file that ends at or before the start of the records leaves here, so the unsigned
  // subtraction below cannot wrap round to a huge count.
  if (!size || *size <= sy::kRecords) return list;
  // The division drops a partly stored last record, and the minimum keeps a longer file from
  // giving more than kRecordCount.
  const auto whole = std::min<std::uint64_t>(sy::kRecordCount, (*size - sy::kRecords) / sy::kRecordSize);
  if (whole == 0) return list;
  auto table = folder.read(sy::kFile, sy::kRecords, static_cast<std::size_t>(whole * sy::kRecordSize));
  if (!table) return list;
  for (int r = 0; r < static_cast<int>(whole); ++r) {
    SystemRecord rec;
    std::copy_n(table->begin() + static_cast<std::ptrdiff_t>(r * sy::kRecordSize), kSystemRecordSize, rec.begin());
    std::string name = shownSystemName(rec);
    // Skipping makes position and record number drift apart: with records 0 and 2 named and 1
    // empty, position 600 holds record 0 and position 601 holds record 2.
    if (name.empty()) continue;
    list.push_back({static_cast<int>(list.size()), Table::System, r, std::move(name)});
  }
  return list;
}

namespace {
std::uint64_t systemOffset(int r) { return sy::kRecords + sy::kRecordSize * static_cast<std::uint64_t>(r); }

// N sets both the number of bytes asked for and the size of the array, so the two cannot differ
// for either record type.
template <std::size_t N>
Result<std::array<std::uint8_t, N>> readRecord(const gamefiles::GameFolder& folder, const char* file,
                                               std::uint64_t offset) {
  auto bytes = folder.read(file, offset, N);
  if (!bytes) return bytes.error();
  std::array<std::uint8_t, N> r;
  std::copy_n(bytes->begin(), N, r.begin());
  return r;
}

Error noSuchRecord(const std::string& what, int n, int last) {
  return Error{ErrorKind::Range, what + " 번호는 0부터 " + std::to_string(last) + "까지입니다: " + std::to_string(n)};
}
}  // namespace

Result<SystemRecord> readSystemRecord(const gamefiles::GameFolder& folder, int r) {
  if (r < 0 || r >= static_cast<int>(sy::kRecordCount)) return noSuchRecord("신장수 레코드", r, sy::kRecordCount - 1);
  return readRecord<kSystemRecordSize>(folder, sy::kFile, systemOffset(r));
}

Result<ScenarioRecord> readScenarioRecord(const gamefiles::GameFolder& folder, int n) {
  if (n < 0 || n >= kScenarioCount) return noSuchRecord("시나리오 장수", n, kScenarioCount - 1);
  return readRecord<kScenarioRecordSize>(folder, sc::kFile, sc::generalOffset(n));
}

Status writeSystemRecord(const gamefiles::GameFolder& folder, int r, const SystemRecord& bytes,
                         std::string_view description) {
  // The check must come before systemOffset, whose cast to unsigned would turn a negative number
  // into an enormous offset.
  if (r < 0 || r >= static_cast<int>(sy::kRecordCount)) return noSuchRecord("신장수 레코드", r, sy::kRecordCount - 1);
  return folder.write(sy::kFile, systemOffset(r), bytes, description);
}

Status writeScenarioRecord(const gamefiles::GameFolder& folder, int n, const ScenarioRecord& bytes,
                           std::string_view description) {
  if (n < 0 || n >= kScenarioCount) return noSuchRecord("시나리오 장수", n, kScenarioCount - 1);
  return folder.write(sc::kFile, sc::generalOffset(n), bytes, description);
}

// A name of spaces alone counts as empty, so the text then ends with the record number and has no
// trailing space.
std::string saveDescription(Table table, int record, const std::string& name) {
  std::string text = table == Table::System ? "신장수 " : "시나리오 장수 ";
  text += std::to_string(record);
  const std::string trimmed = records::trimSpaces(name);
  if (!trimmed.empty()) text += " " + trimmed;
  return text;
}

}  // namespace ternolk::newgenerals
