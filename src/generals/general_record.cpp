#include "generals/general_record.h"

#include <algorithm>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "records/presenter.h"

namespace ternolk::generals {

int readPlain(const GeneralRecord& r, GeneralRow row) {
  return static_cast<int>(records::readField(r, *keyRow(row).plain));
}

void writePlain(GeneralRecord& r, GeneralRow row, int value) { records::writeStored(r, *keyRow(row).plain, value); }

// In year 200 a stored 90 gives 101 - 90 = 11 years. A stored 0 would give 101, one more than the
// limit of 100, and reads as 0 years.
int yearsInService(std::uint8_t stored, int curYear) {
  const int years = (curYear - 99) - stored;
  return years > curYear - 100 ? 0 : years;
}

// The inverse of yearsInService: in year 200, 11 years give 101 - 11 = 90, and 0 years give 101.
int appointmentStored(int years, int curYear) { return years > 0 ? (curYear - 99) - years : curYear - 99; }

int locationIndex(const LocationEntry& e) { return getI16(e, kLocationWord) / 16; }

// The low four bits are carried over: with a word of 0x25 and index 3 the result is 3 * 16 + 5 =
// 0x35.
void setLocationIndex(LocationEntry& e, int index) {
  const int low = getU16(e, kLocationWord) & 0x0F;
  putU16(e, kLocationWord, static_cast<std::uint16_t>(index * 16 + low));
}

int birthYear(const NewGeneralBlock& b) { return b[kBirthOffset] + 100; }
int blockFace(const NewGeneralBlock& b) { return getI16(b, kFaceOffset); }

std::optional<GeneralRow> generalRowOf(std::string_view key) {
  for (GeneralRow r : allGeneralRows())
    if (keyRow(r).key == key) return r;
  return std::nullopt;
}

namespace {

using gamefiles::Particle;
using gamefiles::withParticle;

std::string listed(const auto& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

std::string label(GeneralRow r) { return std::string(keyRow(r).label); }
std::string numberText(std::optional<int> n) { return n ? std::to_string(*n) : std::string(); }

// A whole number of the row within min..max, or the refusal naming the row.
Result<int> ranged(GeneralRow r, std::string_view text, long long min, long long max) {
  auto x = records::parseValueIn(label(r), min, max, text);
  if (!x) return x.error();
  return static_cast<int>(*x);
}

const records::FieldSpec& plainFieldOf(GeneralRow r) { return *keyRow(r).plain; }

// Only a new general has a save block.
bool holdsBlock(const GeneralContext& ctx) { return ctx.number >= kFirstNewGeneral; }

}  // namespace

namespace codecs {

const GeneralCodec number{
    .format = [](const GeneralAreas& a, const GeneralValues&, const GeneralContext&,
                 GeneralRow) { return std::to_string(a.number); },
};

const GeneralCodec name{
    .format = [](const GeneralAreas&, const GeneralValues&, const GeneralContext& ctx,
                 GeneralRow) { return std::string(ctx.name); },
};

const GeneralCodec force{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&,
               GeneralRow) { v.force = a.record[kForceOffset]; },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&, GeneralRow r) -> Status {
      if (v.force < 0 || v.force > 255) return outOfRange(label(r), 0, 255, v.force);
      return Status::success();
    },
    .write = [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&,
                GeneralRow) { out.record[kForceOffset] = static_cast<std::uint8_t>(v.force); },
    .parse = [](GeneralValues& v, std::string_view value, const GeneralContext& ctx, GeneralRow) -> Status {
      // "none" as the command line takes it, "없음" as every window shows it.
      if (value == "none" || value == records::kNoneWord) {
        v.force = kNoForce;
        return Status::success();
      }
      auto f = records::parseNumber(value);
      if (!f || *f == kNoForce || std::find(ctx.forces.begin(), ctx.forces.end(), *f) == ctx.forces.end()) {
        std::vector<std::string> known;
        for (int x : ctx.forces)
          if (x != kNoForce) known.push_back(std::to_string(x));
        known.emplace_back(records::kNoneWord);
        return rangeError("세력 " + withParticle(value, Particle::EunNeun) + " 이 세이브의 세력 목록에 없습니다 (" +
                          listed(known) + ")");
      }
      v.force = static_cast<int>(*f);
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return v.withForce() ? std::to_string(v.force) : std::string(); },
    .said = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&, GeneralRow) -> std::string {
      return v.withForce() ? std::to_string(v.force) : std::string(records::kNoneWord);
    },
    // With its ruler when the folder can tell it ("세력 3 · 유비 → 5 · 조조").
    .words = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&, GeneralRow,
                const records::NamesNow& names) -> std::string {
      if (names.folder) return names.folder->forceText(names.file, v.force);
      return v.withForce() ? std::to_string(v.force) : std::string(records::kNoneWord);
    },
};

