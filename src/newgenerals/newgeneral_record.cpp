#include "newgenerals/newgeneral_record.h"

#include <algorithm>

namespace ternolk::newgenerals {

using records::FieldSpec;

namespace {

// Shown value of a plain field; the system birth byte gets its base added.
int readPlain(ByteSpan r, Table t, NewGeneralRow p) {
  const auto v = static_cast<int>(records::readField(r, *fieldOf(t, p)));
  return (t == Table::System && p == kBirthRow) ? v + kSystemBirthBase : v;
}

NewGeneralValues decode(ByteSpan r, Table t) {
  NewGeneralValues v;
  const auto& names = t == Table::System ? kSystemNameOffsets : kScenarioNameOffsets;
  for (int i = 0; i < 3; ++i) v.names[i] = records::decodeNamePart(r.subspan(names[i], records::kNamePartSize));
  for (NewGeneralRow p : kPlainRows)
    if (hasField(t, p)) v[p] = readPlain(r, t, p);
  if (t == Table::System) {
    v.skills = records::decodeSkills(r, kSystemSkills, records::SkillCoding::Saved);
    v.tactics = records::decodeTactics(r, kSystemTactics, records::TacticCoding::Nibbles);
  } else {
    v.skills = records::decodeSkills(r, kScenarioSkills, records::SkillCoding::Scenario);
    v.tactics = records::decodeTactics(r, kScenarioTactics, records::TacticCoding::Bytes);
  }
  return v;
}

// Every check before any byte changes: plain fields, tactic levels, name parts.
template <std::size_t N>
Result<std::array<std::uint8_t, N>> encode(const NewGeneralValues& v, const std::array<std::uint8_t, N>& base, Table t,
                                           const FieldSet& fields) {
  for (NewGeneralRow p : kPlainRows) {
    if (!hasField(t, p) || !fields.test(bit(p))) continue;
    if (auto st = records::checkField(*fieldOf(t, p), v[p]); !st) return st.error();
  }
  // The scenario's byte per tactic holds levels 1..6; the nibbles can carry 7
  // and 8 back as read.
  const int maxLevel = t == Table::Scenario ? records::kMaxTacticLevel : 8;
  for (int i = 0; i < records::kTacticCount && fields.test(bit(newGeneralRow("tactics"))); ++i)
    if (v.tactics[i] < 0 || v.tactics[i] > maxLevel)
      return records::outOfRange(std::string(gamefiles::kTacticNames[i]) + " 레벨", 0, records::kMaxTacticLevel,
                                 v.tactics[i]);

  const bool named[3] = {fields.test(bit(kNameRows[0])), fields.test(bit(kNameRows[1])),
                         fields.test(bit(kNameRows[2]))};
  std::array<std::array<std::uint8_t, records::kNamePartSize>, 3> parts{};
  for (int i = 0; i < 3; ++i) {
    if (!named[i]) continue;
    auto part = records::encodeNamePart(v.names[i]);
    if (!part) return part.error();
    parts[i] = *part;
  }

  std::array<std::uint8_t, N> r = base;
  const auto& nameOffsets = t == Table::System ? kSystemNameOffsets : kScenarioNameOffsets;
  for (int i = 0; i < 3; ++i)
    if (named[i]) std::copy(parts[i].begin(), parts[i].end(), r.begin() + nameOffsets[i]);
  for (NewGeneralRow p : kPlainRows) {
    if (!hasField(t, p) || !fields.test(bit(p))) continue;
    int shown = v[p];
    if (t == Table::System && p == kBirthRow) shown -= kSystemBirthBase;
    records::writeStored(r, *fieldOf(t, p), shown);
  }
  const bool skills = fields.test(bit(newGeneralRow("skills"))), tactics = fields.test(bit(newGeneralRow("tactics")));
  if (t == Table::System) {
    if (named[0] || named[1]) {
      // The full name follows the stored parts, so both come from what is written.
      const std::string surname = records::decodeNamePart(ByteSpan(r).subspan(nameOffsets[0], records::kNamePartSize));
      const std::string given = records::decodeNamePart(ByteSpan(r).subspan(nameOffsets[1], records::kNamePartSize));
      auto full = records::encodeFullName(surname, given);
      if (!full) return full.error();
      std::copy(full->begin(), full->end(), r.begin() + kSystemFullName);
    }
    for (int i = 0; i < 4; ++i)
      if (fields.test(bit(kAbilityRows[static_cast<std::size_t>(i)])))
        r[kSystemAbilityCopy + i] = static_cast<std::uint8_t>(v.abilities[i]);
    if (skills) records::encodeSkills(r, kSystemSkills, records::SkillCoding::Saved, v.skills);
    if (tactics) records::encodeTactics(r, kSystemTactics, records::TacticCoding::Nibbles, v.tactics);
  } else {
    if (skills) records::encodeSkills(r, kScenarioSkills, records::SkillCoding::Scenario, v.skills);
    if (tactics) records::encodeTactics(r, kScenarioTactics, records::TacticCoding::Bytes, v.tactics);
  }
  return r;
}

}  // namespace

NewGeneralValues decodeSystem(ByteSpan record) { return decode(record, Table::System); }
NewGeneralValues decodeScenario(ByteSpan record) { return decode(record, Table::Scenario); }

// The record size is deduced from base, so the result has the same length as the record it
// replaces.
Result<SystemRecord> encodeSystem(const NewGeneralValues& values, const SystemRecord& base, const FieldSet& fields) {
  return encode(values, base, Table::System, fields);
}
Result<ScenarioRecord> encodeScenario(const NewGeneralValues& values, const ScenarioRecord& base,
                                      const FieldSet& fields) {
  return encode(values, base, Table::Scenario, fields);
}

// Surname and given name are joined without a gap and the courtesy name follows after a space:
// "가", "나" and "다라" give "가나 다라". The space is there even when the third part is empty.
std::string savedEntryName(const std::array<std::string, 3>& names) {
  return records::trimSpaces(names[0]) + records::trimSpaces(names[1]) + " " + records::trimSpaces(names[2]);
}

}  // namespace ternolk::newgenerals
