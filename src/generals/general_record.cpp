#include "generals/general_record.h"

#include <algorithm>

namespace ternolk::generals {

const PlainField* plainFieldByKey(std::string_view key) {
  for (const auto& f : kPlainFields)
    if (f.key == key) return &f;
  return nullptr;
}

int readPlain(const GeneralRecord& r, Plain id) {
  const auto& f = plainField(id);
  if (f.width == 1) return r[f.offset];
  return f.isSigned ? getI16(r, f.offset) : getU16(r, f.offset);
}

void writePlain(GeneralRecord& r, Plain id, int value) {
  const auto& f = plainField(id);
  if (f.width == 1) putU8(r, f.offset, static_cast<std::uint8_t>(value));
  else putU16(r, f.offset, static_cast<std::uint16_t>(value));
}

int yearsInService(std::uint8_t stored, int curYear) {
  const int years = (curYear - 99) - stored;
  return years > curYear - 100 ? 0 : years;
}

int appointmentStored(int years, int curYear) { return years > 0 ? (curYear - 99) - years : curYear - 99; }

int statusClass(const GeneralRecord& r) { return r[kClassOffset] & 0x03; }
int statusCode(const GeneralRecord& r) { return r[kStatusOffset] >> 6; }

std::optional<int> decodeStatus(const GeneralRecord& r, bool withForce) {
  const int cls = statusClass(r), code = statusCode(r);
  if (withForce) {
    if (cls == 0) return code;
    if (cls == 1) return kOfficerEntry;
    return std::nullopt;  // dead or not found, yet in a force
  }
  if (cls == 1 && code > 0) return code - 1;
  if (cls == 2) return 3;
  if (cls == 3) return 4;
  return std::nullopt;  // a force rank without a force, or class 1 code 0
}

namespace {
void setCode(GeneralRecord& r, int code) {
  r[kStatusOffset] = static_cast<std::uint8_t>((r[kStatusOffset] & 0x3F) | (code << 6));
}
void setClass(GeneralRecord& r, int cls) {
  r[kClassOffset] = static_cast<std::uint8_t>((r[kClassOffset] & 0xFC) | cls);
}
}  // namespace

void encodeStatus(GeneralRecord& r, bool withForce, int entry) {
  if (withForce) {
    if (entry < 4) {
      setCode(r, entry);
      setClass(r, 0);
    } else {
      setCode(r, 0);
      setClass(r, 1);
    }
    return;
  }
  if (entry < 3) {
    setCode(r, entry + 1);
    setClass(r, 1);
  } else {
    setClass(r, entry == 3 ? 2 : 3);  // the code bits stay as they were
  }
}

int officeGrade(const GeneralRecord& r) { return (r[kStatusOffset] >> 2) & 0x0F; }

void setOfficeGrade(GeneralRecord& r, int grade) {
  r[kStatusOffset] = static_cast<std::uint8_t>((r[kStatusOffset] & 0xC3) | ((grade & 0x0F) << 2));
}

// Button 1 is bit 7 and button 2 bit 6 of the 32-bit value; buttons 3..26 run
// through bits 15..8, 23..16 and 31..24. Skill s is bit 31 - s.
namespace {
int bitOfButton(int i) {
  if (i < 2) return 7 - i;
  const int group = (i - 2) / 8, pos = (i - 2) % 8;
  return 15 + 8 * group - pos;
}
}  // namespace

int skillOfButton(int buttonIndex) { return 31 - bitOfButton(buttonIndex); }

int buttonOfSkill(int skill) {
  for (int i = 0; i < gamefiles::kSkillCount; ++i)
    if (skillOfButton(i) == skill) return i;
  return -1;
}

SkillFlags decodeSkills(const GeneralRecord& r) {
  const std::uint32_t v = getU32(r, kSkillOffset);
  SkillFlags flags{};
  for (int i = 0; i < gamefiles::kSkillCount; ++i) flags[i] = (v >> bitOfButton(i)) & 1u;
  return flags;
}

void encodeSkills(GeneralRecord& r, const SkillFlags& flags) {
  std::uint32_t v = 0;
  for (int i = 0; i < gamefiles::kSkillCount; ++i)
    if (flags[i]) v |= 1u << bitOfButton(i);
  putU32(r, kSkillOffset, v);
}

TacticLevels decodeTactics(const GeneralRecord& r) {
  TacticLevels levels{};
  for (int i = 0; i < gamefiles::kTacticCount; ++i) {
    const std::uint8_t b = r[kTacticOffset + i / 2];
    const int nibble = (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
    levels[i] = nibble < 8 ? 0 : nibble - 7;
  }
  return levels;
}

void encodeTactics(GeneralRecord& r, const TacticLevels& levels) {
  auto nibble = [&](int i) { return i < gamefiles::kTacticCount && levels[i] > 0 ? levels[i] + 7 : 0; };
  for (int byte = 0; byte < 8; ++byte)
    r[kTacticOffset + byte] = static_cast<std::uint8_t>(nibble(2 * byte + 1) * 16 + nibble(2 * byte));
}

int locationIndex(const LocationEntry& e) { return getI16(e, 0) / 16; }

void setLocationIndex(LocationEntry& e, int index) {
  const int low = getU16(e, 0) & 0x0F;
  putU16(e, 0, static_cast<std::uint16_t>(index * 16 + low));
}

int birthYear(const NewGeneralBlock& b) { return b[kBirthOffset] + 100; }
int blockFace(const NewGeneralBlock& b) { return getI16(b, kFaceOffset); }

GeneralValues decodeGeneral(const GeneralAreas& a, int curYear) {
  GeneralValues v;
  const auto& r = a.record;
  v.force = r[kForceOffset];
  v.yearsInService = yearsInService(r[kAppointmentOffset], curYear);
  for (const auto& f : kPlainFields) v[f.id] = readPlain(r, f.id);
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

Error outOfRange(std::string_view label, long long min, long long max, long long value) {
  return rangeError(std::string(label) + " 값이 범위(" + std::to_string(min) + "~" + std::to_string(max) +
                    ")를 벗어났습니다: " + std::to_string(value));
}

Status checkGeneral(const GeneralValues& v, const GeneralAreas& a, int curYear, const FieldSet& w) {
  if (w[bit(Field::Force)] && (v.force < 0 || v.force > 255)) return outOfRange("세력", 0, 255, v.force);
  if (w[bit(Field::Years)]) {
    const int stored = appointmentStored(v.yearsInService, curYear);
    if (stored < 0 || stored > 255) return outOfRange("임관", 0, std::max(0, curYear - 100), v.yearsInService);
  }
  for (const auto& f : kPlainFields)
    if (w[bit(f.id)] && (v[f.id] < f.min || v[f.id] > f.max)) return outOfRange(f.label, f.min, f.max, v[f.id]);
  if (w[bit(Field::Status)] && v.status && (*v.status < 0 || *v.status > 4)) return outOfRange("신분", 0, 4, *v.status);
  if (w[bit(Field::Office)] && v.office && (*v.office < 0 || *v.office > 8)) return outOfRange("직위", 0, 8, *v.office);
  if (w[bit(Field::Location)] && v.location && (*v.location < 0 || *v.location >= kCityCount))
    return outOfRange("소재", 1, kCityCount, *v.location + 1);
  if (w[bit(Field::Tactics)])
    for (int t : v.tactics)
      if (t < 0 || t > 8) return outOfRange("전법 레벨", 0, 6, t);
  if (a.block) {
    if (w[bit(Field::Birth)] && v.birthYear && (*v.birthYear < 100 || *v.birthYear > 255))
      return outOfRange("출생", 100, 255, *v.birthYear);
    if (w[bit(Field::Face)] && v.face && (*v.face < 0 || *v.face > kMaxFace)) return outOfRange("얼굴", 0, kMaxFace, *v.face);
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
  for (const auto& f : kPlainFields)
    if (w[bit(f.id)]) writePlain(r, f.id, v[f.id]);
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
    if (w[bit(Field::Birth)] && v.birthYear) putU8(*out.block, kBirthOffset, static_cast<std::uint8_t>(*v.birthYear - 100));
    if (w[bit(Field::Face)] && v.face) putI16(*out.block, kFaceOffset, static_cast<std::int16_t>(*v.face));
  }
  return out;
}

}  // namespace ternolk::generals
