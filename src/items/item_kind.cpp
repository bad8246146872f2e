#include "items/item_kind.h"

#include <string>
#include <vector>

#include "gamefiles/item_offsets.h"
#include "items/item_record.h"
#include "items/item_store.h"

namespace ternolk::items {

const records::KindDeclaration& itemKind() {
  using records::KeyRow;
  using records::Refers;
  static const std::string nameHelp = std::to_string(kMaxNameChars) + "글자까지";
  static const std::string ownerHelp =
      "장수 번호 0~" + std::to_string(kMaxGeneral) + ", 상인은 -1 (--where와 --slot K로)";
  static const std::vector<KeyRow> rows = [] {
    std::vector<KeyRow> r;
    r.push_back({.key = "position", .label = "위치", .readOnly = true, .number = true});
    r.push_back(
        {.key = "number", .label = "번호", .readOnly = true, .number = true, .offset = kNumberOffset, .width = 1});
    r.push_back({.key = "name", .label = "아이템 이름", .help = nameHelp, .offset = kNameOffset, .width = kNameSize});
    r.push_back(records::plainRow(kKindField));
    r.push_back({.key = "kind_name", .label = "종류 이름", .readOnly = true, .wordsOf = "kind"});
    r.push_back(
        {.key = "picture", .label = "그림", .readOnly = true, .number = true, .offset = kPictureOffset, .width = 1});
    r.push_back(records::plainRow(kPowerField));
    r.push_back({.key = "skill",
                 .label = "특기",
                 .help = "특기 이름 (용맹 … 신산) 또는 없음",
                 .noneAllowed = true,
                 .offset = kSkillOffset,
                 .width = 1});
    // With a slot: the owner entry of the item's number in the save.
    r.push_back({.key = "owner",
                 .label = "소유",
                 .help = ownerHelp,
                 .number = true,
                 .refers = Refers::General,
                 .noneAllowed = true});
    r.push_back({.key = "owner_name", .label = "소유 장수", .readOnly = true, .wordsOf = "owner"});
    return r;
  }();
  static const records::KindDeclaration kind{
      .command = "item",
      .word = "아이템",
      .file = gamefiles::scenario::kFile,
      .base = gamefiles::scenario::kItems,
      .recordSize = kRecordSize,
      .recordCount = kItemCount,
      .rows = rows,
  };
  return kind;
}

}  // namespace ternolk::items
