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
// The table a list entry reads: its stored key and the word people use.
constexpr std::array<records::NamedValue, 2> kTableWords = {{{"scenario", "시나리오"}, {"system", "신장수"}}};
constexpr int field(Field f) { return static_cast<int>(bit(f)); }

using CodedRow = records::CodedRow<NewGeneralCodec>;

// A name part as typed must be what the 4-byte field stores: a cut the window
// would only note is refused here.
Status parseNamePart(NewGeneralValues& v, std::size_t part, std::string_view text, NewGeneralRow self) {
  const records::KeyRow& row = keyRow(self);
  if (auto st = records::checkNameCharacters(row.label, text); !st) return st;
  auto bytes = records::encodeNamePart(text);
  if (!bytes) return rangeError(bytes.error().message + " " + std::string(text));
  const std::string stored = records::decodeNamePart(ByteSpan(bytes->data(), bytes->size()));
  if (stored != records::trimSpaces(text))
    return rangeError(std::string(row.key) + " 값이 칸(" + std::to_string(records::kNamePartSize) +
                      "바이트, 한글 두 글자)에 들어가지 않습니다: \"" + std::string(text) + "\" (저장되면 \"" + stored +
                      "\")");
  v.names[part] = std::string(text);
  return Status::success();
}

template <std::size_t Part>
constexpr NewGeneralCodec kNamePart{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&,
                NewGeneralRow r) { return parseNamePart(v, Part, text, r); },
    .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return v.names[Part]; },
};

// A plain number: the declaration gives the system record's range; a
// scenario record has its own, and lacks the experience.
const records::FieldSpec* specOf(NewGeneralRow r, Table table, Plain* which = nullptr) {
  return fieldByKey(table, keyRow(r).key, which);
}

const NewGeneralCodec kPosition{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::to_string(ctx.position); },
};
const NewGeneralCodec kTable{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::string(ctx.table == Table::System ? "system" : "scenario"); },
};
const NewGeneralCodec kRecord{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::to_string(ctx.record); },
};
const NewGeneralCodec kName{
    .format = [](const NewGeneralValues&, const NewGeneralValues&, const NewGeneralContext& ctx,
                 NewGeneralRow) { return std::string(ctx.name); },
};
const NewGeneralCodec kPlain{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext& ctx, NewGeneralRow r) -> Status {
      Plain which{};
      const auto* f = specOf(r, ctx.table, &which);
      auto x = records::parseFieldValue(*f, text);
      if (!x) return rangeError(x.error().message);
      v[which] = static_cast<int>(*x);
      return Status::success();
    },
    .format =
        [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext& ctx, NewGeneralRow r) {
          Plain which{};
          return specOf(r, ctx.table, &which) ? std::to_string(v[which]) : std::string();
        },
};
// Experience lies in the system record only.
const NewGeneralCodec kSystemPlain{
    .parse = kPlain.parse,
    .format = kPlain.format,
    .holds = [](const NewGeneralContext& ctx) { return ctx.table == Table::System; },
};
const NewGeneralCodec kSkills{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&, NewGeneralRow) -> Status {
      auto flags = records::parseSkillsText(text);
      if (!flags) return flags.error();
      v.skills = *flags;
      return Status::success();
    },
    .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return records::skillsText(v.skills); },
};
const NewGeneralCodec kTactics{
    .parse = [](NewGeneralValues& v, std::string_view text, const NewGeneralContext&, NewGeneralRow) -> Status {
      auto levels = records::parseTacticsText(text);
      if (!levels) return levels.error();
      v.tactics = *levels;
      return Status::success();
    },
    .format = [](const NewGeneralValues&, const NewGeneralValues& v, const NewGeneralContext&,
                 NewGeneralRow) { return records::tacticsText(v.tactics); },
};

struct Rows {
  std::vector<CodedRow> coded;
  std::vector<records::KeyRow> keys;
};

