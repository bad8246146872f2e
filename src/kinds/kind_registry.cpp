// The registry of record kinds: one line per kind.
#include <algorithm>
#include <memory>

#include "kinds/kind_registry.h"

#include "changes/describers.h"
#include "changes/folder_names.h"
#include "cities/city_module.h"
#include "generals/general_module.h"
#include "items/item_module.h"
#include "newgenerals/newgeneral_module.h"

namespace ternolk::tables {

namespace {

std::vector<const KindModule*>& registry() {
  static std::vector<const KindModule*> kinds = {
      &generalModule(),
      &cityModule(),
      &itemModule(),
      &newGeneralModule(),
  };
  return kinds;
}

}  // namespace

std::span<const KindModule* const> kindModules() { return registry(); }

const KindModule* kindOfCommand(std::string_view command) {
  for (const KindModule* k : kindModules())
    if (k->command() == command) return k;
  return nullptr;
}

Result<std::unique_ptr<RecordTable>> openTable(const KindModule& kind, const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot) {
  if (kind.needsSlot() && !slot) return Error{ErrorKind::Other, "세이브를 먼저 여십시오"};
  return kind.open(folder, kind.slot == SlotUse::None ? std::nullopt : slot);
}

history::Describers allDescribers(std::optional<gamefiles::GameFolder> folder) {
  std::shared_ptr<changes::FolderNames> names;
  if (folder) names = std::make_shared<changes::FolderNames>(std::move(*folder));
  history::Describers d;
  for (const KindModule* k : kindModules())
    if (k->describe)
      d.add([names, describe = k->describe](const auto& areas, auto& w) { describe(areas, w, names.get()); });
  d.add(changes::describePictures);
  return d;
}

KindRegistration::KindRegistration(const KindModule& kind) : kind_(&kind) { registry().push_back(kind_); }

KindRegistration::~KindRegistration() { std::erase(registry(), kind_); }

}  // namespace ternolk::tables
