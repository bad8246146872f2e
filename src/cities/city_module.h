#pragma once
// The cities as one module: the kind's entry in the registry, the table of a
// slot's cities and the history's words for their records.
#include <memory>
#include <vector>

#include "cities/city_kind.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/describe.h"
#include "records/kind.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::changes {
class FolderNames;
}

namespace ternolk::tables {

const KindModule& cityModule();
Result<std::unique_ptr<RecordTable>> openCities(const gamefiles::GameFolder& folder, gamefiles::Slot slot);
// The cities' table over a declaration of the city record other than the
// program's own (one with a row more, say): its plain rows read and write
// their own bytes.
Result<std::unique_ptr<RecordTable>> openCities(const gamefiles::GameFolder& folder, gamefiles::Slot slot,
                                                const records::KindDeclaration& kind);

}  // namespace ternolk::tables

namespace ternolk::changes {

// Over a city declaration other than the program's own, its plain rows are described as well.
void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        const records::KindDeclaration& kind = cities::cityKind(), FolderNames* names = nullptr);

}  // namespace ternolk::changes
