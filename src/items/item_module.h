#pragma once
// The items as one module: the kind's entry in the registry, the table of the
// item definitions (with their owners where a slot is open) and the history's
// words for both.
#include <memory>
#include <optional>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/describe.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::changes {
class FolderNames;
}

namespace ternolk::tables {

const KindModule& itemModule();
// Item definitions in list order; with a slot also their owners there.
Result<std::unique_ptr<RecordTable>> openItems(const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot);

}  // namespace ternolk::tables

namespace ternolk::changes {

void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        FolderNames* names = nullptr);

}  // namespace ternolk::changes
