#pragma once
// What every command group of ternolk-cli shares: the exit codes, the parsed
// global options, the chosen command's action, and the argument shapes that
// recur (a save slot, a record number, KEY=VALUE lists).
//
// A command group is one file with one registration function
// (`CLI::App* addXxxCommands(CLI::App&, Context&)`, returning the group so
// another file may add commands to it), listed in cli_app.cpp. The groups
// build their commands with the functions below, never with CLI11 itself:
// CLI11's header alone costs several seconds in every file that includes it,
// so only cli_common.cpp and cli_app.cpp do. JSON lives in cli_json.h, for the
// files that build documents.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "records/codings.h"

namespace CLI {
class App;
}
namespace ternolk::tables {
struct KindModule;
}

namespace ternolk::cli {

// Exit codes of the command-line contract.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFile = 1;   // a game file missing, short, unreadable or not writable
inline constexpr int kExitUsage = 2;  // usage error or a value out of range
// A fault of this program (an exception nothing expected): not a file problem,
// so a script does not take it for one.
inline constexpr int kExitInternal = 3;

// Filled by the parser; the chosen subcommand sets `action`, which runs after
// the whole command line parsed, so a usage error never half-runs a command.
struct Context {
  std::optional<std::string> gameDir;  // --game
  bool json = false;                   // --json
  std::function<int()> action;
  bool needsFolder = true;               // false for a command that never opens the game folder
  bool readOnly = false;                 // the command only reads (list, show, export, …)
  std::string command;                   // the chosen command's own name ("show", "history", …)
  std::optional<std::string> storedDir;  // the settings file's folder, read before the action runs
  // The command's write session: its journal, and the bytes it read under the
  // lock, so a write over bytes another program changed since is refused.
  // run() gives it the journal; without one nothing is written.
  std::shared_ptr<gamefiles::WriteSession> session = std::make_shared<gamefiles::WriteSession>();

  // --game, else the folder stored in the settings file, else the current directory.
  gamefiles::GameFolder folder() const;
  // Reads the settings file when --game is not given; a settings file that
  // cannot be read is an error naming it (every command reports it alike).
  Status readStoredFolder();
};

// Parses the command line and runs the chosen command; returns the exit code.
// `args` excludes the program name; every write goes through `journal`.
int run(const std::vector<std::string>& args, gamefiles::WriteJournal* journal);

// ---- Registration of the command groups (one file each).
// Each returns its group (nullptr for the top-level commands of foundation).
CLI::App* addFoundationCommands(CLI::App& app, Context& ctx);  // demo, slots, names
CLI::App* addGeneralCommands(CLI::App& app, Context& ctx);
CLI::App* addCityCommands(CLI::App& app, Context& ctx);
CLI::App* addPictureCommands(CLI::App& app, Context& ctx);
CLI::App* addItemCommands(CLI::App& app, Context& ctx);
CLI::App* addNewGeneralCommands(CLI::App& app, Context& ctx);
CLI::App* addCardCommands(CLI::App& app, Context& ctx);  // newgeneral card …
CLI::App* addHistoryCommands(CLI::App& app, Context& ctx);
CLI::App* addTableCommands(CLI::App& app, Context& ctx);  // export/import in the record groups; returns nullptr
CLI::App* addDiffCommands(CLI::App& app, Context& ctx);   // diff in the record groups; returns nullptr

// ---- Building blocks for commands.

// A command group: `name` with subcommands, one of which must be given, or,
// when `alone` is set, none (then `alone` runs).
CLI::App* addGroup(CLI::App& app, Context& ctx, const std::string& name, const std::string& help,
                   std::function<int()> alone = nullptr);
// A command inside a group (or at the top).
CLI::App* addCommand(CLI::App* parent, const std::string& name, const std::string& help);
CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& help);
// Text after the command's options in its --help (e.g. the keys of a set command).
void setFooter(CLI::App* cmd, const std::string& text);
// `cmd` runs `action` when it is the chosen command; `needsFolder` false for
// a command that never opens the game folder (the settings file is then not read).
void setAction(CLI::App* cmd, Context& ctx, std::function<int()> action, bool needsFolder = true);
// The subcommand `name` of `app` (a group added before); nullptr when none.
CLI::App* findGroup(CLI::App& app, const std::string& name);
// A flag such as `--dry-run`.
void addFlag(CLI::App* cmd, const std::string& name, bool& value, const std::string& help);
// `--json` on a show or list command.
void addJsonFlag(CLI::App* cmd, Context& ctx);
// `--slot K`, K in 1..9.
void addSlotOption(CLI::App* cmd, int& slot, bool required = true);
// Another optional slot option (`--with-slot B`), 1..9; `slot` keeps 0 when not given.
void addSlotOption(CLI::App* cmd, const std::string& name, int& slot, const std::string& help);
// An optional text option (`--with-folder DIR`).
void addTextOption(CLI::App* cmd, const std::string& name, std::string& value, const std::string& help,
                   const std::string& typeName);
