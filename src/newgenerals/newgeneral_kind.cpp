#include "newgenerals/newgeneral_kind.h"

#include <array>
#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {

namespace {

constexpr auto kKeyRows = records::keyRowsOf(kNewGeneralRows);

// A name part as typed must be what the 4-byte field stores: a cut the window
// would only note is refused here.
Status parseNamePart(NewGeneralValues& v, std::size_t part, std::string_view text, NewGeneralRow self) {
  const records::KeyRow& row = keyRow(self);
  if (auto st = records::checkNameCharacters(row.label, text); !st) return st;
  auto bytes = records::encodeNamePart(text);
  if (!bytes) return rangeError(bytes.error().message + " " + std::string(text));
  const std::string stored = records::decodeNamePart(ByteSpan(bytes->data(), bytes->size()));
  if (stored != records::trimSpaces(text))
    return rangeError(std::string(row.label) + " 값이 칸(" + std::to_string(records::kNamePartSize) +
                      "바이트, 한글 두 글자)에 들어가지 않습니다: \"" + std::string(text) + "\" (저장되면 \"" + stored +
                      "\")");
  v.names[part] = std::string(text);
  return Status::success();
}

template <std::size_t Part>
constexpr NewGeneralCodec namePartCodec() {
  return {
      .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&,
                  NewGeneralRow r) { return parseNamePart(v, Part, text, r); },
      .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                   NewGeneralRow) { return v.names[Part]; },
      // A question names a part as stored, without its padding.
      .said = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return records::trimSpaces(v.names[Part]); },
      // An empty part reads "(없음)".
      .words = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&, NewGeneralRow,
                  const records::NamesNow&) { return v.names[Part].empty() ? std::string("(없음)") : v.names[Part]; },
      .where = [](int area, NewGeneralRow) -> records::AreaBytes {
        const auto& offsets = area == areaOf(Table::System) ? kSystemNameOffsets : kScenarioNameOffsets;
        return {area, offsets[Part], records::kNamePartSize};
      },
  };
}

// A plain number in the record of the entry's table: the declaration gives the
// system record's range, a scenario record has its own.
template <int& (*Number)(NewGeneralValues&)>
constexpr NewGeneralCodec plainCodec(bool (*holds)(const NewGeneralContext&) = nullptr) {
  return {
      .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext& ctx, NewGeneralRow r) -> Status {
        auto x = records::parseFieldValue(*fieldOf(ctx.table, r), text);
        if (!x) return rangeError(x.error().message);
        Number(v) = static_cast<int>(*x);
        return Status::success();
      },
      .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext& ctx,
                   NewGeneralRow r) { return hasField(ctx.table, r) ? std::to_string(v[r]) : std::string(); },
      .number = [](NewGeneralValues& v, NewGeneralRow) { return &Number(v); },
      .holds = holds,
      .where = [](int area, NewGeneralRow r) -> records::AreaBytes {
        const records::FieldSpec* f = fieldOf(area == areaOf(Table::System) ? Table::System : Table::Scenario, r);
        if (!f) return {};
        return {area, f->offset, static_cast<std::size_t>(f->width)};
      },
  };
}

// Experience lies in the system record only.
bool systemOnly(const NewGeneralContext& ctx) { return ctx.table == Table::System; }

int& warOf(NewGeneralValues& v) { return v.abilities[0]; }
int& intelligenceOf(NewGeneralValues& v) { return v.abilities[1]; }
int& politicsOf(NewGeneralValues& v) { return v.abilities[2]; }
int& charmOf(NewGeneralValues& v) { return v.abilities[3]; }
int& warExpOf(NewGeneralValues& v) { return v.experience[0]; }
int& intelligenceExpOf(NewGeneralValues& v) { return v.experience[1]; }
int& politicsExpOf(NewGeneralValues& v) { return v.experience[2]; }
int& charmExpOf(NewGeneralValues& v) { return v.experience[3]; }
int& birthOf(NewGeneralValues& v) { return v.birthYear; }
int& faceOf(NewGeneralValues& v) { return v.face; }

std::string range(const records::FieldSpec& f) { return records::rangeText(f); }

}  // namespace