const GeneralCodec years{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext& ctx,
               GeneralRow) { v.yearsInService = yearsInService(a.record[kAppointmentOffset], ctx.curYear); },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext& ctx, GeneralRow r) -> Status {
      const int stored = appointmentStored(v.yearsInService, ctx.curYear);
      if (stored < 0 || stored > 255) return outOfRange(label(r), 0, std::max(0, ctx.curYear - 100), v.yearsInService);
      return Status::success();
    },
    .write =
        [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext& ctx, GeneralRow) {
          out.record[kAppointmentOffset] = static_cast<std::uint8_t>(appointmentStored(v.yearsInService, ctx.curYear));
        },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext& ctx, GeneralRow r) -> Status {
      auto y = ranged(r, text, 0, std::max(0, ctx.curYear - 100));
      if (!y) return y.error();
      v.yearsInService = *y;
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return std::to_string(v.yearsInService); },
    // The byte holds the appointment year less 99: the history gives that
    // year, which stays what it was while the save's year goes on.
    .words = [](const GeneralAreas& a, const GeneralValues&, const GeneralContext&, GeneralRow,
                const records::NamesNow&) { return std::to_string(a.record[kAppointmentOffset] + 99) + "년"; },
};

const GeneralCodec plain{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&,
               GeneralRow r) { v[r] = static_cast<int>(records::readField(a.record, plainFieldOf(r))); },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&,
                GeneralRow r) { return records::checkField(plainFieldOf(r), v[r]); },
    .write = [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&,
                GeneralRow r) { records::writeStored(out.record, plainFieldOf(r), v[r]); },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow r) -> Status {
      auto x = records::parseFieldValue(plainFieldOf(r), text);
      if (!x) return x.error();
      v[r] = static_cast<int>(*x);
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow r) { return std::to_string(v[r]); },
};

const GeneralCodec status{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&,
               GeneralRow) { v.status = decodeStatus(a.record, v.withForce()); },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&, GeneralRow r) -> Status {
      if (v.status && (*v.status < 0 || *v.status > 4)) return outOfRange(label(r), 0, 4, *v.status);
      return Status::success();
    },
    // Status bits are rebuilt only when the status itself changes: several
    // stored combinations read as the same entry (class 1 in a force is 일반
    // whatever its code), and an untouched status must go back bit for bit.
    .write =
        [](const GeneralValues& v, const GeneralAreas& a, GeneralAreas& out, const GeneralContext&, GeneralRow) {
          const bool storedWithForce = a.record[kForceOffset] != kNoForce;
          if (v.status && (storedWithForce != v.withForce() || decodeStatus(a.record, storedWithForce) != v.status))
            encodeStatus(out.record, v.withForce(), *v.status);
        },
    // Against the force group the general ends up in.
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow) -> Status {
      const auto& names = statusList(v.withForce());
      auto it = std::find(names.begin(), names.end(), text);
      if (it == names.end())
        return rangeError("신분 " + withParticle(text, Particle::EunNeun) + " 이 세력 구분에 없습니다 (" +
                          listed(names) + ")");
      v.status = static_cast<int>(it - names.begin());
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return v.status ? std::string(statusList(v.withForce())[*v.status]) : std::string(); },
    // A status without a list entry reads as its stored number.
    .said = [](const GeneralAreas& a, const GeneralValues& v, const GeneralContext&, GeneralRow) -> std::string {
      return v.status ? std::string(statusList(v.withForce())[*v.status])
                      : std::to_string(getU16(a.record, kStatusOffset));
    },
    .afterOthers = true,
    // The history gives a status without a list entry as its stored byte, "(7)".
    .words = [](const GeneralAreas& a, const GeneralValues& v, const GeneralContext&, GeneralRow,
                const records::NamesNow&) -> std::string {
      return v.status ? std::string(statusList(v.withForce())[*v.status])
                      : "(" + std::to_string(a.record[kStatusOffset]) + ")";
    },
    .alsoReads = {kRecordArea, kForceOffset, 1},
};

