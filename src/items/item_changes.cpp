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

bool isScenarioFile(std::string_view file) { return sameName(file, gamefiles::scenario::kFile); }

const std::vector<DeclaredRow<items::ItemCodec, items::ItemRow>>& rows() {
  static const auto all = declaredRows<items::ItemRow>(items::kItemRows);
  return all;
}

}  // namespace

void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  // A definition is named by its list position and its name as written.
  const RecordName name = [](std::string_view, const RecordView& v) {
    return v.has(items::kNameOffset, items::kNameSize) ? items::decodeName(v.after()) : std::string();
  };
  describeRecords(areas,
                  {"아이템 위치", isScenarioFile, gamefiles::scenario::kItems, items::kRecordSize, items::kItemCount},
                  name, [&](std::string_view file, const RecordView& v, const std::string& p) {
                    const items::Item a = items::Item::fromBytes(v.before()), b = items::Item::fromBytes(v.after());
                    describeRows<items::ItemRow, items::ItemCodec>(
                        v, items::kDefinitionArea, rows(), a, items::ItemValues{}, b, items::ItemValues{},
                        items::ItemContext{.position = v.index}, records::NamesNow{file, nullptr}, p, w);
                  });
}

void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w, FolderNames* names) {
  namespace save = gamefiles::save;
  describeRecords(
      areas, {"아이템", isSaveFile, save::kItemOwners, save::kItemOwnerSize, 256}, nullptr,
      [&](std::string_view file, const RecordView& v, const std::string& p) {
        const auto owner = [&](const Bytes& b) { return items::ItemValues{.changes = {}, .owner = getI16(b, 0)}; };
        describeRows<items::ItemRow, items::ItemCodec>(
            v, items::kOwnerArea, rows(), items::Item{}, owner(v.before()), items::Item{}, owner(v.after()),
            items::ItemContext{.position = v.index, .withSlot = true}, records::NamesNow{file, names}, p, w);
      });
}

}  // namespace ternolk::changes
