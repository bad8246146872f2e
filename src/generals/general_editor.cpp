#include "generals/general_editor.h"

#include "generals/general_keys.h"

#include <algorithm>

#include "editing/list_search.h"
#include "generals/force_rulers.h"
#include "generals/general_store.h"

namespace ternolk::generals {

bool hasBox(GeneralRow row) { return keyRow(row).plain || row == kYearsBox || row == kBirthBox; }

records::TypingLimits boxLimits(GeneralRow box, int curYear) {
  if (box == generalRow("money")) return {plain::money.max, "9999"};  // the box's own replacement
  if (box == kBirthBox) return {kMaxBirthYear, {}};
  if (box == kYearsBox) return {curYear - 100, "0"};
  if (const auto* f = keyRow(box).plain) return {f->max, {}};
  return {};
}

long long boxNumber(std::string_view text) {
  const auto d = records::parseDecimal(text);
  if (!d) return 0;
  constexpr long long kFar = 1'000'000'000'000LL;  // far beyond every limit
  // Capped before rounding, so a very long number still ends up out of range on its own side
  // instead of falling back to 0.
  if (records::compareDecimal(*d, kFar) > 0) return kFar;
  if (records::compareDecimal(*d, -kFar) < 0) return -kFar;
  return records::roundDecimal(*d).value_or(0);
}

GeneralEditor::GeneralEditor(EditorSetup setup) : setup_(std::move(setup)) {
  for (GeneralRow r : allGeneralRows())
    if (hasBox(r)) boxes_[r.index] = "0";
  boxes_[kBirthBox.index] = std::string(kNoBirth);
}

const std::vector<std::string>& GeneralEditor::cityNames() const {
  // noCities_ is a member so that the returned reference stays valid when there are no lists.
  return setup_.lists ? setup_.lists->도시이름 : noCities_;
}

Status GeneralEditor::open(int selected) {
  list_.clear();
  const auto* lists = setup_.lists;
  for (int n = 0; n < kFirstNewGeneral; ++n) {
    std::string name;
    // A general beyond the end of the name list is still listed, with an empty name, so entry n
    // stays general n for the scenario generals.
    if (lists && n < static_cast<int>(lists->장수이름.size())) name = lists->장수이름[n];
    list_.push_back({n, name});
  }
  if (lists)
    for (const auto& e : lists->세이브신장수[setup_.slot.digit()]) list_.push_back({e.general(), e.name});

  if (auto st = SearukLoadtRtn(); !st) return st;
  int entry = listEntryOf(selected);
  if (entry < 0) entry = 0;
  clearChanged();
  return DataLoadtRtn(list_[entry].general);
}

int GeneralEditor::listEntryOf(int general) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i].general == general) return static_cast<int>(i);
  return -1;
}

Status GeneralEditor::SearukLoadtRtn() {
  auto forces = readForceList(setup_.folder, setup_.slot);
  if (!forces) return forces.error();
  forces_ = std::move(*forces);
  // The rulers only name the forces; without them the numbers are shown alone.
  rulers_.clear();
  if (auto rulers = readForceRulers(setup_.folder, setup_.slot)) rulers_ = std::move(*rulers);
  return Status::success();
}

std::string GeneralEditor::rulerName(int force) const {
  const auto it = rulers_.find(force);
  if (it == rulers_.end()) return {};
  const int entry = listEntryOf(it->second);
  return entry >= 0 ? list_[entry].name : std::string();
}

std::vector<std::string> GeneralEditor::forceTexts() const {
  std::vector<std::string> out;
  for (int f : forces_) out.push_back(forceText(f, rulerName(f)));
  return out;
}

// The face comes from the shared lists first and from the save block only when they have no entry
// for a new general. The block is the one in areas_, so n must be the general whose areas are
// loaded.
int GeneralEditor::storedFaceOf(int n) const {
  const auto* lists = setup_.lists;
  if (n >= kFirstNewGeneral) {
    if (lists)
      if (const auto* e = lists->newGeneral(setup_.slot, n - kFirstNewGeneral)) return e->face;
    return areas_.block ? blockFace(*areas_.block) : 0;
  }
  if (lists && n < static_cast<int>(lists->장수얼굴번호.size())) return lists->장수얼굴번호[n];
  return 0;
}

