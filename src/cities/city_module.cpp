// The cities as the registry lists them.
#include "cities/city_module.h"

#include "cities/city_kind.h"

namespace ternolk::tables {

const KindModule& cityModule() {
  static const KindModule kind{
      .declaration = cities::cityKind,
      .slot = SlotUse::Required,
      .open = [](const gamefiles::GameFolder& f, std::optional<gamefiles::Slot> s) { return openCities(f, *s); },
      .files = saveFiles,
      .fileOf = saveFileOf,
      .editor = records::Editor::City,
      .describe = [](const auto& areas, auto& w,
                     changes::FolderNames* names) { changes::describeSaveCities(areas, w, cities::cityKind(), names); },
  };
  return kind;
}

}  // namespace ternolk::tables
