/*
 * Collects the describers into one list, wrapping some in lambdas that share the names read from
 * the game folder.
 */
#include "changes/describers.h"

#include <memory>

#include "changes/folder_names.h"

namespace ternolk::changes {

history::Describers allDescribers(std::optional<gamefiles::GameFolder> folder) {
  // The lambdas hold copies of this pointer, which keeps the names alive after the return; without
  // a folder they pass null.
  std::shared_ptr<FolderNames> names;
  if (folder) names = std::make_shared<FolderNames>(std::move(*folder));
  history::Describers d;
  d.add([names](const auto& areas, auto& w) { describeSaveGenerals(areas, w, names.get()); });
  d.add([names](const auto& areas, auto& w) { describeSaveCities(areas, w, cities::cityKind(), names.get()); });
  d.add(describePictures);
  d.add(describeItemDefinitions);
  d.add([names](const auto& areas, auto& w) { describeItemOwners(areas, w, names.get()); });
  d.add(describeScenarioGenerals);
  d.add(describeSystemGenerals);
  return d;
}

}  // namespace ternolk::changes
