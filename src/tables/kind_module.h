#pragma once
// A record kind as every surface meets it: its declaration, whether its
// records belong to a save slot, how its table opens, the game files its
// records live in and the editor a record opens in. Each kind's folder makes
// its own module (generals/general_module.h, …); the registry of kinds
// (kinds/kind_registry.h) lists them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/describe.h"
#include "records/kind.h"
#include "tables/record_table.h"

namespace ternolk::changes {
class FolderNames;
}

namespace ternolk::tables {

enum class SlotUse { Required, Optional, None };  // whether the kind's records come with a save slot

struct KindModule {
  const records::KindDeclaration& (*declaration)();
  SlotUse slot = SlotUse::None;
  // The kind's table; with a slot where the kind reads one. Each reads what it
  // shows in a few reads of whole areas; a failed read gives the file's message.
  Result<std::unique_ptr<RecordTable>> (*open)(const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot) = nullptr;
  // The game files its records are read from and written to, with `slot`.
  std::vector<std::string> (*files)(std::optional<gamefiles::Slot> slot) = nullptr;
  // The file the field `key` of record `record` is written to.
  std::string (*fileOf)(std::int64_t record, std::string_view key, std::optional<gamefiles::Slot> slot) = nullptr;
  records::Editor editor = records::Editor::None;  // where a record opens; None: nowhere
  // The history's words for the areas of its records ("장수 42 조운 · 무력 74 → 99");
  // with names, references read with them as the folder holds them now.
  void (*describe)(const std::vector<history::AreaChange>& areas, history::ChangeWords& words,
                   changes::FolderNames* names) = nullptr;

  const records::KindDeclaration& kind() const { return declaration(); }
  std::string_view command() const { return declaration().command; }
  std::string_view word() const { return declaration().word; }
  bool needsSlot() const { return slot == SlotUse::Required; }
};

// For a kind whose records live in the open save: its file, with `slot`.
std::vector<std::string> saveFiles(std::optional<gamefiles::Slot> slot);
std::string saveFileOf(std::int64_t record, std::string_view key, std::optional<gamefiles::Slot> slot);

}  // namespace ternolk::tables