const GeneralCodec office{
    .read =
        [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&, GeneralRow) {
          const int grade = officeGrade(a.record);
          if (grade <= 8 && hasOffice(v.withForce(), v.status)) v.office = grade;
        },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&, GeneralRow r) -> Status {
      if (v.office && (*v.office < 0 || *v.office > 8)) return outOfRange(label(r), 0, 8, *v.office);
      return Status::success();
    },
    .write =
        [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&, GeneralRow) {
          if (v.office) setOfficeGrade(out.record, *v.office);
        },
    // Only a status that has an office takes one (read after the status).
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow) -> Status {
      auto it = std::find(kOfficeNames.begin(), kOfficeNames.end(), text);
      if (it == kOfficeNames.end()) return rangeError("알 수 없는 직위입니다: " + std::string(text));
      if (!hasOffice(v.withForce(), v.status)) return rangeError("이 신분에는 직위가 없습니다: " + std::string(text));
      v.office = static_cast<int>(it - kOfficeNames.begin());
      return Status::success();
    },
    .format =
        [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&, GeneralRow) {
          return v.office && hasOffice(v.withForce(), v.status) ? std::string(kOfficeNames[*v.office]) : std::string();
        },
    .said = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&, GeneralRow) -> std::string {
      return v.office ? std::string(kOfficeNames[*v.office]) : std::string(kNoOffice);
    },
    .afterOthers = true,
    // The grade as stored, whatever the status.
    .words = [](const GeneralAreas& a, const GeneralValues&, const GeneralContext&, GeneralRow,
                const records::NamesNow&) -> std::string {
      const int g = officeGrade(a.record);
      return g <= 8 ? std::string(kOfficeNames[g]) : std::string(kNoOffice);
    },
    // Said with the status, which is read against the force.
    .alsoReads = {kRecordArea, kForceOffset, 1},
};

const GeneralCodec skills{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&,
               GeneralRow) { v.skills = decodeSkills(a.record); },
    .write = [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&,
                GeneralRow) { encodeSkills(out.record, v.skills); },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow) -> Status {
      auto flags = records::parseSkillsText(text);
      if (!flags) return flags.error();
      v.skills = *flags;
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return records::skillsText(v.skills); },
    .changeWords = [](const GeneralValues& a, const GeneralValues& b,
                      GeneralRow r) { return records::skillChangeWords(keyRow(r).label, a.skills, b.skills); },
};

const GeneralCodec tactics{
    .read = [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&,
               GeneralRow) { v.tactics = decodeTactics(a.record); },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&, GeneralRow) -> Status {
      for (int t : v.tactics)
        if (t < 0 || t > 8) return outOfRange("전법 레벨", 0, 6, t);
      return Status::success();
    },
    .write = [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&,
                GeneralRow) { encodeTactics(out.record, v.tactics); },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow) -> Status {
      auto levels = records::parseTacticsText(text);
      if (!levels) return levels.error();
      v.tactics = *levels;
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return records::tacticsText(v.tactics); },
    .changeWords = [](const GeneralValues& a, const GeneralValues& b,
                      GeneralRow r) { return records::tacticChangeWords(keyRow(r).label, a.tactics, b.tactics); },
};

const GeneralCodec city{
    .read =
        [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&, GeneralRow) {
          const int loc = locationIndex(a.location);
          if (loc >= 0 && loc < kCityCount) v.location = loc;
        },
    .check = [](const GeneralValues& v, const GeneralAreas&, const GeneralContext&, GeneralRow r) -> Status {
      if (v.location && (*v.location < 0 || *v.location >= kCityCount))
        return outOfRange(label(r), 1, kCityCount, *v.location + 1);
      return Status::success();
    },
    .write =
        [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&, GeneralRow) {
          if (v.location) setLocationIndex(out.location, *v.location);
        },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow r) -> Status {
      auto c = ranged(r, text, 1, kCityCount);
      if (!c) return c.error();
      v.location = *c - 1;
      return Status::success();
    },
    .format = [](const GeneralAreas& a, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return std::to_string(v.location.value_or(locationIndex(a.location)) + 1); },
    .where = [](int area, GeneralRow) -> records::AreaBytes {
      if (area != kLocationArea) return {};
      return {kLocationArea, 0, kLocationSize};
    },
};

