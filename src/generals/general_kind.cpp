/*
 * Builds the table of keys that drives reading, help and field marking for a general. Help texts
 * are put together from the game's constants, the rows take them along with byte offsets and field
 * numbers, and generalKind() hands out one shared declaration built on its first call. The field
 * number in a row equals the bit in FieldSet, which lets applyGeneralKeys go from a key to the bit
 * it marks without a second table.
 */
#include "generals/general_kind.h"

#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "generals/general_record.h"

namespace ternolk::generals {

namespace {

// The separator goes in front of a name once something is already in the string, so two names a
// and b give "a,b" and an empty list gives an empty string.
std::string joined(const auto& names, const char* comma = ",") {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : comma) + std::string(n);
  return out;
}

// Help that depends on constants, built at run time so that a changed limit shows up in the text
// by itself. The city text, for instance, becomes "1~50" with fifty cities.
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

// Gives the number a row stores for a coded field, the same as its FieldSet bit: Field::Tactics is
// 5. Reordering Field changes rows and bits together.
constexpr int field(Field f) { return static_cast<int>(bit(f)); }

std::vector<records::KeyRow> rows(const Texts& t) {
  using records::KeyRow;
  using records::Refers;
  std::vector<KeyRow> r;
  // This row and the next name no field to write, so applyGeneralKeys has nothing to set for them.
  r.push_back({.key = "number", .label = "번호", .readOnly = true, .number = true});
  r.push_back({.key = "name", .label = "이름", .readOnly = true});
  r.push_back({.key = "force", .label = "세력", .help = "이 세이브의 세력 번호, 또는 none (없음)", .number = true,
               .refers = Refers::Force, .noneAllowed = true, .offset = kForceOffset, .width = 1, .field = field(Field::Force)});
  r.push_back({.key = "years_in_service", .label = "임관", .help = "0~(현재 연도 - 100)", .number = true,
               .offset = kAppointmentOffset, .width = 1, .field = field(Field::Years)});
  // Adds one row per plain field, numbered from 9 for war to 22 for money, straight after the nine
  // coded fields. A new plain field gets its row here once it is in Plain, kPlains and
  // kPlainFields.
  for (Plain p : kPlains) r.push_back(records::plainRow(plainField(p), static_cast<int>(bit(p))));
  // Status covers bytes 50 and 51, and the office row below shares the first of them. A change to
  // one of these layouts has to take the other into account.
  r.push_back({.key = "status", .label = "신분", .help = "세력 구분의 신분 이름 (세력 구분이 바뀌면 꼭 적습니다)",
               .offset = kStatusOffset, .width = 2, .field = field(Field::Status)});
  r.push_back({.key = "office", .label = "직위", .help = t.office, .offset = kStatusOffset, .width = 1,
               .field = field(Field::Office)});
  r.push_back({.key = "skills", .label = "특기", .help = t.skills, .offset = kSkillOffset, .width = records::kSkillBytes,
               .field = field(Field::Skills)});
  r.push_back({.key = "tactics", .label = "전법", .help = t.tactics, .offset = kTacticOffset,
               .width = records::tacticBytes(records::TacticCoding::Nibbles), .field = field(Field::Tactics)});
  // The location entry and the new-general block are areas of their own.
  r.push_back({.key = "city", .label = "소재", .help = t.city, .number = true, .refers = Refers::City,
               .field = field(Field::Location)});
  r.push_back({.key = "birth_year", .label = "출생", .help = t.birth, .number = true, .field = field(Field::Birth)});
  r.push_back({.key = "face", .label = "얼굴", .help = t.face, .number = true, .field = field(Field::Face)});
  return r;
}

}  // namespace

const records::KindDeclaration& generalKind() {
  // The order of these statics matters: the rows are made from the texts and the declaration from
  // the rows. Being static, all three outlive the call, so the returned reference and whatever the
  // rows refer to stay valid.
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
