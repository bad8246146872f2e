#include "generals/general_kind.h"

#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/general_offsets.h"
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

std::string newOnly(int min, int max) {
  return std::to_string(min) + "~" + std::to_string(max) + " (" + std::to_string(kFirstNewGeneral) + "번 이상)";
}

constexpr auto kKeyRows = records::keyRowsOf(kGeneralRows);

}  // namespace

std::string officeHelp() { return joined(kOfficeNames) + " (직위가 있는 신분만)"; }
std::string cityHelp() { return "1~" + std::to_string(kCityCount); }
std::string skillsHelp() { return "특기 이름을 쉼표로 (빈 값은 없음): " + joined(gamefiles::kSkillNames); }
std::string tacticsHelp() {
  return "레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~" +
         std::to_string(records::kMaxTacticLevel);
}
std::string birthHelp() { return newOnly(kMinBirthYear, kMaxBirthYear); }
std::string faceHelp() { return newOnly(gamefiles::kMinFace, kMaxFace); }

std::vector<std::string> generalCells(const GeneralAreas& stored, const GeneralValues& values, std::string_view name,
                                      std::optional<int> listFace) {
  const GeneralContext ctx{.number = stored.number, .name = name, .listFace = listFace};
  std::vector<std::string> cells;
  cells.reserve(kGeneralRowCount);
  for (GeneralRow r : allGeneralRows()) cells.push_back(codecOf(r).format(stored, values, ctx, r));
  return cells;
}

const records::KindDeclaration& generalKind() {
  static const records::KindDeclaration kind{
      .command = "general",
      .word = "장수",
      .file = "svd_0K.sav",
      .base = gamefiles::save::kGenerals,
      .recordSize = kRecordSize,
      .recordCount = kGeneralCount,
      .rows = kKeyRows,
  };
  return kind;
}

}  // namespace ternolk::generals
