#include "generals/general_record.h"

#include <algorithm>

namespace ternolk::generals {

std::optional<Plain> plainByKey(std::string_view key) {
  if (const auto* f = records::findField(kPlainFields, key)) return static_cast<Plain>(f - kPlainFields.data());
  return std::nullopt;
}

int readPlain(const GeneralRecord& r, Plain p) { return static_cast<int>(records::readField(r, plainField(p))); }

void writePlain(GeneralRecord& r, Plain p, int value) { records::writeStored(r, plainField(p), value); }

int yearsInService(std::uint8_t stored, int curYear) {
  const int years = (curYear - 99) - stored;
  return years > curYear - 100 ? 0 : years;
}

int appointmentStored(int years, int curYear) { return years > 0 ? (curYear - 99) - years : curYear - 99; }

int locationIndex(const LocationEntry& e) { return getI16(e, kLocationWord) / 16; }

void setLocationIndex(LocationEntry& e, int index) {
  const int low = getU16(e, kLocationWord) & 0x0F;
  putU16(e, kLocationWord, static_cast<std::uint16_t>(index * 16 + low));
}

int birthYear(const NewGeneralBlock& b) { return b[kBirthOffset] + 100; }
int blockFace(const NewGeneralBlock& b) { return getI16(b, kFaceOffset); }

GeneralValues decodeGeneral(const GeneralAreas& a, int curYear) {
  GeneralValues v;
  const auto& r = a.record;
  v.force = r[kForceOffset];
  v.yearsInService = yearsInService(r[kAppointmentOffset], curYear);
  for (Plain p : kPlains) v[p] = readPlain(r, p);
  v.status = decodeStatus(r, v.withForce());
  const int grade = officeGrade(r);
  if (grade <= 8 && hasOffice(v.withForce(), v.status)) v.office = grade;
  const int loc = locationIndex(a.location);
  if (loc >= 0 && loc < kCityCount) v.location = loc;
  v.skills = decodeSkills(r);
  v.tactics = decodeTactics(r);
  if (a.block) {
    v.birthYear = birthYear(*a.block);
    v.face = blockFace(*a.block);
  }
  return v;
}

Status checkGeneral(const GeneralValues& v, const GeneralAreas& a, int curYear, const FieldSet& w) {
  if (w[bit(Field::Force)] && (v.force < 0 || v.force > 255)) return outOfRange("세력", 0, 255, v.force);
  if (w[bit(Field::Years)]) {
    const int stored = appointmentStored(v.yearsInService, curYear);
    if (stored < 0 || stored > 255) return outOfRange("임관", 0, std::max(0, curYear - 100), v.yearsInService);
  }
  for (Plain p : kPlains)
    if (w[bit(p)])
      if (auto st = records::checkField(plainField(p), v[p]); !st) return st;
  if (w[bit(Field::Status)] && v.status && (*v.status < 0 || *v.status > 4)) return outOfRange("신분", 0, 4, *v.status);
  if (w[bit(Field::Office)] && v.office && (*v.office < 0 || *v.office > 8)) return outOfRange("직위", 0, 8, *v.office);
  if (w[bit(Field::Location)] && v.location && (*v.location < 0 || *v.location >= kCityCount))
    return outOfRange("소재", 1, kCityCount, *v.location + 1);
  if (w[bit(Field::Tactics)])
    for (int t : v.tactics)
      if (t < 0 || t > 8) return outOfRange("전법 레벨", 0, 6, t);
  if (a.block) {
    if (w[bit(Field::Birth)] && v.birthYear && (*v.birthYear < kMinBirthYear || *v.birthYear > kMaxBirthYear))
      return outOfRange("출생", kMinBirthYear, kMaxBirthYear, *v.birthYear);
    if (w[bit(Field::Face)] && v.face && (*v.face < gamefiles::kMinFace || *v.face > kMaxFace))
      return outOfRange("얼굴", gamefiles::kMinFace, kMaxFace, *v.face);
  }
  return Status::success();
}

Result<GeneralAreas> encodeGeneral(const GeneralValues& v, const GeneralAreas& a, int curYear, const FieldSet& w) {
  if (auto st = checkGeneral(v, a, curYear, w); !st) return st.error();
  GeneralAreas out = a;
  auto& r = out.record;
  if (w[bit(Field::Force)]) r[kForceOffset] = static_cast<std::uint8_t>(v.force);
  if (w[bit(Field::Years)])
    r[kAppointmentOffset] = static_cast<std::uint8_t>(appointmentStored(v.yearsInService, curYear));
  for (Plain p : kPlains)
    if (w[bit(p)]) writePlain(r, p, v[p]);
  if (w[bit(Field::Office)] && v.office) setOfficeGrade(r, *v.office);
  // Status bits are rebuilt only when the status itself changes: several stored
  // combinations read as the same entry (class 1 in a force is 일반 whatever
  // its code), and an untouched status must go back bit for bit.
  const bool storedWithForce = a.record[kForceOffset] != kNoForce;
  if (w[bit(Field::Status)] && v.status &&
      (storedWithForce != v.withForce() || decodeStatus(a.record, storedWithForce) != v.status))
    encodeStatus(r, v.withForce(), *v.status);
  if (w[bit(Field::Skills)]) encodeSkills(r, v.skills);
  if (w[bit(Field::Tactics)]) encodeTactics(r, v.tactics);
  if (w[bit(Field::Location)] && v.location) setLocationIndex(out.location, *v.location);
  if (out.block) {
    if (w[bit(Field::Birth)] && v.birthYear)
      putU8(*out.block, kBirthOffset, static_cast<std::uint8_t>(*v.birthYear - 100));
    if (w[bit(Field::Face)] && v.face) putI16(*out.block, kFaceOffset, static_cast<std::int16_t>(*v.face));
  }
  return out;
}

}  // namespace ternolk::generals
