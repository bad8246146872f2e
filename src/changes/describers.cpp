#include "changes/describers.h"

namespace ternolk::changes {

history::Describers allDescribers() {
  history::Describers d;
  d.add(describeSaveGenerals);
  d.add(describeSaveCities);
  d.add(describePictures);
  d.add(describeItemDefinitions);
  d.add(describeItemOwners);
  d.add(describeScenarioGenerals);
  d.add(describeSystemGenerals);
  return d;
}

}  // namespace ternolk::changes