std::string namePartHelp() { return std::to_string(records::kNamePartSize) + "바이트까지"; }
std::string tacticsHelp() {
  return "레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~" +
         std::to_string(records::kMaxTacticLevel);
}
std::string abilityHelp() { return range(sys::war); }
std::string experienceHelp() { return range(sys::warExp) + " (신장수만)"; }
std::string birthHelp() { return "신장수 " + range(sys::birth) + ", 시나리오 장수 " + range(scen::birth); }
std::string faceHelp() { return range(sys::face); }

namespace codecs {

const NewGeneralCodec position{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::to_string(ctx.position); },
};
const NewGeneralCodec table{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::string(ctx.table == Table::System ? "system" : "scenario"); },
};
const NewGeneralCodec record{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::to_string(ctx.record); },
};
const NewGeneralCodec name{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::string(ctx.name); },
};
const NewGeneralCodec surname = namePartCodec<0>();
const NewGeneralCodec givenName = namePartCodec<1>();
const NewGeneralCodec courtesyName = namePartCodec<2>();
const NewGeneralCodec war = plainCodec<warOf>();
const NewGeneralCodec intelligence = plainCodec<intelligenceOf>();
const NewGeneralCodec politics = plainCodec<politicsOf>();
const NewGeneralCodec charm = plainCodec<charmOf>();
const NewGeneralCodec warExp = plainCodec<warExpOf>(systemOnly);
const NewGeneralCodec intelligenceExp = plainCodec<intelligenceExpOf>(systemOnly);
const NewGeneralCodec politicsExp = plainCodec<politicsExpOf>(systemOnly);
const NewGeneralCodec charmExp = plainCodec<charmExpOf>(systemOnly);
const NewGeneralCodec birth = plainCodec<birthOf>();
const NewGeneralCodec face = plainCodec<faceOf>();
const NewGeneralCodec skills{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&, NewGeneralRow) -> Status {
      auto flags = records::parseSkillsText(text);
      if (!flags) return flags.error();
      v.skills = *flags;
      return Status::success();
    },
    .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return records::skillsText(v.skills); },
    .changeWords = [](const NewGeneralValues& a, const NewGeneralValues& b,
                      NewGeneralRow r) { return records::skillChangeWords(keyRow(r).label, a.skills, b.skills); },
    .where = [](int area, NewGeneralRow) -> records::AreaBytes {
      return {area, area == areaOf(Table::System) ? kSystemSkills : kScenarioSkills, records::kSkillBytes};
    },
};
const NewGeneralCodec tactics{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&, NewGeneralRow) -> Status {
      auto levels = records::parseTacticsText(text);
      if (!levels) return levels.error();
      v.tactics = *levels;
      return Status::success();
    },
    .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return records::tacticsText(v.tactics); },
    .changeWords = [](const NewGeneralValues& a, const NewGeneralValues& b,
                      NewGeneralRow r) { return records::tacticChangeWords(keyRow(r).label, a.tactics, b.tactics); },
    .where = [](int area, NewGeneralRow) -> records::AreaBytes {
      if (area == areaOf(Table::System))
        return {area, kSystemTactics, records::tacticBytes(records::TacticCoding::Nibbles)};
      return {area, kScenarioTactics, records::tacticBytes(records::TacticCoding::Bytes)};
    },
};

}  // namespace codecs

std::optional<NewGeneralRow> newGeneralRowOf(std::string_view key) {
  for (NewGeneralRow r : allNewGeneralRows())
    if (keyRow(r).key == key) return r;
  return std::nullopt;
}

std::vector<std::string> newGeneralCells(const NewGeneralValues& values, const NewGeneralContext& ctx) {
  std::vector<std::string> cells;
  cells.reserve(kNewGeneralRowCount);
  for (NewGeneralRow r : allNewGeneralRows()) {
    const auto& codec = codecOf(r);
    cells.push_back(codec.holds && !codec.holds(ctx) ? std::string() : codec.format(values, values, ctx, r));
  }
  return cells;
}

const records::KindDeclaration& newGeneralKind() {
  static const records::KindDeclaration kind{
      .command = "newgeneral",
      .word = "신장수",
      .file = gamefiles::sysfile::kFile,
      .base = gamefiles::sysfile::kRecords,
      .recordSize = kSystemRecordSize,
      .recordCount = static_cast<int>(gamefiles::sysfile::kRecordCount),
      .rows = kKeyRows,
  };
  return kind;
}

}  // namespace ternolk::newgenerals
