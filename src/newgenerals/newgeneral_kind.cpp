#include "newgenerals/newgeneral_kind.h"

#include <array>
#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {

namespace {
// The table a list entry reads: its stored key and the word people use.
constexpr std::array<records::NamedValue, 2> kTableWords = {{{"scenario", "시나리오"}, {"system", "신장수"}}};
constexpr int field(Field f) { return static_cast<int>(bit(f)); }
}  // namespace

const records::KindDeclaration& newGeneralKind() {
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
  static const std::vector<KeyRow> rows = [] {
    std::vector<KeyRow> r;
    r.push_back({.key = "position", .label = "위치", .readOnly = true, .number = true});
    r.push_back({.key = "table", .label = "구분", .readOnly = true, .refers = Refers::Named, .words = kTableWords});
    r.push_back({.key = "record", .label = "번호", .readOnly = true, .number = true});
    r.push_back({.key = "name", .label = "이름", .readOnly = true});
    r.push_back({.key = "surname",
                 .label = "성",
                 .help = namePart,
                 .offset = kSystemNameOffsets[0],
                 .width = records::kNamePartSize,
                 .field = field(Field::Surname)});
    r.push_back({.key = "given_name",
                 .label = "명",
                 .help = namePart,
                 .offset = kSystemNameOffsets[1],
                 .width = records::kNamePartSize,
                 .field = field(Field::GivenName)});
    r.push_back({.key = "courtesy_name",
                 .label = "자",
                 .help = namePart,
                 .offset = kSystemNameOffsets[2],
                 .width = records::kNamePartSize,
                 .field = field(Field::CourtesyName)});
    for (int i = 0; i < kPlainCount; ++i) {
      KeyRow row = records::plainRow(kSystemFields[i], static_cast<int>(bit(static_cast<Plain>(i))));
      row.help = plainHelp[i];
      r.push_back(row);
    }
    r.push_back({.key = "skills",
                 .label = "특기",
                 .help = "특기 이름을 쉼표로 (빈 값은 없음)",
                 .offset = kSystemSkills,
                 .width = records::kSkillBytes,
                 .field = field(Field::Skills)});
    r.push_back({.key = "tactics",
                 .label = "전법",
                 .help = tactics,
                 .offset = kSystemTactics,
                 .width = records::tacticBytes(records::TacticCoding::Nibbles),
                 .field = field(Field::Tactics)});
    return r;
  }();
  static const records::KindDeclaration kind{
      .command = "newgeneral",
      .word = "신장수",
      .file = gamefiles::sysfile::kFile,
      .base = gamefiles::sysfile::kRecords,
      .recordSize = kSystemRecordSize,
      .recordCount = static_cast<int>(gamefiles::sysfile::kRecordCount),
      .rows = rows,
  };
  return kind;
}

}  // namespace ternolk::newgenerals
