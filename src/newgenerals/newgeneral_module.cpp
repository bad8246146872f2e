// The new generals as the registry lists them.
#include "newgenerals/newgeneral_module.h"

#include "changes/folder_names.h"
#include "gamefiles/game_files.h"
#include "newgenerals/newgeneral_kind.h"
#include "newgenerals/newgeneral_store.h"

namespace ternolk::tables {

namespace {
namespace scenario = gamefiles::scenario;
namespace sy = gamefiles::sysfile;
using newgenerals::kFirstSystemPosition;
using newgenerals::newGeneralKind;
}  // namespace

const KindModule& newGeneralModule() {
  // Scenario generals in the scenario file, new generals in the system file.
  static const KindModule kind{
      .declaration = newGeneralKind,
      .slot = SlotUse::None,
      .open = [](const gamefiles::GameFolder& f, std::optional<gamefiles::Slot>) { return openNewGenerals(f); },
      .files =
          [](std::optional<gamefiles::Slot>) {
            return std::vector<std::string>{sy::kFile, scenario::kFile};
          },
      .fileOf =
          [](std::int64_t position, std::string_view, std::optional<gamefiles::Slot>) {
            return std::string(position >= kFirstSystemPosition ? sy::kFile : scenario::kFile);
          },
      .editor = records::Editor::NewGeneral,
      .describe =
          [](const auto& areas, auto& w, changes::FolderNames* names) {
            changes::describeNewGenerals(areas, w, names ? &names->folder() : nullptr);
          },
  };
  return kind;
}

}  // namespace ternolk::tables