const Rows& rows() {
  using records::KeyRow;
  using records::Refers;
  static const std::string namePart = std::to_string(records::kNamePartSize) + "바이트까지";
  static const std::string tactics = "레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~" +
                                     std::to_string(records::kMaxTacticLevel);
  static const std::vector<std::string> plainHelp = [] {
    std::vector<std::string> h;
    for (int i = 0; i < kPlainCount; ++i) {
      const auto p = static_cast<Plain>(i);
      if (p == Plain::Birth)
        h.push_back("신장수 " + records::rangeText(kSystemFields[i]) + ", 시나리오 장수 " +
                    records::rangeText(kScenarioFields[i]));
      else h.push_back(records::rangeText(kSystemFields[i]) + (hasField(Table::Scenario, p) ? "" : " (신장수만)"));
    }
    return h;
  }();
  static const Rows all = [] {
    Rows r;
    auto& c = r.coded;
    c.push_back({{.key = "position", .label = "위치", .readOnly = true, .number = true}, &kPosition});
    c.push_back(
        {{.key = "table", .label = "구분", .readOnly = true, .refers = Refers::Named, .words = kTableWords}, &kTable});
    c.push_back({{.key = "record", .label = "번호", .readOnly = true, .number = true}, &kRecord});
    c.push_back({{.key = "name", .label = "이름", .readOnly = true}, &kName});
    c.push_back({{.key = "surname",
                  .label = "성",
                  .help = namePart,
                  .offset = kSystemNameOffsets[0],
                  .width = records::kNamePartSize,
                  .field = field(Field::Surname)},
                 &kNamePart<0>});
    c.push_back({{.key = "given_name",
                  .label = "명",
                  .help = namePart,
                  .offset = kSystemNameOffsets[1],
                  .width = records::kNamePartSize,
                  .field = field(Field::GivenName)},
                 &kNamePart<1>});
    c.push_back({{.key = "courtesy_name",
                  .label = "자",
                  .help = namePart,
                  .offset = kSystemNameOffsets[2],
                  .width = records::kNamePartSize,
                  .field = field(Field::CourtesyName)},
                 &kNamePart<2>});
    for (int i = 0; i < kPlainCount; ++i) {
      const auto p = static_cast<Plain>(i);
      KeyRow row = records::plainRow(kSystemFields[i], static_cast<int>(bit(p)));
      row.help = plainHelp[i];
      c.push_back({row, hasField(Table::Scenario, p) ? &kPlain : &kSystemPlain});
    }
    c.push_back({{.key = "skills",
                  .label = "특기",
                  .help = "특기 이름을 쉼표로 (빈 값은 없음)",
                  .offset = kSystemSkills,
                  .width = records::kSkillBytes,
                  .field = field(Field::Skills)},
                 &kSkills});
    c.push_back({{.key = "tactics",
                  .label = "전법",
                  .help = tactics,
                  .offset = kSystemTactics,
                  .width = records::tacticBytes(records::TacticCoding::Nibbles),
                  .field = field(Field::Tactics)},
                 &kTactics});
    for (const auto& row : c) r.keys.push_back(row.row);
    return r;
  }();
  return all;
}

}  // namespace

std::span<const records::CodedRow<NewGeneralCodec>> newGeneralRows() { return rows().coded; }

std::optional<NewGeneralRow> newGeneralRowOf(std::string_view key) {
  const auto& coded = rows().coded;
  for (std::size_t i = 0; i < coded.size(); ++i)
    if (coded[i].row.key == key) return NewGeneralRow{i};
  return std::nullopt;
}

const records::KeyRow& keyRow(NewGeneralRow r) { return rows().coded[r.index].row; }
const NewGeneralCodec& codecOf(NewGeneralRow r) { return *rows().coded[r.index].codec; }

std::vector<std::string> newGeneralCells(const NewGeneralValues& values, const NewGeneralContext& ctx) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < rows().coded.size(); ++i) {
    const NewGeneralRow r{i};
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
      .rows = rows().keys,
  };
  return kind;
}

}  // namespace ternolk::newgenerals
