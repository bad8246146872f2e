// Words for the generals of a save: record, location entry and new-general block.
#include <string>

#include "generals/general_module.h"
#include "changes/folder_names.h"
#include "changes/record_words.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/general_offsets.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"

namespace ternolk::changes {

namespace {
namespace save = gamefiles::save;
using namespace generals;

std::string forceName(int f) { return f == kNoForce ? "없음" : std::to_string(f); }

std::string statusName(const GeneralRecord& r) {
  const bool withForce = r[kForceOffset] != kNoForce;
  auto entry = decodeStatus(r, withForce);
  return entry ? std::string(statusList(withForce)[*entry]) : "(" + std::to_string(r[kStatusOffset]) + ")";
}
std::string officeName(const GeneralRecord& r) {
  const int g = officeGrade(r);
  return g <= 8 ? std::string(kOfficeNames[g]) : std::string(kNoOffice);
}

GeneralRecord asRecord(const Bytes& b) {
  GeneralRecord r{};
  std::copy(b.begin(), b.end(), r.begin());
  return r;
}

void describeRecord(const RecordView& v, const std::string& p, std::string_view file, FolderNames* names,
                    history::ChangeWords& w) {
  const records::KindDeclaration& kind = generalKind();
  describePlainRows(v, kind, p, w);
  const GeneralRecord a = asRecord(v.before()), b = asRecord(v.after());
  if (v.has(kForceOffset, 1)) {
    v.name(w, kForceOffset, 1);
    // A force reads with its ruler when the folder can tell it ("세력 3 · 유비 → 5 · 조조").
    const auto text = [&](int f) { return names ? names->forceText(file, f) : forceName(f); };
    if (v.changed(kForceOffset, 1))
      w.line(p + arrow(kind.label("force"), text(a[kForceOffset]), text(b[kForceOffset])));
  }
  if (v.has(kAppointmentOffset, 1)) {
    v.name(w, kAppointmentOffset, 1);
    // The byte holds the appointment year less 99: the words give that year,
    // which stays what it was while the save's year goes on.
    const auto year = [](int stored) { return std::to_string(stored + 99) + "년"; };
    if (v.changed(kAppointmentOffset, 1))
      w.line(p + arrow(kind.label("years_in_service"), year(a[kAppointmentOffset]), year(b[kAppointmentOffset])));
  }
  if (v.has(kStatusOffset, 2) && v.has(kForceOffset, 1)) {
    v.name(w, kStatusOffset, 2);
    if (statusName(a) != statusName(b)) w.line(p + arrow(kind.label("status"), statusName(a), statusName(b)));
    if (officeName(a) != officeName(b)) w.line(p + arrow(kind.label("office"), officeName(a), officeName(b)));
    if (v.changed(kStatusOffset, 2) && statusName(a) == statusName(b) && officeName(a) == officeName(b))
      w.line(p + kind.label("status") + " 바이트 바뀜");
  }
  describeSkills(v, kSkillOffset, records::SkillCoding::Saved, p, w);
  describeTactics(v, kTacticOffset, records::TacticCoding::Nibbles, p, w);
}

void describeLocation(const RecordView& v, const std::string& p, history::ChangeWords& w) {
  if (!v.has(0, kLocationSize)) return;
  v.name(w, 0, kLocationSize);
  LocationEntry a{}, b{};
  std::copy(v.before().begin(), v.before().end(), a.begin());
  std::copy(v.after().begin(), v.after().end(), b.begin());
  const std::string label = generalKind().label("city");
  if (locationIndex(a) != locationIndex(b))
    w.line(p + arrow(label, std::to_string(locationIndex(a) + 1), std::to_string(locationIndex(b) + 1)));
  else w.line(p + label + " 바이트 바뀜");
}

void describeBlock(const RecordView& v, const std::string& p, history::ChangeWords& w) {
  NewGeneralBlock a{}, b{};
  std::copy(v.before().begin(), v.before().end(), a.begin());
  std::copy(v.after().begin(), v.after().end(), b.begin());
  if (v.has(kBirthOffset, 1)) {
    v.name(w, kBirthOffset, 1);
    if (birthYear(a) != birthYear(b))
      w.line(p + arrow(generalKind().label("birth_year"), std::to_string(birthYear(a)), std::to_string(birthYear(b))));
  }
  if (v.has(kFaceOffset, 2)) {
    v.name(w, kFaceOffset, 2);
    if (blockFace(a) != blockFace(b))
      w.line(p + arrow(generalKind().label("face"), std::to_string(blockFace(a)), std::to_string(blockFace(b))));
  }
}

}  // namespace

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w, FolderNames* names) {
  // The record, its location entry and a new general's block all name the general.
  const RecordName name = [names](std::string_view file, const RecordView& v) {
    return names ? names->generalName(file, v.index) : std::string();
  };
  describeRecords(
      areas, {"장수", isSaveFile, save::kGenerals, save::kGeneralSize, gamefiles::kGeneralCount}, name,
      [&](std::string_view file, const RecordView& v, const std::string& p) { describeRecord(v, p, file, names, w); });
  describeRecords(areas, {"장수", isSaveFile, save::kLocations, save::kLocationSize, gamefiles::kGeneralCount}, name,
                  [&](std::string_view, const RecordView& v, const std::string& p) { describeLocation(v, p, w); });
  describeRecords(areas,
                  {"장수", isSaveFile, save::kNewGeneralBlocks, save::kNewGeneralBlockSize,
                   static_cast<int>(save::kNewGeneralBlockCount), kFirstNewGeneral},
                  name, [&](std::string_view, const RecordView& v, const std::string& p) { describeBlock(v, p, w); });
}

}  // namespace ternolk::changes
