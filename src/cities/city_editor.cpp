#include "cities/city_editor.h"

#include <algorithm>
#include <set>

#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"

namespace ternolk::cities {

namespace save = gamefiles::save;

CityEditor::CityEditor(gamefiles::GameFolder folder, gamefiles::Slot slot)
    : folder_(std::move(folder)), slot_(slot), file_(slot.fileName()) {}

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
  for (CityRow f : kCityPlainRows) text_[f.index] = shownText(record_, f);
  shownAtLoad_.remember(text_);
  return Status::success();
}

const std::string& CityEditor::setText(CityRow f, std::string_view text) {
  text_[f.index] = records::applyTypingRule(fieldSpec(f), text);
  return text_[f.index];
}

Status CityEditor::SaveDosiRTN(int n) {
  if (city_ == 0 || n != city_)
    return Error{ErrorKind::Other, "저장할 도시의 자료를 읽지 않았습니다: " + std::to_string(n) + "번 도시"};
  if (!supportLoaded_) return Error{ErrorKind::Other, "민심 자료를 읽지 않아 저장할 수 없습니다: " + file_};

  CityEdit edit{n, record_, record_, {}};
  std::string problems;
  const auto changed = shownAtLoad_.changedFields(text_);
  for (CityRow f : kCityPlainRows) {
    if (!changed[f.index]) continue;
    auto v = encodeFieldText(f, text_[f.index]);
    if (!v) {
      if (!problems.empty()) problems += '\n';
      problems += v.error().message;
      continue;
    }
    putStoredValue(edit.edited, f, *v);
    edit.fields.push_back(&fieldSpec(f));
  }
  if (!problems.empty()) return rangeError(problems);

  std::string description = std::to_string(slot_.number()) + "번 세이브 · 도시 " + std::to_string(n);
  std::optional<SupportEdit> support;
  // The support button changes every city's support; the entry says so, not only the city on show.
  if (working_ != stored_) {
    description += supportAtMaximum_ ? " · 모든 도시 민심 최대" : " · 모든 도시 민심 되돌림";
    support = SupportEdit{stored_, working_};
  }
  auto written = CityStore(folder_, slot_).save(std::span<const CityEdit>(&edit, 1), support, description);
  if (!written) return written.error();
  stored_ = working_;

  // What the file holds now is on show: the saved fields and whatever another
  // program changed in the others.
  record_ = written->front();
  for (CityRow f : kCityPlainRows) text_[f.index] = shownText(record_, f);
  shownAtLoad_.remember(text_);
  clearChanged();
  return Status::success();
}

Status CityEditor::saveShown() { return SaveDosiRTN(city_); }

bool CityEditor::keyPressed(CityRow, editing::Key key) { return keyTyped(key); }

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
