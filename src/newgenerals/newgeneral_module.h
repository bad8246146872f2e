#pragma once
// The new generals as one module: the kind's entry in the registry, the table
// of the scenario generals and the used new-general records, and the history's
// words for both files.
#include <memory>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/describe.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::tables {

const KindModule& newGeneralModule();
// Scenario generals and the used new-general records, by their list positions.
Result<std::unique_ptr<RecordTable>> openNewGenerals(const gamefiles::GameFolder& folder);

}  // namespace ternolk::tables

namespace ternolk::changes {

// Scenario generals of D_sce.s8 and system records of svd_sys.sav, each named
// as the kind's list and `show` name it ("신장수 600 관우 운장"): a system
// record by its list position in `folder` as it is now; without the folder, or
// for a record not listed now, by its record number ("신장수 3번 레코드").
void describeNewGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                         const gamefiles::GameFolder* folder);

}  // namespace ternolk::changes
