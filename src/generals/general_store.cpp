/*
 * Moves a general between a save slot's file and its in-memory areas, and reads the force list and
 * current year that key checking needs. A save begins with readGeneral, whose areas go back into
 * writeGeneral together with the changed values and their field set. Errors from the folder or the
 * encoder are passed on unchanged.
 */
#include "generals/general_store.h"

#include <algorithm>

#include "gamefiles/save_map.h"
#include "gamefiles/save_header.h"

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

// Whole areas are written, built on the bytes in stored. These must match the file, or changes
// made there since the read are overwritten; stored.number picks the place and must be the
// general's own.
Result<GeneralAreas> writeGeneral(const gamefiles::GameFolder& folder, gamefiles::Slot slot, const GeneralValues& values,
                                  const GeneralAreas& stored, int curYear, const FieldSet& fields,
                                  std::string_view description) {
  // A refused value returns here, before anything is written.
  auto encoded = encodeGeneral(values, stored, curYear, fields);
  if (!encoded) return encoded.error();
  const GeneralAreas& e = *encoded;
  const int n = stored.number;
  std::vector<gamefiles::Area> writes;
  writes.push_back({save::generalOffset(n), Bytes(e.record.begin(), e.record.end())});
  writes.push_back({save::locationOffset(n), Bytes(e.location.begin(), e.location.end())});
  if (e.block)
    writes.push_back({save::newGeneralBlockOffset(n - kFirstNewGeneral), Bytes(e.block->begin(), e.block->end())});
  // All areas go in a single write call, under one description.
  if (auto st = folder.write(slot.fileName(), writes, description); !st) return st.error();
  // Returns the bytes as written, which a caller can use as stored for its next save.
  return e;
}

// Slot 2 and general 15 give "2번 세이브 · 장수 15", followed by a space and the name unless the name is
// empty.
std::string generalSaveDescription(gamefiles::Slot slot, int n, std::string_view name) {
  std::string out = std::to_string(slot.number()) + "번 세이브 · 장수 " + std::to_string(n);
  if (!name.empty()) out += " " + std::string(name);
  return out;
}

}  // namespace ternolk::generals
