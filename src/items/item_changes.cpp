// Words for items: the definitions in D_sce.s8 and the owner entries of a save.
#include <string>

#include "items/item_module.h"
#include "changes/folder_names.h"
#include "changes/record_words.h"
#include "gamefiles/cp949.h"
#include "gamefiles/item_offsets.h"
#include "items/item_kind.h"
#include "items/item_record.h"

namespace ternolk::changes {

namespace {

// "장수 650 관우" when the folder names the general.
std::string ownerText(std::int16_t owner, std::string_view file, FolderNames* names) {
  if (owner < 0) return "상인";
  std::string text = "장수 " + std::to_string(owner);
  if (names)
    if (auto name = names->generalName(file, owner); !name.empty()) text += " " + name;
  return text;
}

bool isScenarioFile(std::string_view file) { return sameName(file, gamefiles::scenario::kFile); }

}  // namespace

void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  // A definition is named by its list position and its name as written.
  const RecordName name = [](std::string_view, const RecordView& v) {
    return v.has(items::kNameOffset, items::kNameSize) ? items::decodeName(v.after()) : std::string();
  };
  describeRecords(
      areas, {"아이템 위치", isScenarioFile, gamefiles::scenario::kItems, items::kRecordSize, items::kItemCount}, name,
      [&](std::string_view, const RecordView& v, const std::string& p) {
        if (v.has(items::kNameOffset, items::kNameSize)) {
          v.name(w, items::kNameOffset, items::kNameSize);
          if (v.changed(items::kNameOffset, items::kNameSize))
            w.line(p +
                   arrow(items::itemKind().label("name"), items::decodeName(v.before()), items::decodeName(v.after())));
        }
        // The kind reads by its name ("종류 명마 → 무기"), the power as a number.
        if (v.has(items::kKindOffset, 1)) {
          v.name(w, items::kKindOffset, 1);
          if (v.changed(items::kKindOffset, 1))
            w.line(p + arrow(items::itemKind().label("kind"), items::kindText(v.before()[items::kKindOffset]),
                             items::kindText(v.after()[items::kKindOffset])));
        }
        describeFields(v, records::FieldTable(&items::kPowerField, 1), p, w);
        if (v.has(items::kSkillOffset, 1)) {
          v.name(w, items::kSkillOffset, 1);
          if (v.changed(items::kSkillOffset, 1))
            w.line(p + arrow(items::itemKind().label("skill"),
                             std::string(items::skillText(v.before()[items::kSkillOffset])),
                             std::string(items::skillText(v.after()[items::kSkillOffset]))));
        }
      });
}

void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w, FolderNames* names) {
  namespace save = gamefiles::save;
  describeRecords(areas, {"아이템", isSaveFile, save::kItemOwners, save::kItemOwnerSize, 256}, nullptr,
                  [&](std::string_view file, const RecordView& v, const std::string& p) {
                    if (!v.has(0, 2)) return;
                    v.name(w, 0, 2);
                    if (v.changed(0, 2))
                      w.line(p + arrow(items::itemKind().label("owner"), ownerText(getI16(v.before(), 0), file, names),
                                       ownerText(getI16(v.after(), 0), file, names)));
                  });
}

}  // namespace ternolk::changes
