#include "generals/general_store.h"

#include <algorithm>

#include "gamefiles/save_header_offset.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "gamefiles/save_header.h"
#include "generals/general_kind.h"
#include "records/presenter.h"

namespace ternolk::generals {

namespace save = gamefiles::save;

Result<GeneralAreas> readGeneral(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int n) {
  // Checked before the offsets are computed, since a number outside the table would point at
  // unrelated bytes of the file.
  if (n < 0 || n >= kGeneralCount)
    return rangeError("장수 번호는 0~" + std::to_string(kGeneralCount - 1) + "입니다: " + std::to_string(n));
  const std::string file = slot.fileName();
  GeneralAreas a;
  a.number = n;
  auto rec = folder.read(file, save::generalOffset(n), kRecordSize);
  if (!rec) return rec.error();
  std::copy(rec->begin(), rec->end(), a.record.begin());
  auto loc = folder.read(file, save::locationOffset(n), kLocationSize);
  if (!loc) return loc.error();
  std::copy(loc->begin(), loc->end(), a.location.begin());
  // Blocks are counted from the first new general, so general 603 uses block 3. Lower numbers
  // leave a.block empty, which checkGeneral and encodeGeneral take as having no birth year or
  // face.
  if (n >= kFirstNewGeneral) {
    auto blk = folder.read(file, save::newGeneralBlockOffset(n - kFirstNewGeneral), kBlockSize);
    if (!blk) return blk.error();
    NewGeneralBlock b{};
    std::copy(blk->begin(), blk->end(), b.begin());
    a.block = b;
  }
  return a;
}

// Collects the owners in the table, without repeats and in order of first appearance. Owners 2, 2,
// none, 5 give 2, 5, none: the empty entries are skipped in the loop and kNoForce is added once at
// the end.
Result<std::vector<int>> readForceList(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  constexpr int kEntries = 60;
  auto table = folder.read(slot.fileName(), save::kOwnerTable, save::kOwnerEntrySize * kEntries);
  if (!table) return table.error();
  std::vector<int> forces;
  for (int k = 0; k < kEntries; ++k) {
    const int f = (*table)[save::kOwnerEntrySize * k + save::kOwnerEntryForce];
    if (f != kNoForce && std::find(forces.begin(), forces.end(), f) == forces.end()) forces.push_back(f);
  }
  forces.push_back(kNoForce);
  return forces;
}

Result<int> readCurrentYear(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  auto header = folder.read(slot.fileName(), save::kHeader, save::kHeaderSize);
  if (!header) return header.error();
  return gamefiles::decodeSaveHeader(*header).year;
}

// Slot 2 and general 15 give "2번 세이브 · 장수 15", followed by a space and the name unless the name is
// empty.
std::string generalSaveDescription(gamefiles::Slot slot, int n, std::string_view name) {
  std::string out = std::to_string(slot.number()) + "번 세이브 · 장수 " + std::to_string(n);
  if (!name.empty()) out += " " + std::string(name);
  return out;
}

std::string fieldText(const GeneralAreas& a, int curYear, GeneralRow row) {
  const GeneralValues v = decodeGeneral(a, curYear);
  const GeneralCodec& codec = codecOf(row);
  const GeneralContext ctx{.curYear = curYear, .number = a.number};
  return codec.said ? codec.said(a, v, ctx, row) : codec.format(a, v, ctx, row);
}

namespace {

// The three areas of every general, read in one read each.
struct SlotAreas {
  Bytes records, locations, blocks;
};

Result<SlotAreas> readAreas(const gamefiles::GameFolder& folder, const std::string& file) {
  SlotAreas a;
  auto r = folder.read(file, save::generalOffset(0), save::kGeneralSize * kGeneralCount);
  if (!r) return r.error();
  auto l = folder.read(file, save::locationOffset(0), save::kLocationSize * kGeneralCount);
  if (!l) return l.error();
  auto b = folder.read(file, save::newGeneralBlockOffset(0), save::kNewGeneralBlockSize * save::kNewGeneralBlockCount);
  if (!b) return b.error();
  a.records = std::move(*r);
  a.locations = std::move(*l);
  a.blocks = std::move(*b);
  return a;
}

GeneralAreas areasOf(const SlotAreas& s, int n) {
  GeneralAreas a;
  a.number = n;
  std::copy_n(s.records.begin() + save::kGeneralSize * n, kRecordSize, a.record.begin());
  std::copy_n(s.locations.begin() + save::kLocationSize * n, kLocationSize, a.location.begin());
  if (n >= kFirstNewGeneral) {
    NewGeneralBlock b{};
    std::copy_n(s.blocks.begin() + save::kNewGeneralBlockSize * (n - kFirstNewGeneral), kBlockSize, b.begin());
    a.block = b;
  }
  return a;
}

}  // namespace

Result<std::vector<GeneralAreas>> readGenerals(const gamefiles::GameFolder& folder, gamefiles::Slot slot,
                                               std::span<const int> numbers) {
  for (int n : numbers)
    if (n < 0 || n >= kGeneralCount)
      return rangeError("장수 번호는 0~" + std::to_string(kGeneralCount - 1) + "입니다: " + std::to_string(n));
  auto all = readAreas(folder, slot.fileName());
  if (!all) return all.error();
  std::vector<GeneralAreas> out;
  out.reserve(numbers.size());
  for (int n : numbers) out.push_back(areasOf(*all, n));
  return out;
}

Result<std::vector<GeneralAreas>> GeneralStore::save(std::span<const GeneralEdit> edits,
                                                     std::string_view description) const {
  const std::string file = slot_.fileName();
  gamefiles::testPatchAt("store");
  // What the file holds now and what is written over it are one step: no
  // other writer falls in between.
  gamefiles::WriteLock lock(folder_);
  if (!lock.status()) return lock.status().error();
  auto now = readAreas(folder_, file);
  if (!now) return now.error();

  std::vector<gamefiles::Area> writes;
  std::vector<Bytes> expected;
  std::vector<GeneralAreas> written;
  editing::FieldConflicts conflicts;
  // The edits laid over `held`, the conflicts noted on the way.
  auto lay = [&](const SlotAreas& held) -> Status {
    writes.clear();
    expected.clear();
    written.clear();
    conflicts.clear();
    for (const GeneralEdit& edit : edits) {
      const int n = edit.read.number;
      if (n < 0 || n >= kGeneralCount)
        return rangeError("장수 번호는 0~" + std::to_string(kGeneralCount - 1) + "입니다: " + std::to_string(n));
      const GeneralAreas current = areasOf(held, n);
      auto e = encodeGeneral(edit.values, current, curYear_, edit.fields);
      if (!e) return Error{e.error().kind, std::to_string(n) + "번 장수: " + e.error().message};
      const std::string record = std::string(generalKind().word) + " " + std::to_string(n);
      for (GeneralRow field : allGeneralRows()) {
        if (!edit.fields[bit(field)] || !codecOf(field).write) continue;
        const std::string before = fieldText(edit.read, curYear_, field), onDisk = fieldText(current, curYear_, field),
                          typed = fieldText(*e, curYear_, field);
        if (editing::isConflict(before, onDisk, typed))
          conflicts.push_back({record, std::string(keyRow(field).label), onDisk, typed});
      }
      editing::addArea(writes, expected, save::generalOffset(n), current.record, e->record);
      editing::addArea(writes, expected, save::locationOffset(n), current.location, e->location);
      if (e->block && current.block)
        editing::addArea(writes, expected, save::newGeneralBlockOffset(n - kFirstNewGeneral), *current.block,
                         *e->block);
      written.push_back(*e);
    }
    return Status::success();
  };
  if (auto st = lay(*now); !st) return st.error();
  if (!conflicts.empty() && !editing::overwriteAllowed(folder_)) return editing::changedFields(file, conflicts);
  // Another program wrote in between this read and the write: the fields of
  // the edits it changed, said as a conflict at the read is said.
  auto again = [&] {
    auto held = readAreas(folder_, file);
    return held && lay(*held) ? conflicts : editing::FieldConflicts{};
  };
  if (auto st = editing::writeAreas(folder_, file, writes, expected, description, again); !st) return st.error();
  return written;
}

Result<GeneralAreas> GeneralStore::save(const GeneralEdit& edit, std::string_view description) const {
  auto written = save(std::span<const GeneralEdit>(&edit, 1), description);
  if (!written) return written.error();
  return written->front();
}

}  // namespace ternolk::generals
