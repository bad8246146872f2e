#include "cli_common.h"

#include <iostream>
#include <limits>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "gamefiles/game_files.h"
#include "gamefiles/settings.h"
#include "platform/text_path.h"
#include "records/field_table.h"

namespace ternolk::cli {

gamefiles::GameFolder Context::folder() const {
  if (gameDir) return gamefiles::GameFolder(platform::pathFromUtf8(*gameDir), session);
  if (storedDir) return gamefiles::GameFolder(platform::pathFromUtf8(*storedDir), session);
  return gamefiles::GameFolder({}, session);
}

Status Context::readStoredFolder() {
  if (gameDir || !needsFolder) return Status::success();
  auto stored = gamefiles::readSettings(gamefiles::settingsReadPath());
  if (!stored) return stored.error();
  storedDir = *stored;
  return Status::success();
}

namespace {
// Commands that read the game folder and never write it.
bool readsOnly(const std::string& command) {
  // Compared by the command's own name, without its group, so "list" counts as reading in every
  // group. A read may go on when the write lock cannot be had, so a command that writes must not
  // take one of these names.
  for (const char* name : {"slots", "names", "list", "show", "export", "diff", "history"})
    if (command == name) return true;
  return false;
}
}  // namespace

// With no action of its own the group demands a subcommand; with one, the bare group name is a
// command too.
CLI::App* addGroup(CLI::App& app, Context& ctx, const std::string& name, const std::string& help,
                   std::function<int()> alone) {
  auto* group = app.add_subcommand(name, help);
  if (!alone) {
    group->require_subcommand(1);
    return group;
  }
  group->require_subcommand(0, 1);
  // A group's callback runs after its subcommand's: it acts only when none was given.
  group->callback([group, &ctx, name, alone = std::move(alone)] {
    // Without this test the group's action would replace the one its subcommand has just stored.
    if (!group->get_subcommands().empty()) return;
    ctx.action = alone;
    ctx.command = name;
    ctx.readOnly = readsOnly(name);
  });
  return group;
}

CLI::App* addCommand(CLI::App* parent, const std::string& name, const std::string& help) {
  return parent->add_subcommand(name, help);
}
CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& help) {
  return parent.add_subcommand(name, help);
}

void setFooter(CLI::App* cmd, const std::string& text) { cmd->footer(text); }

// The callback only notes what to do. The action itself waits until the whole line has parsed and
// the folder's lock has been dealt with, so a usage error later on the line leaves the files
// untouched.
void setAction(CLI::App* cmd, Context& ctx, std::function<int()> action, bool needsFolder) {
  cmd->callback([&ctx, cmd, action = std::move(action), needsFolder] {
    ctx.action = action;
    ctx.needsFolder = needsFolder;
    ctx.command = cmd->get_name();
    ctx.readOnly = readsOnly(ctx.command);
  });
}

CLI::App* findGroup(CLI::App& app, const std::string& name) {
  // With an empty filter CLI11 returns every registered subcommand; without an argument it would
  // return those parsed so far, which are none during registration. Groups nested deeper are not
  // searched, and an unknown name gives null.
  for (auto* sub : app.get_subcommands({}))
    if (sub->get_name() == name) return sub;
  return nullptr;
}

void addFlag(CLI::App* cmd, const std::string& name, bool& value, const std::string& help) {
  cmd->add_flag(name, value, help);
}

void addJsonFlag(CLI::App* cmd, Context& ctx) { cmd->add_flag("--json", ctx.json, "JSON 문서 하나로 출력합니다"); }

namespace {

// A ceiling this high only keeps the number inside its type; help and
// messages then speak of a floor alone.
bool unbounded(long long max) { return max >= std::numeric_limits<int>::max(); }

// 1 and 9 give "1~9"; 1 and the largest int give "1 이상".
std::string rangeText(long long min, long long max) {
  return std::to_string(min) + (unbounded(max) ? " 이상" : "~" + std::to_string(max));
}

// A number typed on the command line, by the one rule of every window and
// command (CLI11's own integer conversion would take "010" as octal and
// "0x10" as hexadecimal): checked against [min, max] as typed, then rounded.
std::optional<long long> numberIn(const std::string& text, long long min, long long max) {
  const auto d = records::parseDecimal(text);
  // The bounds are compared before rounding, so for 1 to 9 both 0.6 and 9.4 are refused although
  // they would round to 1 and 9. As the bounds are whole numbers, rounding cannot leave the range
  // afterwards.
  if (!d || records::compareDecimal(*d, min) < 0 || records::compareDecimal(*d, max) > 0) return std::nullopt;
  return records::roundDecimal(*d);
}

CLI::Validator numberRule(long long min, long long max, const std::string& what) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // CLI11 takes an empty string as acceptance and any other text as the error message.
        if (numberIn(text, min, max)) return {};
        const std::string whatIs = gamefiles::withParticle(what, gamefiles::Particle::EunNeun);
        if (unbounded(max)) return whatIs + " " + std::to_string(min) + " 이상입니다: " + text;
        return whatIs + " " + std::to_string(min) + "부터 " + std::to_string(max) + "까지입니다: " + text;
      },
      rangeText(min, max));
}

}  // namespace

