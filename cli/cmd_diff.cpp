// KIND diff: every record of a kind compared with another save, another game
// folder or the originals the change history kept. Reads only.
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "cli_json.h"
#include "compare/compare.h"
#include "gamefiles/korean_particles.h"
#include "kinds/kind_registry.h"
#include "tables/record_table.h"
#include "platform/text_path.h"

namespace ternolk::cli {

namespace {

using compare::Presence;
using tables::KindModule;
using tables::SlotUse;

struct DiffArgs {
  int slot = 0;      // 0: not given
  int withSlot = 0;  // 0: not given
  std::string withFolder;
  bool withOriginal = false;
};

int printDiffs(const Context& ctx, const std::vector<compare::RecordDiff>& diffs, const tables::RecordTable& table) {
  if (!ctx.json) {
    for (const auto& d : diffs) std::cout << d.words() << '\n';
    return kExitOk;
  }
  const std::string keyName = table.columns()[0].key;
  json out = json::array();
  for (const auto& d : diffs) {
    if (d.presence != Presence::Both) {
      const bool here = d.presence == Presence::OnlyHere;
      out.push_back({{keyName, d.key}, {"name", d.name}, {"key", nullptr}, {"before", !here}, {"after", here}});
      continue;
    }
    for (const auto& f : d.fields) {
      const auto& column = table.columns()[f.column];
      out.push_back({{keyName, d.key},
                     {"name", d.name},
                     {"key", f.key},
                     {"before", cellJson(column, f.before)},
                     {"after", cellJson(column, f.after)}});
    }
  }
  printJson(out);
  return kExitOk;
}

int diff(Context& ctx, const KindModule& kind, const DiffArgs& a) {
  // No lock and no history: comparing reads, and leaves no trace in the
  // change history's folder either.
  ctx.needsFolder = true;
  if (auto st = ctx.readStoredFolder(); !st) return fail(st.error());
  const int ways = (a.withSlot ? 1 : 0) + (a.withFolder.empty() ? 0 : 1) + (a.withOriginal ? 1 : 0);
  if (ways != 1) return usage("--with-slot, --with-folder, --with-original 중 하나만 적습니다");
  const SlotUse use = kind.slot;
  if (use == SlotUse::Required && !a.slot) return usage("--slot이 필요합니다");
  if (a.withSlot && use == SlotUse::None)
    return usage(gamefiles::withParticle(kind.word(), gamefiles::Particle::EunNeun) +
                 " 세이브에 있지 않아 --with-slot으로 비교할 수 없습니다");
  if (a.withSlot && !a.slot) return usage("--with-slot에는 --slot이 필요합니다");

  const std::optional<gamefiles::Slot> slot =
      a.slot && use != SlotUse::None ? std::optional(slotNumbered(a.slot)) : std::nullopt;
  compare::Source here{ctx.folder(), slot};
  compare::Source there = here;
  std::unique_ptr<compare::OriginalFolder> originals;
  if (a.withSlot) {
    there.slot = slotNumbered(a.withSlot);
  } else if (!a.withFolder.empty()) {
    there.folder = gamefiles::GameFolder(platform::pathFromUtf8(a.withFolder));
  } else {
    const auto folder = here.folder;
    auto made = compare::OriginalFolder::make(
        folder, kind.files(slot), [&folder](const std::string& file) { return compare::keptOriginal(folder, file); });
    if (!made) return fail(made.error());
    originals = std::move(*made);
    there.folder = originals->folder();
  }
  const std::string thereSide = a.withSlot  ? "비교하는 쪽 (세이브 " + std::to_string(a.withSlot) + ")"
                                : originals ? std::string("변경 기록의 원본 쪽")
                                            : "비교하는 쪽 (" + a.withFolder + ")";
  if (auto st = compare::bothReadable(kind, here, there, thereSide); !st) return fail(st.error());
  auto table = tables::openTable(kind, here.folder, here.slot);
  if (!table) return fail(table.error());
  auto other = tables::openTable(kind, there.folder, there.slot);
  if (!other) return fail(other.error());
  auto diffs = compare::compareTables(kind, **table, **other);
  compare::sayAsHistory(kind, diffs, here, there);
  return printDiffs(ctx, diffs, **table);
}

}  // namespace

CLI::App* addDiffCommands(CLI::App& app, Context& ctx) {
  for (const KindModule* kind : tables::kindModules()) {
    const auto& decl = kind->kind();
    auto* group = findGroup(app, std::string(decl.command));
    if (!group) continue;
    auto args = std::make_shared<DiffArgs>();
    auto* cmd =
        addCommand(group, "diff",
                   std::string(decl.word) +
                       "의 모든 레코드를 다른 세이브, 다른 게임 폴더 또는 변경 기록의 원본과 비교합니다 (읽기만)");
    if (kind->slot != SlotUse::None) addSlotOption(cmd, args->slot, false);
    addSlotOption(cmd, "--with-slot", args->withSlot, "비교할 세이브 번호 (1~9)");
    addTextOption(cmd, "--with-folder", args->withFolder, "같은 세이브와 파일을 이 게임 폴더의 것과 비교합니다", "DIR");
    addFlag(cmd, "--with-original", args->withOriginal, "변경 기록이 처음 바꾸기 전에 남긴 원본과 비교합니다");
    addJsonFlag(cmd, ctx);
    setAction(
        cmd, ctx, [&ctx, kind, args] { return diff(ctx, *kind, *args); }, /*needsFolder=*/false);
  }
  return nullptr;
}

}  // namespace ternolk::cli