Status GeneralEditor::DataLoadtRtn(int n) {
  auto read = readGeneral(setup_.folder, setup_.slot, n);
  if (!read) return read.error();
  // Everything is read; from here on the state changes.
  show(*read);
  return Status::success();
}

void GeneralEditor::show(const GeneralAreas& a) {
  const int n = a.number;
  areas_ = a;
  shown_ = n;
  const int entry = listEntryOf(n);
  name_ = entry >= 0 ? list_[entry].name : std::string();
  const GeneralValues v = decodeGeneral(areas_, setup_.curYear);

  // A force that is not in the list selects nothing and stays as stored.
  withForce_ = v.withForce();
  forceEntry_ = -1;
  if (!withForce_) forceEntry_ = static_cast<int>(forces_.size()) - 1;
  else
    for (std::size_t i = 0; i + 1 < forces_.size(); ++i)
      if (forces_[i] == v.force) {
        forceEntry_ = static_cast<int>(i);
        break;
      }

  auto showBox = [&](GeneralRow b, int value) {
    boxes_[b.index] = records::applyTypingRule(boxLimits(b, setup_.curYear), std::to_string(value));
  };
  showBox(kYearsBox, v.yearsInService);
  for (GeneralRow r : allGeneralRows())
    if (keyRow(r).plain) showBox(r, v[r]);

  statusEntry_ = v.status.value_or(-1);
  if (!hasOffice(withForce_, v.status)) officeEntry_ = kNoOfficeEntry;
  else officeEntry_ = v.office.value_or(-1);
  officeEnabled_ = officeEntry_ != kNoOfficeEntry;
  locationEntry_ = v.location.value_or(-1);

  skillsTactics_.set(v.skills, v.tactics);

  if (areas_.block) {
    birthEnabled_ = true;
    showBox(kBirthBox, *v.birthYear);
  } else {
    birthEnabled_ = false;
    boxes_[kBirthBox.index] = std::string(kNoBirth);
  }
  face_.set(storedFaceOf(n));

  forceIndex_ = forceEntry_;
  locationIndex_ = locationEntry_;
  statusIndex_ = statusEntry_;
  officeIndex_ = officeEntry_;
  shownAtLoad_.remember(shownFields());
}

std::array<std::string, kGeneralRowCount> GeneralEditor::shownFields() const {
  std::array<std::string, kGeneralRowCount> shown;
  const GeneralValues v = values();
  for (GeneralRow r : allGeneralRows())
    if (hasBox(r)) shown[r.index] = boxText(r);
  shown[generalRow("force").index] = std::to_string(v.force);
  // The list an entry comes from belongs to the status shown.
  shown[generalRow("status").index] = std::to_string(withForce_) + ":" + std::to_string(statusEntry_);
  shown[generalRow("office").index] = std::to_string(officeEntry_);
  shown[generalRow("skills").index] = skillsTactics_.skillsText();
  shown[generalRow("tactics").index] = skillsTactics_.tacticsText();
  shown[generalRow("city").index] = std::to_string(locationEntry_);
  shown[generalRow("face").index] = std::to_string(face_.face());
  return shown;
}

GeneralValues GeneralEditor::values() const {
  GeneralValues v;
  const int last = static_cast<int>(forces_.size()) - 1;
  v.force = (forceEntry_ >= 0 && forceEntry_ <= last) ? forces_[forceEntry_] : storedForce();
  auto num = [&](GeneralRow b) {
    return static_cast<int>(std::clamp<long long>(boxNumber(boxText(b)), -1'000'000'000, 1'000'000'000));
  };
  v.yearsInService = num(kYearsBox);
  for (GeneralRow r : allGeneralRows())
    if (keyRow(r).plain) v[r] = num(r);
  if (statusEntry_ >= 0) v.status = statusEntry_;
  if (officeEntry_ >= 0 && officeEntry_ < kNoOfficeEntry) v.office = officeEntry_;
  if (locationEntry_ >= 0) v.location = locationEntry_;
  v.skills = skillsTactics_.skills();
  v.tactics = skillsTactics_.tactics();
  if (areas_.block) {
    v.birthYear = num(kBirthBox);
    v.face = face_.face();
  }
  return v;
}

