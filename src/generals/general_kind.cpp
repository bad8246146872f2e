#include "generals/general_kind.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/general_offsets.h"
#include "generals/general_record.h"

namespace ternolk::generals {

namespace {

std::string joined(const auto& names, const char* comma = ",") {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : comma) + std::string(n);
  return out;
}

struct Texts {
  std::string office = joined(kOfficeNames) + " (직위가 있는 신분만)";
  std::string city = "1~" + std::to_string(kCityCount);
  std::string skills = "특기 이름을 쉼표로 (빈 값은 없음): " + joined(gamefiles::kSkillNames);
  std::string tactics = "레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~" +
                        std::to_string(records::kMaxTacticLevel);
  std::string birth = std::to_string(kMinBirthYear) + "~" + std::to_string(kMaxBirthYear) + " (" +
                      std::to_string(kFirstNewGeneral) + "번 이상)";
  std::string face = std::to_string(gamefiles::kMinFace) + "~" + std::to_string(kMaxFace) + " (" +
                     std::to_string(kFirstNewGeneral) + "번 이상)";
};

constexpr int field(Field f) { return static_cast<int>(bit(f)); }

std::vector<records::KeyRow> rows(const Texts& t) {
  using records::KeyRow;
  using records::Refers;
  std::vector<KeyRow> r;
  r.push_back({.key = "number", .label = "번호", .readOnly = true, .number = true});
  r.push_back({.key = "name", .label = "이름", .readOnly = true});
  r.push_back({.key = "force",
               .label = "세력",
               .help = "이 세이브의 세력 번호, 또는 none (없음)",
               .number = true,
               .refers = Refers::Force,
               .noneAllowed = true,
               .offset = kForceOffset,
               .width = 1,
               .field = field(Field::Force)});
  r.push_back({.key = "years_in_service",
               .label = "임관",
               .help = "0~(현재 연도 - 100)",
               .number = true,
               .offset = kAppointmentOffset,
               .width = 1,
               .field = field(Field::Years)});
  for (Plain p : kPlains) r.push_back(records::plainRow(plainField(p), static_cast<int>(bit(p))));
  r.push_back({.key = "status",
               .label = "신분",
               .help = "세력 구분의 신분 이름 (세력 구분이 바뀌면 꼭 적습니다)",
               .offset = kStatusOffset,
               .width = 2,
               .field = field(Field::Status)});
  r.push_back({.key = "office",
               .label = "직위",
               .help = t.office,
               .offset = kStatusOffset,
               .width = 1,
               .field = field(Field::Office)});
  r.push_back({.key = "skills",
               .label = "특기",
               .help = t.skills,
               .offset = kSkillOffset,
               .width = records::kSkillBytes,
               .field = field(Field::Skills)});
  r.push_back({.key = "tactics",
               .label = "전법",
               .help = t.tactics,
               .offset = kTacticOffset,
               .width = records::tacticBytes(records::TacticCoding::Nibbles),
               .field = field(Field::Tactics)});
  // The location entry and the new-general block are areas of their own.
  r.push_back({.key = "city",
               .label = "소재",
               .help = t.city,
               .number = true,
               .refers = Refers::City,
               .field = field(Field::Location)});
  r.push_back({.key = "birth_year", .label = "출생", .help = t.birth, .number = true, .field = field(Field::Birth)});
  r.push_back({.key = "face", .label = "얼굴", .help = t.face, .number = true, .field = field(Field::Face)});
  return r;
}

// The cell of each coded row, beside the rows above; a plain row's cell is its number.
struct CellSource {
  const GeneralAreas& stored;
  const GeneralValues& v;
  std::string_view name;
  std::optional<int> listFace;
};
using Cell = std::string (*)(const CellSource&);
std::string number(std::optional<int> n) { return n ? std::to_string(*n) : std::string(); }
const std::pair<std::string_view, Cell> kCells[] = {
    {"number", [](const CellSource& s) { return std::to_string(s.stored.number); }},
    {"name", [](const CellSource& s) { return std::string(s.name); }},
    {"force", [](const CellSource& s) { return s.v.withForce() ? std::to_string(s.v.force) : std::string(); }},
    {"years_in_service", [](const CellSource& s) { return std::to_string(s.v.yearsInService); }},
    {"status",
     [](const CellSource& s) {
       return s.v.status ? std::string(statusList(s.v.withForce())[*s.v.status]) : std::string();
     }},
    {"office",
     [](const CellSource& s) {
       return s.v.office && hasOffice(s.v.withForce(), s.v.status) ? std::string(kOfficeNames[*s.v.office])
                                                                   : std::string();
     }},
    {"skills", [](const CellSource& s) { return records::skillsText(s.v.skills); }},
    {"tactics", [](const CellSource& s) { return records::tacticsText(s.v.tactics); }},
    {"city",
     [](const CellSource& s) { return std::to_string(s.v.location.value_or(locationIndex(s.stored.location)) + 1); }},
    {"birth_year", [](const CellSource& s) { return number(s.v.birthYear); }},
    {"face", [](const CellSource& s) { return number(s.v.face ? s.v.face : s.listFace); }},
};

}  // namespace

std::vector<std::string> generalCells(const GeneralAreas& stored, const GeneralValues& values, std::string_view name,
                                      std::optional<int> listFace) {
  const CellSource source{stored, values, name, listFace};
  std::vector<std::string> cells;
  for (const auto& row : generalKind().rows) {
    if (row.plain) {
      cells.push_back(std::to_string(values.plain[row.field - static_cast<int>(Field::FirstPlain)]));
      continue;
    }
    const auto* cell =
        std::find_if(std::begin(kCells), std::end(kCells), [&](const auto& c) { return c.first == row.key; });
    cells.push_back(cell != std::end(kCells) ? cell->second(source) : std::string());
  }
  return cells;
}

const records::KindDeclaration& generalKind() {
  static const Texts texts;
  static const std::vector<records::KeyRow> keyRows = rows(texts);
  static const records::KindDeclaration kind{
      .command = "general",
      .word = "장수",
      .file = "svd_0K.sav",
      .base = gamefiles::save::kGenerals,
      .recordSize = kRecordSize,
      .recordCount = kGeneralCount,
      .rows = keyRows,
  };
  return kind;
}

}  // namespace ternolk::generals