void addSlotOption(CLI::App* cmd, int& slot, bool required) {
  auto* opt = cmd->add_option_function<std::string>(
      "--slot",
      [&slot](const std::string& text) { slot = static_cast<int>(*numberIn(text, 1, gamefiles::kSlotCount)); },
      "세이브 번호 (1~9)");
  opt->type_name("K")->check(numberRule(1, gamefiles::kSlotCount, "세이브 번호"));
  if (required) opt->required();
}

// For a command that names its slot option itself; this form is never required.
void addSlotOption(CLI::App* cmd, const std::string& name, int& slot, const std::string& help) {
  cmd->add_option_function<std::string>(
         name, [&slot](const std::string& text) { slot = static_cast<int>(*numberIn(text, 1, gamefiles::kSlotCount)); },
         help)
      ->type_name("K")
      ->check(numberRule(1, gamefiles::kSlotCount, "세이브 번호"));
}

void addTextOption(CLI::App* cmd, const std::string& name, std::string& value, const std::string& help,
                   const std::string& typeName) {
  cmd->add_option(name, value, help)->type_name(typeName);
}

void addNumberArgument(CLI::App* cmd, const std::string& name, long long& value, long long min, long long max,
                       const std::string& what) {
  cmd->add_option_function<std::string>(
         name, [&value, min, max](const std::string& text) { value = *numberIn(text, min, max); },
         what + " (" + rangeText(min, max) + ")")
      ->type_name("")
      ->required()
      ->check(numberRule(min, max, what));
}

// The bounds are ints here, so the narrowing cast cannot lose anything.
void addNumberArgument(CLI::App* cmd, const std::string& name, int& value, int min, int max, const std::string& what) {
  cmd->add_option_function<std::string>(
         name, [&value, min, max](const std::string& text) { value = static_cast<int>(*numberIn(text, min, max)); },
         what + " (" + rangeText(min, max) + ")")
      ->type_name("")
      ->required()
      ->check(numberRule(min, max, what));
}

void addTextArgument(CLI::App* cmd, const std::string& name, std::string& value, const std::string& help,
                     TextCheck check) {
  auto* opt = cmd->add_option(name, value, help)->type_name("")->required();
  if (check) opt->check(CLI::Validator([check = std::move(check)](std::string& text) { return check(text); }, ""));
}

void addAssignmentsArgument(CLI::App* cmd, std::vector<std::string>& texts) {
  auto* opt = cmd->add_option_function<std::vector<std::string>>(
      "KEY=VALUE",
      [&texts](const std::vector<std::string>& given) {
        std::set<std::string> keys;
        for (const auto& t : given) {
          const std::string key = t.substr(0, t.find('='));
          if (!keys.insert(key).second)
            throw CLI::ValidationError(
                "KEY=VALUE", "키 " + gamefiles::withParticle(key, gamefiles::Particle::EulReul) + " 두 번 적었습니다");
        }
        texts = given;
      },
      "바꿀 값들 (아래 키 목록)");
  opt->type_name("")->required()->check(CLI::Validator(
      [](std::string& text) -> std::string {
        const auto eq = text.find('=');
        if (eq == std::string::npos || eq == 0) return "KEY=VALUE 형식이 아닙니다: " + text;
        return {};
      },
      ""));
}

Assignments splitAssignments(const std::vector<std::string>& texts) {
  Assignments out;
  for (const auto& t : texts) {
    const auto eq = t.find('=');
    // Only the first '=' separates, so "name=a=b" gives the key "name" and the value "a=b". The
    // texts must have been checked before: without '=', npos + 1 wraps to 0 and the whole text
    // would become both key and value.
    out.emplace_back(t.substr(0, eq), t.substr(eq + 1));
  }
  return out;
}

