// The generals as the registry lists them.
#include "generals/general_module.h"

#include "generals/general_kind.h"

namespace ternolk::tables {

const KindModule& generalModule() {
  static const KindModule kind{
      .declaration = generals::generalKind,
      .slot = SlotUse::Required,
      .open = [](const gamefiles::GameFolder& f, std::optional<gamefiles::Slot> s) { return openGenerals(f, *s); },
      .files = saveFiles,
      .fileOf = saveFileOf,
      .editor = records::Editor::General,
      .describe = [](const auto& areas, auto& w,
                     changes::FolderNames* names) { changes::describeSaveGenerals(areas, w, names); },
  };
  return kind;
}

}  // namespace ternolk::tables
