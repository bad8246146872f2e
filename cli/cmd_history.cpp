// history [--json] / history undo ID / history original FILE / history repair ID / history keep ID:
// the change history of the game folder, as the "변경 기록" window shows it.
#include <iostream>
#include <limits>

#include "cli_common.h"
#include "cli_json.h"
#include "history/describe.h"
#include "history/history.h"
#include "history/journal.h"
#include "kinds/kind_registry.h"

namespace ternolk::cli {

using nlohmann::json;

namespace {

// ternolk-cli always writes through the history's journal.
history::Journal& journal(const Context& ctx) { return *history::journalOf(ctx.folder()); }

// Texts come from the database: one that is not UTF-8 is shown with U+FFFD
// in its place (and said so once), never left to break the document.
struct SafeText {
  // Passed to every replacement made through one SafeText, so a single object has to serve the
  // whole listing for the closing notice to cover all of it.
  bool replaced = false;
  std::string operator()(std::string_view text) { return history::replaceInvalidUtf8(text, replaced); }
};

// Bytes before and after are written as hex text because raw file bytes need not be valid UTF-8,
// which a JSON string requires. The words argument turns the same entry into readable change
// lines.
json entryJson(const history::Entry& e, const history::Describers& words, SafeText& safe) {
  json areas = json::array();
  for (const auto& a : e.areas)
    areas.push_back({{"offset", a.offset}, {"before", history::toHex(a.before)}, {"after", history::toHex(a.after)}});
  json changes = json::array();
  for (const auto& line : words.describe(e)) changes.push_back(safe(line));
  // An id of 0 in undoOf or group means there is none and becomes null: undoOf 0 gives null,
  // undoOf 12 gives 12.
  return {{"id", e.id},
          {"time", safe(e.time)},
          {"file", e.file},
          {"description", safe(e.description)},
          {"changes", std::move(changes)},
          {"areas", std::move(areas)},
          {"done", e.done()},
          {"undo_of", e.undoOf ? json(e.undoOf) : json(nullptr)},
          {"group", e.group ? json(e.group) : json(nullptr)},
          {"kind", safe(e.kind)},
          {"state", safe(e.state)}};
}

// Call this after the last text has gone through safe, since the flag is only complete then. It
// writes to stderr and leaves the listing on stdout untouched.
void tellReplaced(const SafeText& safe) {
  if (safe.replaced) std::cerr << "변경 기록의 글자 중 UTF-8이 아닌 부분을 U+FFFD(�)로 바꾸어 보였습니다.\n";
}

// Writes a stop of the program left unfinished are named on stderr, so every
// history command shows them; entries that turn out finished are settled quietly.
void reportUnfinished(history::History& h) {
  if (const auto lost = h.lostEntries(); !lost.empty()) std::cerr << lost << '\n';
  // A failure to settle is passed over here, so the command that called this still runs; settle()
  // below makes the same call and does report the error.
  auto torn = h.settleUnfinished();
  if (!torn) return;
  for (const auto& t : *torn)
    std::cerr << "끝나지 않은 쓰기가 있습니다: #" << t.entry.id << ' ' << t.entry.file << ' ' << t.entry.description
              << " (되돌리려면: history repair " << t.entry.id << ", 그대로 두려면: history keep " << t.entry.id
              << ")\n";
}

// The listing reads: unfinished writes are named as found, none is settled.
void reportTorn(const history::History& h) {
  if (const auto lost = h.lostEntries(); !lost.empty()) std::cerr << lost << '\n';
  auto torn = h.tornWrites();
  if (!torn) return;
  for (const auto& t : *torn)
    std::cerr << "끝나지 않은 쓰기가 있습니다: #" << t.entry.id << ' ' << t.entry.file << ' ' << t.entry.description
              << " (되돌리려면: history repair " << t.entry.id << ", 그대로 두려면: history keep " << t.entry.id
              << ")\n";
}

int list(const Context& ctx) {
  history::History h(journal(ctx), ctx.folder());
  reportTorn(h);
  auto entries = h.entries();
  if (!entries) return fail(entries.error());
  const auto words = tables::allDescribers(ctx.folder());
  SafeText safe;
  if (ctx.json) {
    json out = json::array();
    for (const auto& e : *entries) out.push_back(entryJson(e, words, safe));
    printJson(out);
    tellReplaced(safe);
    return kExitOk;
  }
  if (entries->empty()) std::cout << "변경 기록이 없습니다.\n";
  for (const auto& change : history::listChanges(*entries)) {
    // The entries of one change of several files stand under one line.
    if (change.grouped) std::cout << "묶음 " << safe(change.description) << " (한 번에 되돌립니다)\n";
    for (auto m : change.members) {
      const auto& e = (*entries)[m];
      std::cout << (change.grouped ? "  #" : "#") << e.id << ' ' << safe(e.time) << ' ' << e.file << ' '
                << safe(e.description);
      if (!e.done()) std::cout << (e.state == history::kTorn ? " (끊긴 쓰기)" : " (끝나지 않음)");
      std::cout << '\n';
      for (const auto& line : words.describe(e))
        std::cout << (change.grouped ? "      " : "    ") << safe(line) << '\n';
    }
  }
  tellReplaced(safe);
  return kExitOk;
}

// The check runs before anything is written and separates two refusals: an unknown id is a usage
// error, while a known change that cannot be undone now ends with kExitFile.
int undo(const Context& ctx, std::int64_t id) {
  history::History h(journal(ctx), ctx.folder());
  reportUnfinished(h);
  const auto check = h.checkUndo(id);
  if (check.state == history::UndoState::Unknown) return usage(check.message);
  if (check.state != history::UndoState::Ready) {
    std::cerr << check.message << '\n';
    // These are the changes that have to be undone first. They are printed as ready commands in
    // the order the check gives them, so later = 9, 7 reads "history undo 9; history undo 7;".
    if (!check.later.empty()) {
      std::cerr << "먼저 되돌릴 변경:";
      for (auto later : check.later) std::cerr << " history undo " << later << ';';
      std::cerr << '\n';
    }
    return kExitFile;
  }
  // The undo is itself recorded as a new entry, so newestId() is asked only after it has
  // succeeded; asked earlier, it would name an older change.
  if (auto st = h.undo(id); !st) return fail(st.error());
  std::cout << '#' << id << " 되돌림 (#" << h.newestId() << ")\n";
  return kExitOk;
}

int original(const Context& ctx, const std::string& file) {
  history::History h(journal(ctx), ctx.folder());
  reportUnfinished(h);
  // The message is printed here rather than through fail() so that each refusal to restore ends
  // with kExitFile, whatever its error kind.
  if (auto st = h.restoreOriginal(file); !st) {
    std::cerr << st.error().message << '\n';
    return kExitFile;
  }
  std::cout << file << " 원본으로 복원\n";
  return kExitOk;
}

// Serves both repair and keep. It calls settleUnfinished itself instead of reportUnfinished
// because it needs the returned list to check the id, and because without that list it cannot go
// on.
int settle(const Context& ctx, std::int64_t id, bool repair) {
  history::History h(journal(ctx), ctx.folder());
  auto torn = h.settleUnfinished();
  if (!torn) return fail(torn.error());
  bool known = false;
  // Only writes still open after settling count. An id that was settled quietly by the call above,
  // or that was finished long ago, ends in the usage error and never reaches repairTorn or
  // keepTorn.
  for (const auto& t : *torn) known = known || t.entry.id == id;
  if (!known) return usage("끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id));
  if (auto st = repair ? h.repairTorn(id) : h.keepTorn(id); !st) return fail(st.error());
  return kExitOk;
}

}  // namespace

CLI::App* addHistoryCommands(CLI::App& app, Context& ctx) {
  auto* group =
      addGroup(app, ctx, "history", "변경 기록: 게임 파일에 쓴 모든 변경 (최근 것부터)", [&ctx] { return list(ctx); });
  addJsonFlag(group, ctx);

  auto id = std::make_shared<long long>(0);
  auto idArgument = [id](CLI::App* cmd) {
    addNumberArgument(cmd, "ID", *id, 1, std::numeric_limits<long long>::max(), "변경 번호");
  };

  auto* undoCmd = addCommand(group, "undo", "변경 ID의 이전 바이트를 되돌려 씁니다 (새 기록으로)");
  idArgument(undoCmd);
  setAction(undoCmd, ctx, [&ctx, id] { return undo(ctx, *id); });

  auto file = std::make_shared<std::string>();
  auto* originalCmd = addCommand(group, "original", "파일 전체를 처음 기록 이전의 원본으로 복원합니다");
  addTextArgument(originalCmd, "FILE", *file, "게임 파일 이름 (예: G_MAINDY.S8)");
  setAction(originalCmd, ctx, [&ctx, file] { return original(ctx, *file); });

  auto* repairCmd = addCommand(group, "repair", "끝나지 않은 쓰기의 이전 바이트를 되돌려 씁니다");
  idArgument(repairCmd);
  setAction(repairCmd, ctx, [&ctx, id] { return settle(ctx, *id, true); });
  auto* keepCmd = addCommand(group, "keep", "끝나지 않은 쓰기를 지금 파일 그대로 둡니다");
  idArgument(keepCmd);
  setAction(keepCmd, ctx, [&ctx, id] { return settle(ctx, *id, false); });
  return group;
}

}  // namespace ternolk::cli
