#pragma once
// A record kind as every surface meets it: its declaration, whether its
// records belong to a save slot, how its table opens, the game files its
// records live in and the editor a record opens in. The registry lists the
// modules; the command line, 일람, the main window's menu, comparison and the
// history iterate it, so a kind is added by one module and one line there.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// Every kind, in the order the program lists them.
std::span<const KindModule* const> kindModules();
// The kind whose command name is `command` ("general"); null when none.
const KindModule* kindOfCommand(std::string_view command);
// The history's words for every kind, and for the pictures. With the game
// folder, forces read with their rulers and item owners with their names, as
// the folder holds them now; without it, by number.
history::Describers allDescribers(std::optional<gamefiles::GameFolder> folder = std::nullopt);
// The kind's table; a kind that needs a slot refuses to open without one, and
// a kind without slots ignores the one given.
Result<std::unique_ptr<RecordTable>> openTable(const KindModule& kind, const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot);

// The program's own kinds.
const KindModule& generalModule();
const KindModule& cityModule();
const KindModule& itemModule();
const KindModule& newGeneralModule();

// Adds a kind to the registry while the object lives (a kind a test declares).
class KindRegistration {
public:
  explicit KindRegistration(const KindModule& kind);
  ~KindRegistration();
  KindRegistration(const KindRegistration&) = delete;
  KindRegistration& operator=(const KindRegistration&) = delete;

private:
  const KindModule* kind_;
};

}  // namespace ternolk::tables