const GeneralCodec birth{
    .read =
        [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&, GeneralRow) {
          if (a.block) v.birthYear = birthYear(*a.block);
        },
    .check = [](const GeneralValues& v, const GeneralAreas& a, const GeneralContext&, GeneralRow r) -> Status {
      if (a.block && v.birthYear && (*v.birthYear < kMinBirthYear || *v.birthYear > kMaxBirthYear))
        return outOfRange(label(r), kMinBirthYear, kMaxBirthYear, *v.birthYear);
      return Status::success();
    },
    .write =
        [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&, GeneralRow) {
          if (out.block && v.birthYear) putU8(*out.block, kBirthOffset, static_cast<std::uint8_t>(*v.birthYear - 100));
        },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow r) -> Status {
      auto b = ranged(r, text, kMinBirthYear, kMaxBirthYear);
      if (!b) return b.error();
      v.birthYear = *b;
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext&,
                 GeneralRow) { return numberText(v.birthYear); },
    .holds = holdsBlock,
    .where = [](int area, GeneralRow) -> records::AreaBytes {
      if (area != kBlockArea) return {};
      return {kBlockArea, kBirthOffset, 1};
    },
};

const GeneralCodec face{
    .read =
        [](const GeneralAreas& a, GeneralValues& v, const GeneralContext&, GeneralRow) {
          if (a.block) v.face = blockFace(*a.block);
        },
    .check = [](const GeneralValues& v, const GeneralAreas& a, const GeneralContext&, GeneralRow r) -> Status {
      if (a.block && v.face && (*v.face < gamefiles::kMinFace || *v.face > kMaxFace))
        return outOfRange(label(r), gamefiles::kMinFace, kMaxFace, *v.face);
      return Status::success();
    },
    .write =
        [](const GeneralValues& v, const GeneralAreas&, GeneralAreas& out, const GeneralContext&, GeneralRow) {
          if (out.block && v.face) putI16(*out.block, kFaceOffset, static_cast<std::int16_t>(*v.face));
        },
    .parse = [](GeneralValues& v, std::string_view text, const GeneralContext&, GeneralRow r) -> Status {
      auto f = ranged(r, text, gamefiles::kMinFace, kMaxFace);
      if (!f) return f.error();
      v.face = *f;
      return Status::success();
    },
    .format = [](const GeneralAreas&, const GeneralValues& v, const GeneralContext& ctx,
                 GeneralRow) { return numberText(v.face ? v.face : ctx.listFace); },
    .holds = holdsBlock,
    .where = [](int area, GeneralRow) -> records::AreaBytes {
      if (area != kBlockArea) return {};
      return {kBlockArea, kFaceOffset, 2};
    },
};

}  // namespace codecs

// Each row reads its field in row order: the status after the force it is
// read against, the office after the status.
GeneralValues decodeGeneral(const GeneralAreas& a, int curYear) {
  GeneralValues v;
  const GeneralContext ctx{.curYear = curYear, .number = a.number};
  for (GeneralRow r : allGeneralRows())
    if (const auto read = codecOf(r).read) read(a, v, ctx, r);
  return v;
}

Status checkGeneral(const GeneralValues& v, const GeneralAreas& a, int curYear, const FieldSet& w) {
  const GeneralContext ctx{.curYear = curYear, .number = a.number};
  for (GeneralRow r : allGeneralRows())
    if (const auto check = codecOf(r).check; check && w[bit(r)])
      if (auto st = check(v, a, ctx, r); !st) return st;
  return Status::success();
}

Result<GeneralAreas> encodeGeneral(const GeneralValues& v, const GeneralAreas& a, int curYear, const FieldSet& w) {
  if (auto st = checkGeneral(v, a, curYear, w); !st) return st.error();
  GeneralAreas out = a;
  const GeneralContext ctx{.curYear = curYear, .number = a.number};
  for (GeneralRow r : allGeneralRows())
    if (const auto write = codecOf(r).write; write && w[bit(r)]) write(v, a, out, ctx, r);
  return out;
}

}  // namespace ternolk::generals
