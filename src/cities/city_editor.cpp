/*
 * Loads, edits and saves one city at a time, together with the support blocks. ColorLoadtRtn must
 * succeed before a save, as it fills the support copies, and DataLoadtRtn must have loaded the
 * city being saved. Typed text stays in text_ until SaveDosiRTN encodes the changed fields into a
 * copy of the record and writes it with the support blocks in one call. Loaded and saved state is
 * replaced only after the reads or the write it depends on have succeeded.
 */
#include "cities/city_editor.h"

#include <algorithm>
#include <set>

#include "gamefiles/save_map.h"

namespace ternolk::cities {

namespace save = gamefiles::save;

Result<SupportData> readSupportBlocks(const gamefiles::GameFolder& folder, std::string_view file) {
  SupportData data{};
  for (int k = 1; k <= kSupportBlockCount; ++k) {
    auto block = folder.read(file, save::supportBlockOffset(k), kSupportBlockSize);
    if (!block) return block.error();
    std::copy(block->begin(), block->end(), data.begin() + kSupportBlockSize * (k - 1));
  }
  return data;
}

void appendSupportAreas(std::vector<gamefiles::Area>& areas, const SupportData& data) {
  for (int k = 1; k <= kSupportBlockCount; ++k) {
    auto first = data.begin() + kSupportBlockSize * (k - 1);
    areas.push_back({save::supportBlockOffset(k), Bytes(first, first + kSupportBlockSize)});
  }
}

Result<CityRecord> readCityRecord(const gamefiles::GameFolder& folder, std::string_view file, int n) {
  if (n < 1 || n > kCityCount)
    return rangeError("도시 번호는 1부터 " + std::to_string(kCityCount) + "까지입니다: " + std::to_string(n));
  auto bytes = folder.read(file, save::cityOffset(n), kCityRecordSize);
  if (!bytes) return bytes.error();
  CityRecord r{};
  std::copy(bytes->begin(), bytes->end(), r.begin());
  return r;
}

CityEditor::CityEditor(gamefiles::GameFolder folder, gamefiles::Slot slot)
    : folder_(std::move(folder)), file_(slot.fileName()) {}

Status CityEditor::ColorLoadtRtn() {
  auto all = folder_.read(file_, save::cityOffset(1), kCityRecordSize * kCityCount);
  if (!all) return all.error();
  std::array<int, kCityCount> owners{}, forces{};
  for (int n = 1; n <= kCityCount; ++n) {
    // The single read above fetched the records back to back, so city n starts at kCityRecordSize
    // * (n - 1); the force needs a further read per city, through its owner.
    const int owner = (*all)[kCityRecordSize * (n - 1) + kOwnerOffset];
    // Entry 68 is read like any other; its colour is fixed to white later.
    auto entry = folder_.read(file_, save::ownerEntryOffset(owner), save::kOwnerEntrySize);
    if (!entry) return entry.error();
    owners[n - 1] = owner;
    forces[n - 1] = (*entry)[save::kOwnerEntryForce];
  }
  auto support = readSupportBlocks(folder_, file_);
  if (!support) return support.error();

  owners_ = owners;
  forces_ = forces;
  ownersLoaded_ = true;
  // The three copies have separate jobs: working_ is what a save writes, loaded_ is what the
  // support button goes back to, and stored_ tracks what the file holds.
  working_ = *support;
  loaded_ = *support;
  stored_ = *support;
  supportLoaded_ = true;
  supportAtMaximum_ = false;
  return Status::success();
}

Status CityEditor::DataLoadtRtn(int n) {
  auto r = readCityRecord(folder_, file_, n);
  if (!r) return r.error();
  record_ = *r;
  city_ = n;
  // Stored values are shown as they are; the field limits apply to what the user types.
  for (CityField f : kCityFieldList) text_[index(f)] = shownText(record_, f);
  shownAtLoad_.remember(text_);
  return Status::success();
}

const std::string& CityEditor::setText(CityField f, std::string_view text) {
  text_[index(f)] = records::applyTypingRule(fieldSpec(f), text);
  return text_[index(f)];
}

Status CityEditor::SaveDosiRTN(int n) {
  // saveShown passes city_ itself, so before any load n would equal city_ at 0; the explicit zero
  // test refuses that save.
  if (city_ == 0 || n != city_)
    return Error{ErrorKind::Other, "저장할 도시의 자료를 읽지 않았습니다: " + std::to_string(n) + "번 도시"};
  if (!supportLoaded_) return Error{ErrorKind::Other, "민심 자료를 읽지 않아 저장할 수 없습니다: " + file_};

  CityRecord updated = record_;
  std::string problems;
  const auto changed = shownAtLoad_.changedFields(text_);
  for (CityField f : kCityFieldList) {
    // An untouched field is neither encoded nor checked, so a stored value that encodeFieldText
    // might refuse does not block the save and keeps its bytes.
    if (!changed[index(f)]) continue;
    auto v = encodeFieldText(f, text_[index(f)]);
    if (!v) {
      if (!problems.empty()) problems += '\n';
      problems += v.error().message;
      continue;
    }
    putStoredValue(updated, f, *v);
  }
  // The loop gathers the messages of all bad fields, one per line, and a single bad field stops
  // the save before anything is written.
  if (!problems.empty()) return rangeError(problems);

  std::vector<gamefiles::Area> areas;
  areas.push_back({save::cityOffset(n), Bytes(updated.begin(), updated.end())});
  appendSupportAreas(areas, working_);
  // file_ is svd_0d.sav: slot number d + 1.
  std::string description = std::to_string(file_[5] - '0' + 1) + "번 세이브 · 도시 " + std::to_string(n);
  // The support button changes every city's support; the entry says so, not only the city on show.
  if (working_ != stored_) description += supportAtMaximum_ ? " · 모든 도시 민심 최대" : " · 모든 도시 민심 되돌림";
  if (auto st = folder_.write(file_, areas, description); !st) return st;
  // This stays as it was when the write fails, so a retry still mentions the support change.
  // loaded_ is left alone, so the button can bring back the earlier bytes even after the maximum
  // was saved.
  stored_ = working_;

  record_ = updated;
  shownAtLoad_.remember(text_);
  clearChanged();
  return Status::success();
}

Status CityEditor::saveShown() { return SaveDosiRTN(city_); }

bool CityEditor::keyPressed(CityField, editing::Key key) { return keyTyped(key); }

void CityEditor::toggleSupport() {
  if (supportAtMaximum_) {
    working_ = loaded_;
    supportAtMaximum_ = false;
  } else {
    setSupportMaximum();
  }
}

void CityEditor::setSupportMaximum() {
  working_.fill(255);
  supportAtMaximum_ = true;
}

}  // namespace ternolk::cities
