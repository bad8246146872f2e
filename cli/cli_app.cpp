// The command line: global options, the command groups, and the mapping of
// parse errors onto the contract's exit codes (CLI11's own codes are not ours).
#include <exception>
#include <optional>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli_common.h"
#include "history/history.h"
#include "history/journal.h"
#include "ternolk_version.h"

namespace ternolk::cli {

namespace {

using Register = CLI::App* (*)(CLI::App&, Context&);
// One line per command group; each group lives in its own cmd_*.cpp. A file
// that adds commands to a group finds it by name (app.get_subcommand("general"))
// or takes the group its registration returns.
constexpr Register kGroups[] = {
    addFoundationCommands, addGeneralCommands, addCityCommands,
    addPictureCommands,    addItemCommands,    addNewGeneralCommands,
    addCardCommands,  // inside newgeneral
    addHistoryCommands,
    addTableCommands,  // after the record groups it adds to
    addDiffCommands,
};

// "ternolk-cli general set": the commands parsed before the error, for the hint.
std::string commandPath(const CLI::App& app) {
  std::string path = app.get_name();
  const CLI::App* at = &app;
  while (true) {
    auto subs = at->get_subcommands();
    if (subs.empty()) break;
    at = subs.front();
    path += " " + at->get_name();
  }
  return path;
}

}  // namespace

namespace {

// What a read showed may be half-written when a stop left a write of its file
// unfinished: said on stderr, with the two ways to settle it.
void warnUnfinished(const Context& ctx) {
  auto* journal = history::journalOf(ctx.folder());
  if (!journal) return;
  auto open = history::History(*journal, ctx.folder()).unfinished();
  if (!open) {
    // What was shown stands; the history that could not be read is named.
    std::cerr << "주의: " << open.error().message << '\n';
    return;
  }
  for (const auto& e : *open) {
    if (!ctx.folder().wasRead(e.file)) continue;
    std::cerr << "주의: " << e.file << " 파일에 끝나지 않은 쓰기가 있어 보인 내용이 반쯤 쓰인 것일 수 있습니다: #"
              << e.id << ' ' << e.description << " (되돌리려면: history repair " << e.id
              << ", 그대로 두려면: history keep " << e.id << ")\n";
  }
}

}  // namespace

int run(const std::vector<std::string>& args, gamefiles::WriteJournal* journal) {
  Context ctx;
  ctx.session = std::make_shared<gamefiles::WriteSession>(journal, true);
  CLI::App app(
      "삼국지8의 게임 폴더를 편집기와 같은 코드로 읽고 고칩니다.\n"
      "끝 상태: 0 끝남, 1 게임 파일(또는 설정 파일)이 없거나 짧거나 읽을 수 없거나 쓸 수 없음,\n"
      "2 사용법 오류나 범위를 벗어난 값, 3 이 프로그램 내부 오류 (1, 2이면 아무것도 쓰지 않습니다)",
      "ternolk-cli");
  // Every option begins with "--": a path such as /x is never taken for one
  // (CLI11 takes /x as an option on Windows unless told not to).
  app.allow_windows_style_options(false);
  app.set_help_flag("-h,--help", "도움말을 보이고 끝냅니다");
  app.set_version_flag("--version", std::string("ternolk-cli ") + kVersion, "판 번호를 보이고 끝냅니다");
  app.get_formatter()->column_width(34);
  app.require_subcommand(1);
  app.fallthrough();  // --game may also follow the command
  app.add_option_function<std::string>(
         "--game", [&ctx](const std::string& dir) { ctx.gameDir = dir; }, "게임 폴더 (없으면 설정 파일에 적힌 폴더)")
      ->type_name("DIR");
  for (Register add : kGroups) add(app, ctx);

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  } catch (const CLI::ParseError& e) {
    std::cerr << "사용법 오류: " << e.what() << '\n' << "도움말: " << commandPath(app) << " --help\n";
    return kExitUsage;
  }
  if (!ctx.action) {
    std::cerr << "명령이 없습니다.\n도움말: " << commandPath(app) << " --help\n";
    return kExitUsage;
  }
  try {
    if (auto st = ctx.readStoredFolder(); !st) return fail(st.error());
    // A name that is no game folder is said as such, before any history is
    // made for it, nor read as a folder whose files are all missing.
    if (ctx.needsFolder)
      if (auto st = gamefiles::checkGameFolder(ctx.folder(), true); !st) return fail(st.error());
    // One writer at a time in a game folder: a command reads the record it
    // changes, and writes it, under the folder's write lock. A read waits for
    // a writer to finish, but creates, settles and notes nothing.
    std::optional<gamefiles::WriteLock> lock;
    std::optional<history::ReadLock> reading;
    if (ctx.needsFolder && !ctx.readOnly) {
      lock.emplace(ctx.folder());
      if (!lock->status()) return fail(lock->status().error());
    } else if (ctx.needsFolder) {
      if (auto* journal = history::journalOf(ctx.folder())) {
        reading.emplace(*journal, ctx.folder());
        if (!reading->status()) return fail(reading->status().error());
      }
    }
    const int code = ctx.action();
    // The history listing names unfinished writes itself.
    if (ctx.needsFolder && ctx.readOnly && ctx.command != "history") warnUnfinished(ctx);
    return code;
  } catch (const std::exception& e) {
    // Nothing below throws on purpose: a failure of the C++ library is this
    // program's fault, not a problem of the user's files.
    std::cerr << "내부 오류: " << e.what() << '\n';
    return kExitInternal;
  } catch (...) {
    std::cerr << "내부 오류: 알 수 없는 예외\n";
    return kExitInternal;
  }
}

}  // namespace ternolk::cli
