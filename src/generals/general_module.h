#pragma once
// The generals as one module: the kind's entry in the registry, the table of a
// slot's generals and the history's words for their records.
#include <memory>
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

const KindModule& generalModule();
Result<std::unique_ptr<RecordTable>> openGenerals(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

}  // namespace ternolk::tables

namespace ternolk::changes {

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                          FolderNames* names = nullptr);

}  // namespace ternolk::changes
