#include "newgenerals/newgeneral_record.h"

#include <algorithm>

namespace ternolk::newgenerals {

using records::FieldSpec;

namespace {
constexpr FieldSpec kNone{};
}  // namespace

// Ranges are what the editor's boxes let through and the game can hold: the
// boxes cap abilities and experience at 100 and the birth year at 255.
const std::array<FieldSpec, kPlainCount> kSystemFields = {{
    {"war", "무력", 62, 1, false, 1, 0, 100},
    {"intelligence", "지력", 63, 1, false, 1, 0, 100},
    {"politics", "정치력", 64, 1, false, 1, 0, 100},
    {"charm", "매력", 65, 1, false, 1, 0, 100},
    {"war_exp", "무력 경험치", 66, 1, false, 1, 0, 100},
    {"intelligence_exp", "지력 경험치", 67, 1, false, 1, 0, 100},
    {"politics_exp", "정치력 경험치", 68, 1, false, 1, 0, 100},
    {"charm_exp", "매력 경험치", 69, 1, false, 1, 0, 100},
    // Stored as year - 100 in one byte.
    {"birth_year", "출생", gamefiles::save::kBlockBirth, 1, false, 1, 100, 255},
    {"face", "얼굴", gamefiles::save::kBlockFace, 2, true, 1, gamefiles::kMinFace, kMaxFace},
}};

const std::array<FieldSpec, kPlainCount> kScenarioFields = {{
    {"war", "무력", 45, 1, false, 1, 0, 100},
    {"intelligence", "지력", 46, 1, false, 1, 0, 100},
    {"politics", "정치력", 47, 1, false, 1, 0, 100},
    {"charm", "매력", 48, 1, false, 1, 0, 100},
    kNone,
    kNone,
    kNone,
    kNone,
    // The year itself, signed 16-bit; the box caps it at 255 like the system year.
    {"birth_year", "출생", 41, 2, true, 1, -32768, 255},
    {"face", "얼굴", gamefiles::scenario::kGeneralFace, 2, true, 1, gamefiles::kMinFace, kMaxFace},
}};

const std::array<FieldSpec, kPlainCount>& fieldsOf(Table t) {
  return t == Table::System ? kSystemFields : kScenarioFields;
}

bool hasField(Table t, Plain p) { return !fieldOf(t, p).key.empty(); }

const FieldSpec* fieldByKey(Table t, std::string_view key, Plain* which) {
  const auto& fields = fieldsOf(t);
  for (int i = 0; i < kPlainCount; ++i) {
    if (!fields[i].key.empty() && fields[i].key == key) {
      if (which) *which = static_cast<Plain>(i);
      return &fields[i];
    }
  }
  return nullptr;
}

int& NewGeneralValues::operator[](Plain p) {
  const int i = static_cast<int>(p);
  if (i < 4) return abilities[i];
  if (i < 8) return experience[i - 4];
  return p == Plain::Birth ? birthYear : face;
}
int NewGeneralValues::operator[](Plain p) const { return const_cast<NewGeneralValues&>(*this)[p]; }

namespace {

// Shown value of a plain field; the system birth byte gets its base added.
int readPlain(ByteSpan r, Table t, Plain p) {
  const auto& f = fieldOf(t, p);
  const auto v = static_cast<int>(records::readField(r, f));
  return (t == Table::System && p == Plain::Birth) ? v + kSystemBirthBase : v;
}

NewGeneralValues decode(ByteSpan r, Table t) {
  NewGeneralValues v;
  const auto& names = t == Table::System ? kSystemNameOffsets : kScenarioNameOffsets;
  for (int i = 0; i < 3; ++i) v.names[i] = records::decodeNamePart(r.subspan(names[i], records::kNamePartSize));
  for (int i = 0; i < kPlainCount; ++i)
    if (hasField(t, static_cast<Plain>(i))) v[static_cast<Plain>(i)] = readPlain(r, t, static_cast<Plain>(i));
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
  for (int i = 0; i < kPlainCount; ++i) {
    const Plain p = static_cast<Plain>(i);
    if (!hasField(t, p) || !fields.test(bit(p))) continue;
    if (auto st = records::checkField(fieldOf(t, p), v[p]); !st) return st.error();
  }
  // The scenario's byte per tactic holds levels 1..6; the nibbles can carry 7
  // and 8 back as read.
  const int maxLevel = t == Table::Scenario ? records::kMaxTacticLevel : 8;
  for (int i = 0; i < records::kTacticCount && fields.test(bit(Field::Tactics)); ++i)
    if (v.tactics[i] < 0 || v.tactics[i] > maxLevel)
      return records::outOfRange(std::string(gamefiles::kTacticNames[i]) + " 레벨", 0, records::kMaxTacticLevel,
                                 v.tactics[i]);

  const bool named[3] = {fields.test(bit(Field::Surname)), fields.test(bit(Field::GivenName)),
                         fields.test(bit(Field::CourtesyName))};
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
  for (int i = 0; i < kPlainCount; ++i) {
    const Plain p = static_cast<Plain>(i);
    if (!hasField(t, p) || !fields.test(bit(p))) continue;
    int shown = v[p];
    if (t == Table::System && p == Plain::Birth) shown -= kSystemBirthBase;
    records::writeStored(r, fieldOf(t, p), shown);
  }
  const bool skills = fields.test(bit(Field::Skills)), tactics = fields.test(bit(Field::Tactics));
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
      if (fields.test(bit(static_cast<Plain>(i))))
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

Result<SystemRecord> encodeSystem(const NewGeneralValues& values, const SystemRecord& base, const FieldSet& fields) {
  return encode(values, base, Table::System, fields);
}
Result<ScenarioRecord> encodeScenario(const NewGeneralValues& values, const ScenarioRecord& base,
                                      const FieldSet& fields) {
  return encode(values, base, Table::Scenario, fields);
}

std::string savedEntryName(const std::array<std::string, 3>& names) {
  return records::trimSpaces(names[0]) + records::trimSpaces(names[1]) + " " + records::trimSpaces(names[2]);
}

}  // namespace ternolk::newgenerals