// The slot of a number addSlotOption has checked.
inline gamefiles::Slot slotNumbered(int k) { return gamefiles::Slot::fromNumber(k).value(); }
// A number positional inside [min, max] by the one number rule of typed
// numbers (records::parseDecimal: " 5" and "5.0" are 5, checked as typed,
// then rounded); `what` names it in messages ("장수 번호").
void addNumberArgument(CLI::App* cmd, const std::string& name, int& value, int min, int max, const std::string& what);
void addNumberArgument(CLI::App* cmd, const std::string& name, long long& value, long long min, long long max,
                       const std::string& what);
// A required text positional; `check`, when given, returns the message for a
// text it refuses and an empty string otherwise.
using TextCheck = std::function<std::string(const std::string&)>;
void addTextArgument(CLI::App* cmd, const std::string& name, std::string& value, const std::string& help,
                     TextCheck check = nullptr);

using Assignments = std::vector<std::pair<std::string, std::string>>;
// One or more KEY=VALUE positionals; each must contain '=' after a key, and a
// key given twice is a usage error (which of two values was meant is a guess).
void addAssignmentsArgument(CLI::App* cmd, std::vector<std::string>& texts);
// KEY=VALUE texts (checked by the parser) split at the first '='.
Assignments splitAssignments(const std::vector<std::string>& texts);

// The common shape of a record inside a save: "list --slot K [--json]",
// "show --slot K N [--json]" and "set --slot K N KEY=VALUE...". `keyHelp`
// (one key a line, with its range) is the footer of `set --help`.
struct SlotRecord {
  int slot = 0;    // 1..9
  int number = 0;  // inside the group's range
  Assignments assignments;
};
struct SlotRecordCommands {
  std::string numberName;  // e.g. "N"
  std::string what;        // e.g. "장수 번호"
  int min = 0;
  int max = 0;
  std::string listHelp;
  std::string showHelp;
  std::string setHelp;
  std::string keyHelp;
  std::function<int(const Context&, int slot)> list;
  std::function<int(const Context&, const SlotRecord&)> show;
  std::function<int(const Context&, const SlotRecord&)> set;
  // When given, `set --slot K --where KEY=VALUE[,…] KEY=VALUE…` sets the
  // fields on every matching record (cmd_tables.cpp).
  std::function<int(const Context&, int slot, const Assignments& where, const Assignments& set)> setWhere;
};
void addSlotRecordCommands(CLI::App* group, Context& ctx, SlotRecordCommands commands);

// The arguments of a set command that also takes `--where`: either
// "N KEY=VALUE…" (one record, `one`) or "--where KEY=VALUE[,…] KEY=VALUE…"
// (every matching record, `many`).
struct WhereSetCommand {
  std::string numberName;  // e.g. "I"
  std::string what;        // e.g. "아이템 목록 위치"
  int min = 0;
  int max = 0;
  std::function<int(int number, const Assignments& set)> one;
  std::function<int(const Assignments& where, const Assignments& set)> many;
};
void addWhereSetArguments(CLI::App* set, Context& ctx, WhereSetCommand command);
// `KIND set --where` of any kind (slot 0: none given; cmd_tables.cpp); `one`:
// the record named by the key column, which must be there.
int setWhere(const Context& ctx, const tables::KindModule& kind, int slot, const Assignments& where,
             const Assignments& set, bool one = false);

// The text of `show` for record `key` of a kind: the heading, then every
// column as its label, key and the words it shows (a force with its ruler, a
// city with its name). nullopt when the kind's table has no such record.
std::optional<int> showText(const Context& ctx, const tables::KindModule& kind, int slot, std::int64_t key,
                            const std::string& heading);
// The text of `list`: a line of the chosen columns' labels (every column when
// none are named), then a line per record of the words the cells show.
int listText(const Context& ctx, const tables::KindModule& kind, int slot,
             std::initializer_list<std::string_view> keys = {});

// The error of a command line that cannot run as given (exit 2).
inline Error usageError(std::string message) { return Error{ErrorKind::Range, std::move(message)}; }
// Prints the message on stderr and returns the exit code for the error.
int fail(const Error& error);
int usage(const std::string& message);

}  // namespace ternolk::cli
