#include "newgenerals/newgeneral_editor.h"

#include <algorithm>

#include "editing/list_search.h"
#include "gamefiles/game_terms.h"

namespace ternolk::newgenerals {

bool isNameBox(NewGeneralRow row) { return std::find(kNameRows.begin(), kNameRows.end(), row) != kNameRows.end(); }
bool hasBox(NewGeneralRow row) { return isNameBox(row) || (keyRow(row).plain && row != kFaceRow); }

NewGeneralEditor::NewGeneralEditor(EditorSetup setup) : setup_(std::move(setup)) {
  for (NewGeneralRow r : allNewGeneralRows())
    if (hasBox(r) && !isNameBox(r)) boxes_[r.index] = "0";
}

// The list comes first because select checks the position against it; with an empty list,
// select(0) returns the error.
Status NewGeneralEditor::open() {
  clearChanged();
  SinJangsuListRtn();
  return select(0);
}

void NewGeneralEditor::SinJangsuListRtn() {
  static const std::vector<std::string> kNoNames;
  // Without the main window's lists, the list is built with no scenario names supplied.
  list_ = newgenerals::SinJangsuListRtn(setup_.folder, setup_.lists ? setup_.lists->장수이름 : kNoNames);
}

// Null before the first load, and also when a rebuilt list has become too short for the old
// position. The pointer is valid only until the list is built again.
const ListEntry* NewGeneralEditor::shownEntry() const {
  if (shown_ < 0 || shown_ >= static_cast<int>(list_.size())) return nullptr;
  return &list_[shown_];
}

bool NewGeneralEditor::experienceShown() const {
  const auto* e = shownEntry();
  return e && e->table == Table::System;
}

bool NewGeneralEditor::separatorShown() const {
  const auto* e = shownEntry();
  return e && e->isSeparator();
}

void NewGeneralEditor::showValues(const NewGeneralValues& v, int position) {
  shown_ = position;
  name_ = list_[position].name;
  for (std::size_t i = 0; i < kNameRows.size(); ++i) boxes_[kNameRows[i].index] = v.names[i];
  for (NewGeneralRow r : kPlainRows)
    if (hasBox(r)) setBoxText(r, std::to_string(v[r]));
  skillsTactics_.set(v.skills, v.tactics);
  face_.set(loadedFace_ = v.face);
  shownAtLoad_.remember(shownFields());
  clearChanged();
}

// Separators and the state before the first load fall back to the scenario table, so callers
// always have a rule set to work with.
Table NewGeneralEditor::shownTable() const {
  const auto* e = shownEntry();
  return e && e->table ? *e->table : Table::Scenario;
}

std::array<std::string, kNewGeneralRowCount> NewGeneralEditor::shownFields() const {
  std::array<std::string, kNewGeneralRowCount> shown;
  for (NewGeneralRow r : allNewGeneralRows())
    if (hasBox(r)) shown[r.index] = boxText(r);
  shown[newGeneralRow("skills").index] = skillsTactics_.skillsText();
  shown[newGeneralRow("tactics").index] = skillsTactics_.tacticsText();
  shown[kFaceRow.index] = std::to_string(face_.face());
  return shown;
}

// A separator stands for no record: an empty form with face 0.
void NewGeneralEditor::showBlank(int position) {
  NewGeneralValues blank;
  showValues(blank, position);
}

Status NewGeneralEditor::select(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size()))
    return Error{ErrorKind::Other, "목록에 없는 장수입니다: " + std::to_string(position)};
  const auto& e = list_[position];
  if (e.isSeparator()) {
    showBlank(position);
    return Status::success();
  }
  // Separators have returned above, so an entry that is not a system one is a scenario one here.
  return e.table == Table::System ? SinDataLoadtRtn(position) : OrgDataLoadtRtn(position);
}

Status NewGeneralEditor::SinDataLoadtRtn(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size()) || list_[position].table != Table::System)
    return Error{ErrorKind::Other, "신장수 항목이 아닙니다: " + std::to_string(position)};
  // Nothing is assigned until the read has succeeded, which is why a failure leaves the boxes,
  // shown_ and the kept bytes untouched.
  auto r = readSystemRecord(setup_.folder, list_[position].record);
  if (!r) return r.error();
  // These bytes are the base for the next save and the source for storedFace.
  system_ = *r;
  showValues(decodeSystem(system_), position);
  return Status::success();
}

Status NewGeneralEditor::OrgDataLoadtRtn(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size()) || list_[position].table != Table::Scenario)
    return Error{ErrorKind::Other, "시나리오 장수 항목이 아닙니다: " + std::to_string(position)};
  auto r = readScenarioRecord(setup_.folder, list_[position].record);
  if (!r) return r.error();
  scenario_ = *r;
  showValues(decodeScenario(scenario_), position);
  return Status::success();
}

Result<NewGeneralValues> NewGeneralEditor::values(const FieldSet& fields) const {
  const Table table = shownTable();
  NewGeneralValues v;
  for (std::size_t i = 0; i < kNameRows.size(); ++i) v.names[i] = boxText(kNameRows[i]);
  for (NewGeneralRow p : kPlainRows) {
    if (!hasBox(p) || !hasField(table, p) || !fields[bit(p)]) continue;
    auto x = records::parseFieldValue(*fieldOf(table, p), boxText(p));
    if (!x) return x.error();
    v[p] = static_cast<int>(*x);
  }
  v.skills = skillsTactics_.skills();
  v.tactics = skillsTactics_.tactics();
  v.face = face_.face();
  return v;
}