void addWhereSetArguments(CLI::App* set, Context& ctx, WhereSetCommand command) {
  // With --where no record number comes first, so the positionals are read here.
  auto texts = std::make_shared<std::vector<std::string>>();
  auto where = std::make_shared<std::string>();
  auto shared = std::make_shared<WhereSetCommand>(std::move(command));
  CLI::Option* whereOption =
      set->add_option("--where", *where, "이 값들이 모두 같은 레코드마다 바꿉니다 (KEY=VALUE, 쉼표로 여럿)")
          ->type_name("KEY=VALUE[,KEY=VALUE…]");
  set->add_option(
         shared->numberName + " KEY=VALUE", *texts,
         shared->what + " (" + rangeText(shared->min, shared->max) + ", --where가 없을 때)와 바꿀 값들 (아래 키 목록)")
      ->type_name("")
      ->required();
  setAction(set, ctx, [texts, shared, where, whereOption] {
    auto checked = [](const std::vector<std::string>& all) -> std::optional<std::string> {
      std::set<std::string> keys;
      for (const auto& t : all) {
        if (t.find('=') == std::string::npos || t.front() == '=') return "KEY=VALUE 형식이 아닙니다: " + t;
        const std::string key = t.substr(0, t.find('='));
        if (!keys.insert(key).second)
          return "키 " + gamefiles::withParticle(key, gamefiles::Particle::EulReul) + " 두 번 적었습니다";
      }
      return std::nullopt;
    };
    // Given, even empty, --where chooses records: the next argument is never taken as a record number.
    if (whereOption->count() > 0) {
      if (where->empty()) return usage("--where에 KEY=VALUE가 필요합니다");
      if (auto bad = checked(*texts)) return usage(*bad);
      // Commas separate pairs; a piece without '=' belongs to the value before (skills=용맹,귀모).
      std::vector<std::string> pairs;
      std::size_t start = 0;
      while (start <= where->size()) {
        const std::size_t comma = std::min(where->find(',', start), where->size());
        std::string piece = where->substr(start, comma - start);
        if (piece.find('=') == std::string::npos && !pairs.empty()) pairs.back() += "," + piece;
        else pairs.push_back(piece);
        start = comma + 1;
      }
      if (auto bad = checked(pairs)) return usage("--where: " + *bad);
      return shared->many(splitAssignments(pairs), splitAssignments(*texts));
    }
    const std::string& n = texts->front();
    auto v = numberIn(n, shared->min, shared->max);
    if (!v)
      return usage(gamefiles::withParticle(shared->what, gamefiles::Particle::EunNeun) + " " +
                   std::to_string(shared->min) + "부터 " + std::to_string(shared->max) + "까지입니다: " + n);
    std::vector<std::string> rest(texts->begin() + 1, texts->end());
    if (rest.empty()) return usage("KEY=VALUE가 필요합니다");
    if (auto bad = checked(rest)) return usage(*bad);
    return shared->one(static_cast<int>(*v), splitAssignments(rest));
  });
}

void addSlotRecordCommands(CLI::App* group, Context& ctx, SlotRecordCommands commands) {
  auto target = std::make_shared<SlotRecord>();
  auto texts = std::make_shared<std::vector<std::string>>();
  auto shared = std::make_shared<SlotRecordCommands>(std::move(commands));

  auto* list = group->add_subcommand("list", shared->listHelp);
  addSlotOption(list, target->slot);
  addJsonFlag(list, ctx);
  setAction(list, ctx, [&ctx, target, shared] { return shared->list(ctx, target->slot); });

  auto* show = group->add_subcommand("show", shared->showHelp);
  addSlotOption(show, target->slot);
  addNumberArgument(show, shared->numberName, target->number, shared->min, shared->max, shared->what);
  addJsonFlag(show, ctx);
  setAction(show, ctx, [&ctx, target, shared] { return shared->show(ctx, *target); });

  auto* set = group->add_subcommand("set", shared->setHelp);
  addSlotOption(set, target->slot);
  set->footer("키 (KEY=VALUE, 범위):\n" + shared->keyHelp);
  if (!shared->setWhere) {
    addNumberArgument(set, shared->numberName, target->number, shared->min, shared->max, shared->what);
    addAssignmentsArgument(set, *texts);
    setAction(set, ctx, [&ctx, target, texts, shared] {
      target->assignments = splitAssignments(*texts);
      return shared->set(ctx, *target);
    });
    return;
  }
  addWhereSetArguments(set, ctx,
                       {.numberName = shared->numberName,
                        .what = shared->what,
                        .min = shared->min,
                        .max = shared->max,
                        .one =
                            [&ctx, target, shared](int number, const Assignments& assignments) {
                              target->number = number;
                              target->assignments = assignments;
                              return shared->set(ctx, *target);
                            },
                        .many =
                            [&ctx, target, shared](const Assignments& where, const Assignments& assignments) {
                              return shared->setWhere(ctx, target->slot, where, assignments);
                            }});
}

// A value out of range counts as wrong usage, every other kind of error as trouble with a file.
// The exit code is returned so that an action can end with "return fail(...)".
int fail(const Error& error) {
  std::cerr << error.message << '\n';
  return error.kind == ErrorKind::Range ? kExitUsage : kExitFile;
}

int usage(const std::string& message) {
  std::cerr << message << '\n';
  return kExitUsage;
}

}  // namespace ternolk::cli