Status GeneralEditor::SaveJangsuRTN(int n) {
  if (n != shown_ || shown_ < 0) return rangeError("표시 중인 장수만 저장할 수 있습니다: " + std::to_string(n));
  // Only the fields whose shown value changed are written; every other field
  // keeps its stored bytes, even those its box or list cannot show.
  const FieldSet fields = changedFields();
  if (auto st = checkBoxTexts(fields); !st) return st;
  const GeneralStore store(setup_.folder, setup_.slot, setup_.curYear);
  auto written = store.save({areas_, values(), fields}, generalSaveDescription(setup_.slot, n, name_));
  if (!written) return written.error();
  const GeneralAreas& e = *written;
  if (e.block && setup_.lists && fields[bit(generalRow("face"))])
    if (auto* entry = setup_.lists->newGeneral(setup_.slot, n - kFirstNewGeneral)) entry->face = blockFace(*e.block);
  // What the file holds now is on show: the saved fields and whatever another
  // program changed in the others.
  show(e);
  clearChanged();
  return Status::success();
}

// statusEntry_ is the selection on show, statusIndex_ the one the affiliation step last ran for.
// The step runs when they differ and then makes them equal, which also keeps the chained steps
// from repeating. The office pair works the same way.
void GeneralEditor::selectStatus(int entry) {
  statusEntry_ = entry;
  if (entry != statusIndex_) {
    markChanged();
    statusChosen();
  }
}

void GeneralEditor::selectOffice(int entry) {
  officeEntry_ = entry;
  if (entry != officeIndex_) {
    markChanged();
    officeChosen();
  }
}

void GeneralEditor::ChoiseSosok(SosokStep step) {
  switch (step) {
    case SosokStep::Force: forceChosen(); break;
    case SosokStep::Location: locationChosen(); break;
    case SosokStep::Status: statusChosen(); break;
    case SosokStep::Office: officeChosen(); break;
  }
}

// A new force: the group decides the status list, and the status becomes
// 일반 in a force or 재야 without one.
void GeneralEditor::forceChosen() {
  const bool group = forceEntry_ != static_cast<int>(forces_.size()) - 1;
  // The status list is refilled; an index remembered from the other group's
  // list names a different status and must not hide the change.
  if (group != withForce_) statusIndex_ = -1;
  withForce_ = group;
  statusEntry_ = -1;
  selectStatus(proposedStatus(withForce_));
  forceIndex_ = forceEntry_;
}

// A new location: a force member other than the ruler becomes 일반.
void GeneralEditor::locationChosen() {
  // A status of -1, one the list cannot show, is left alone as well.
  if (withForce_ && statusEntry_ > 0) selectStatus(kOfficerEntry);
  locationIndex_ = locationEntry_;
}

// A new status: rulers and generals without a force hold no office; any
// other force member gets one (구품관 when it had none).
void GeneralEditor::statusChosen() {
  officeEnabled_ = true;
  if ((withForce_ && statusEntry_ == kRulerEntry) || !withForce_) {
    selectOffice(kNoOfficeEntry);
    officeEnabled_ = false;
  }
  // Replaces the "no office" entry but not -1, so a stored grade without a list entry is not
  // overwritten by a change of status.
  if (withForce_ && statusEntry_ > 0 && officeEntry_ == kNoOfficeEntry) selectOffice(0);
  statusIndex_ = statusEntry_;
}

void GeneralEditor::officeChosen() { officeIndex_ = officeEntry_; }

Status GeneralEditor::chooseGeneral(int entry) {
  // An entry outside the list reloads the general on show, which drops unsaved edits. Before the
  // first load shown_ is -1, nothing is found and the call does nothing.
  if (entry < 0 || entry >= static_cast<int>(list_.size())) entry = listEntryOf(shown_);
  if (entry < 0) return Status::success();
  clearChanged();
  return DataLoadtRtn(list_[entry].general);
}