namespace {
Error separatorRefused() { return Error{ErrorKind::Other, "구분선(=========)은 장수가 아니므로 저장할 수 없습니다."}; }
}  // namespace

// Keeps the list text and the shown name equal when the renamed entry is the one on show.
void NewGeneralEditor::renameEntry(int position, const std::string& name) {
  list_[position].name = name;
  if (shown_ == position) name_ = name;
}

Status NewGeneralEditor::SaveSinJangsuRTN(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size())) return separatorRefused();
  const auto& e = list_[position];
  if (e.isSeparator()) return separatorRefused();
  if (e.table != Table::System) return Error{ErrorKind::Other, "신장수 항목이 아닙니다: " + std::to_string(position)};
  // Only the fields whose shown value changed are written; every other field
  // keeps its stored bytes, even those its box cannot show.
  const FieldSet fields = changedFields();
  auto v = values(fields);
  if (!v) return v.error();
  auto encoded = encodeSystem(*v, system_, fields);
  if (!encoded) return encoded.error();
  const std::string saving = savedEntryName(decodeSystem(*encoded).names);
  // Over the record as the file holds it now: another program's change of a
  // field left alone stays.
  auto bytes = saveSystemRecord(setup_.folder, {e.record, system_, *v, fields},
                                saveDescription(Table::System, e.record, saving));
  if (!bytes) return bytes.error();
  const std::string name = savedEntryName(decodeSystem(*bytes).names);
  clearChanged();
  system_ = *bytes;
  renameEntry(position, name);
  return select(position);
}

Status NewGeneralEditor::SaveOrgJangsuRTN(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size())) return separatorRefused();
  const auto& e = list_[position];
  if (e.isSeparator()) return separatorRefused();
  if (e.table != Table::Scenario)
    return Error{ErrorKind::Other, "시나리오 장수 항목이 아닙니다: " + std::to_string(position)};
  // Only the fields whose shown value changed are written; every other field
  // keeps its stored bytes, even those its box cannot show.
  const FieldSet fields = changedFields();
  auto v = values(fields);
  if (!v) return v.error();
  auto encoded = encodeScenario(*v, scenario_, fields);
  if (!encoded) return encoded.error();
  const std::string saving = savedEntryName(decodeScenario(*encoded).names);
  auto bytes = saveScenarioRecord(setup_.folder, {e.record, scenario_, *v, fields},
                                  saveDescription(Table::Scenario, e.record, saving));
  if (!bytes) return bytes.error();
  const std::string name = savedEntryName(decodeScenario(*bytes).names);
  clearChanged();
  scenario_ = *bytes;
  renameEntry(position, name);
  // The general editor names scenario generals from the main window's list.
  if (setup_.lists && e.record < static_cast<int>(setup_.lists->장수이름.size()))
    setup_.lists->장수이름[e.record] = name;
  return select(position);
}

Status NewGeneralEditor::saveShownEntry() {
  if (shown_ < 0) return separatorRefused();
  // The position alone picks the routine; a separator on either side is refused inside it.
  return shown_ >= kFirstSystemPosition ? SaveSinJangsuRTN(shown_) : SaveOrgJangsuRTN(shown_);
}

std::optional<int> NewGeneralEditor::searchList(std::string_view typed) const {
  std::vector<std::string> names;
  names.reserve(list_.size());
  // Every entry is copied in order, separators included, so the index found is also a list
  // position.
  for (const auto& e : list_) names.push_back(e.name);
  return editing::findFirstContaining(names, typed);
}

const std::string& NewGeneralEditor::setBoxText(NewGeneralRow box, std::string_view text) {
  auto& t = boxes_[box.index];
  if (!hasBox(box)) return t;
  if (isNameBox(box)) {
    t = std::string(text);
    return t;
  }
  // A box without a field in the shown table (experience of a scenario
  // general) runs the system record's rule, as its box still shows a number.
  const Table table = hasField(shownTable(), box) ? shownTable() : Table::System;
  t = records::applyTypingRule(*fieldOf(table, box), text);
  return t;
}

bool NewGeneralEditor::keyPressed(NewGeneralRow, editing::Key key) { return keyTyped(key); }

void NewGeneralEditor::toggleSkill(int index) {
  if (skillsTactics_.toggleSkill(index)) markChanged();
}

void NewGeneralEditor::raiseTactic(int index) {
  if (skillsTactics_.raiseTactic(index)) markChanged();
}

// Marks a change even if every skill was already known; changedFields still decides whether the
// skills are written.
void NewGeneralEditor::learnAllSkills() {
  markChanged();
  skillsTactics_.learnAllSkills();
}

void NewGeneralEditor::learnAllTactics() {
  markChanged();
  skillsTactics_.learnAllTactics();
}

void NewGeneralEditor::moveFace(int button) {
  if (face_.move(button)) markChanged();
}

// Reads the face from the record bytes last loaded or saved, so moves made since then do not
// affect it.
int NewGeneralEditor::storedFace() const {
  const auto* e = shownEntry();
  if (!e || e->isSeparator()) return 0;
  return e->table == Table::System ? decodeSystem(system_).face : decodeScenario(scenario_).face;
}

// Sets the face back without touching the change flag, which may also stand for other edits.
void NewGeneralEditor::restoreFace() {
  if (shown_ < 0) return;
  face_.set(storedFace());
}

// If this is the number loaded with the entry, the face text matches the remembered one again and
// a save leaves the field out.
void NewGeneralEditor::faceWritten(int face) { face_.set(face); }

}  // namespace ternolk::newgenerals
