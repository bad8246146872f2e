// The registry of record kinds: one line per kind.
#include <algorithm>

#include "tables/kind_module.h"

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

KindRegistration::KindRegistration(const KindModule& kind) : kind_(&kind) { registry().push_back(kind_); }

KindRegistration::~KindRegistration() { std::erase(registry(), kind_); }

}  // namespace ternolk::tables
