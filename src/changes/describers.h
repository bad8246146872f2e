#pragma once
// Every describer of the program in one place, for the editor and ternolk-cli
// alike. An editor that writes a new kind of record adds its describer here.
#include <optional>
#include <vector>

#include "gamefiles/game_folder.h"
#include "cities/city_kind.h"
#include "history/describe.h"

namespace ternolk::changes {

class FolderNames;

// With the game folder, forces read with their rulers ("세력 3 · 유비 → 5 · 조조")
// and item owners with their names, as the folder holds them now; without it,
// by number.
history::Describers allDescribers(std::optional<gamefiles::GameFolder> folder = std::nullopt);

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                          FolderNames* names = nullptr);
// Over a city declaration other than the program's own, its plain rows are described as well.
void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        const records::KindDeclaration& kind = cities::cityKind(), FolderNames* names = nullptr);
void describePictures(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                        FolderNames* names = nullptr);
// The new-general editor's tables: scenario generals of D_sce.s8, system records of svd_sys.sav.
void describeScenarioGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeSystemGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);

}  // namespace ternolk::changes