std::optional<int> GeneralEditor::searchList(std::string_view typed) const {
  std::vector<std::string> names;
  names.reserve(list_.size());
  // Same order as list_, so a position found in names is also a list entry.
  for (const auto& e : list_) names.push_back(e.name);
  return editing::findFirstContaining(names, typed);
}

void GeneralEditor::clickForce(int entry) {
  if (entry < 0 || entry >= static_cast<int>(forces_.size())) return;
  forceEntry_ = entry;
  if (entry != forceIndex_) {
    markChanged();
    forceChosen();
  }
}

void GeneralEditor::clickLocation(int entry) {
  if (entry < 0 || entry >= kCityCount) return;
  locationEntry_ = entry;
  if (entry != locationIndex_) {
    markChanged();
    locationChosen();
  }
}

void GeneralEditor::clickStatus(int entry) {
  if (entry < 0 || entry > 4) return;
  selectStatus(entry);
}

void GeneralEditor::clickOffice(int entry) {
  // kNoOfficeEntry itself is accepted, so the upper bound is inclusive here, unlike the force and
  // location checks.
  if (entry < 0 || entry > kNoOfficeEntry || !officeEnabled_) return;
  selectOffice(entry);
}

// Opening the list sets the change flag even if nothing is picked; what a save writes still
// depends on the shown values.
void GeneralEditor::dropDownOffice() { markChanged(); }

const std::string& GeneralEditor::setBoxText(GeneralRow box, std::string_view text) {
  auto& slot = boxes_[box.index];
  if (!hasBox(box) || (box == kBirthBox && !birthEnabled_)) return slot;  // keeps its "----"
  slot = records::applyTypingRule(boxLimits(box, setup_.curYear), text);
  return slot;
}

bool GeneralEditor::keyPressed(GeneralRow box, editing::Key key) {
  // The birth box counts too (when it can be edited), so a changed birth year
  // is never dropped without the question.
  if (box == kBirthBox && !birthEnabled_) return false;
  return keyTyped(key);
}

void GeneralEditor::textEdited(GeneralRow box) {
  if (box != kBirthBox || birthEnabled_) editing::ChangeTracking::textEdited();
}

void GeneralEditor::toggleSkill(int index) {
  if (skillsTactics_.toggleSkill(index)) markChanged();
}

void GeneralEditor::raiseTactic(int index) {
  if (skillsTactics_.raiseTactic(index)) markChanged();
}

void GeneralEditor::learnAllSkills() {
  // Marked without asking whether anything was left to learn, unlike the single toggles above.
  markChanged();
  skillsTactics_.learnAllSkills();
}

void GeneralEditor::learnAllTactics() {
  markChanged();
  skillsTactics_.learnAllTactics();
}

void GeneralEditor::moveFace(int button) {
  if (!faceControlsVisible()) return;
  if (face_.move(button)) markChanged();
}

// Returns to the stored face and leaves the change flag as it is. The face then matches the
// baseline again, so a save does not write it.
void GeneralEditor::restoreFace() {
  if (shown_ < 0) return;
  face_.set(storedFaceOf(shown_));
}

Status GeneralEditor::saveShown() { return SaveJangsuRTN(shown_); }

Status GeneralEditor::checkBoxTexts(const FieldSet& fields) const {
  // The typed numbers themselves, as ternolk-cli checks the same texts: "-0.4"
  // lies below 0 even though it rounds to 0.
  auto check = [&](GeneralRow b, std::string_view label, long long min, long long max) -> Status {
    const std::string& text = boxText(b);
    if (text == "-") return Status::success();  // a sign alone counts as 0, checked with the values
    if (auto v = records::parseValueIn(label, min, max, text); !v) return v.error();
    return Status::success();
  };
  // Years in service are left to the values' check: any number up to 0 means
  // "appointed this year" there.
  for (GeneralRow r : allGeneralRows())
    if (const auto* f = keyRow(r).plain; f && fields[bit(r)])
      if (auto st = check(r, f->label, f->min, f->max); !st) return st;
  if (areas_.block && fields[bit(kBirthBox)])
    if (auto st = check(kBirthBox, keyRow(kBirthBox).label, kMinBirthYear, kMaxBirthYear); !st) return st;
  return Status::success();
}

}  // namespace ternolk::generals
