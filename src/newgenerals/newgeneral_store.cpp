#include "newgenerals/newgeneral_store.h"

#include <algorithm>
#include <tuple>

#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_kind.h"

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
  for (int p = kScenarioCount; p < kFirstSystemPosition; ++p)
    list.push_back({p, std::nullopt, -1, gamefiles::kSeparatorName});

  const auto size = folder.size(sy::kFile);
  if (!size || *size <= sy::kRecords) return list;
  const auto whole = std::min<std::uint64_t>(sy::kRecordCount, (*size - sy::kRecords) / sy::kRecordSize);
  if (whole == 0) return list;
  auto table = folder.read(sy::kFile, sy::kRecords, static_cast<std::size_t>(whole * sy::kRecordSize));
  if (!table) return list;
  for (int r = 0; r < static_cast<int>(whole); ++r) {
    SystemRecord rec;
    std::copy_n(table->begin() + static_cast<std::ptrdiff_t>(r * sy::kRecordSize), kSystemRecordSize, rec.begin());
    std::string name = shownSystemName(rec);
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

namespace {

// A changed field's value as its row says it, for a conflict.
std::string fieldText(const NewGeneralValues& v, NewGeneralRow row) {
  const NewGeneralCodec& codec = codecOf(row);
  return codec.said ? codec.said(v, v, {}, row) : codec.format(v, v, {}, row);
}

// The records of `edits` read now, the edits laid over them, and the conflicts.
template <class Record, class Edit, class Decode, class Encode>
Result<std::vector<Record>> saveRecords(const gamefiles::GameFolder& folder, const char* file,
                                        std::span<const Edit> edits, std::string_view description,
                                        std::string_view word, std::uint64_t (*offsetOf)(const Edit&),
                                        int (*numberOf)(const Edit&), Decode decode, Encode encode) {
  gamefiles::testPatchAt("store");
  // What the file holds now and what is written over it are one step.
  gamefiles::WriteLock lock(folder);
  if (!lock.status()) return lock.status().error();
  std::vector<gamefiles::Area> writes;
  std::vector<Bytes> expected;
  std::vector<Record> written;
  editing::FieldConflicts conflicts;
  // The edits laid over the records as the file holds them now, the conflicts noted on the way.
  auto lay = [&]() -> Status {
    writes.clear();
    expected.clear();
    written.clear();
    conflicts.clear();
    for (const Edit& e : edits) {
      auto now = readRecord<std::tuple_size_v<Record>>(folder, file, offsetOf(e));
      if (!now) return now.error();
      auto laid = encode(e.values, *now, e.fields);
      if (!laid) return laid.error();
      const NewGeneralValues before = decode(e.read), onDisk = decode(*now), typed = decode(*laid);
      for (NewGeneralRow f : allNewGeneralRows()) {
        if (!e.fields[bit(f)] || !codecOf(f).parse) continue;
        if (editing::isConflict(fieldText(before, f), fieldText(onDisk, f), fieldText(typed, f)))
          conflicts.push_back({std::string(word) + " " + std::to_string(numberOf(e)), std::string(keyRow(f).label),
                               fieldText(onDisk, f), fieldText(typed, f)});
      }
      editing::addArea(writes, expected, offsetOf(e), *now, *laid);
      written.push_back(*laid);
    }
    return Status::success();
  };
  if (auto st = lay(); !st) return st.error();
  if (!conflicts.empty() && !editing::overwriteAllowed(folder)) return editing::changedFields(file, conflicts);
  if (auto st = editing::writeAreas(folder, file, writes, expected, description,
                                    [&] { return lay() ? conflicts : editing::FieldConflicts{}; });
      !st)
    return st.error();
  return written;
}

std::uint64_t systemEditOffset(const SystemEdit& e) { return systemOffset(e.record); }
int systemEditNumber(const SystemEdit& e) { return e.record; }
std::uint64_t scenarioEditOffset(const ScenarioEdit& e) { return sc::generalOffset(e.general); }
int scenarioEditNumber(const ScenarioEdit& e) { return e.general; }

}  // namespace

Result<std::vector<SystemRecord>> saveSystemRecords(const gamefiles::GameFolder& folder,
                                                    std::span<const SystemEdit> edits, std::string_view description) {
  for (const auto& e : edits)
    if (e.record < 0 || e.record >= static_cast<int>(sy::kRecordCount))
      return noSuchRecord("신장수 레코드", e.record, sy::kRecordCount - 1);
  return saveRecords<SystemRecord>(
      folder, sy::kFile, edits, description, "신장수", systemEditOffset, systemEditNumber,
      [](const SystemRecord& r) { return decodeSystem(r); },
      [](const NewGeneralValues& v, const SystemRecord& base, const FieldSet& f) { return encodeSystem(v, base, f); });
}

Result<std::vector<ScenarioRecord>> saveScenarioRecords(const gamefiles::GameFolder& folder,
                                                        std::span<const ScenarioEdit> edits,
                                                        std::string_view description) {
  for (const auto& e : edits)
    if (e.general < 0 || e.general >= kScenarioCount)
      return noSuchRecord("시나리오 장수", e.general, kScenarioCount - 1);
  return saveRecords<ScenarioRecord>(
      folder, sc::kFile, edits, description, "시나리오 장수", scenarioEditOffset, scenarioEditNumber,
      [](const ScenarioRecord& r) { return decodeScenario(r); },
      [](const NewGeneralValues& v, const ScenarioRecord& base, const FieldSet& f) {
        return encodeScenario(v, base, f);
      });
}

Result<SystemRecord> saveSystemRecord(const gamefiles::GameFolder& folder, const SystemEdit& edit,
                                      std::string_view description) {
  auto written = saveSystemRecords(folder, std::span<const SystemEdit>(&edit, 1), description);
  if (!written) return written.error();
  return written->front();
}

Result<ScenarioRecord> saveScenarioRecord(const gamefiles::GameFolder& folder, const ScenarioEdit& edit,
                                          std::string_view description) {
  auto written = saveScenarioRecords(folder, std::span<const ScenarioEdit>(&edit, 1), description);
  if (!written) return written.error();
  return written->front();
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
