#pragma once
// Every describer of the program in one place, for the editor and ternolk-cli
// alike. An editor that writes a new kind of record adds its describer here.
#include <vector>

#include "history/describe.h"

namespace ternolk::changes {

history::Describers allDescribers();

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeSaveCities(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describePictures(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemDefinitions(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeItemOwners(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
// The new-general editor's tables: scenario generals of D_sce.s8, system records of svd_sys.sav.
void describeScenarioGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);
void describeSystemGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w);

}  // namespace ternolk::changes
