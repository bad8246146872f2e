#pragma once
// The describers of the program's records: each kind's module names its own
// (tables::allDescribers composes them); the pictures are described here too.
#include <optional>
#include <vector>

#include "gamefiles/game_folder.h"
#include "cities/city_kind.h"
#include "history/describe.h"

namespace ternolk::changes {

class FolderNames;

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                          FolderNames* names = nullptr);
// Over a city declaration other than the program's own, its plain rows are described as well.
void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        const records::KindDeclaration& kind = cities::cityKind(), FolderNames* names = nullptr);
void describePictures(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        FolderNames* names = nullptr);
// A kind's records in the one file its declaration names, by its plain rows.
void describeDeclared(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                      const records::KindDeclaration& kind);
// The new-general editor's tables: scenario generals of D_sce.s8, system records of svd_sys.sav.
void describeScenarioGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeSystemGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);

}  // namespace ternolk::changes
