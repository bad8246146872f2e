#pragma once
// The registry of record kinds: every kind's module, in the order the program
// lists them. The command line, 일람, the main window's menu, comparison and
// the history iterate it, so a kind is added by its folder and one line in
// kind_registry.cpp.
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/describe.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::tables {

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
