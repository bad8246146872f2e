// The items as the registry lists them.
#include "items/item_module.h"

#include "gamefiles/game_files.h"
#include "items/item_kind.h"

namespace ternolk::tables {

const KindModule& itemModule() {
  // Definitions live in the scenario file, their owners in the save.
  static const KindModule kind{
      .declaration = items::itemKind,
      .slot = SlotUse::Optional,
      .open = openItems,
      .files =
          [](std::optional<gamefiles::Slot> s) {
            std::vector<std::string> files{gamefiles::scenario::kFile};
            if (s) files.push_back(s->fileName());
            return files;
          },
      .fileOf =
          [](std::int64_t, std::string_view key, std::optional<gamefiles::Slot> s) {
            return key == "owner" && s ? s->fileName() : std::string(gamefiles::scenario::kFile);
          },
      .editor = records::Editor::ItemDefinition,
      .describe =
          [](const auto& areas, auto& w, changes::FolderNames* names) {
            changes::describeItemDefinitions(areas, w);
            changes::describeItemOwners(areas, w, names);
          },
  };
  return kind;
}

}  // namespace ternolk::tables
