#include <iostream>

#include "cli_common.h"
#include "cli_json.h"
#include "demo/demo_game.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_header.h"
#include "gamefiles/game_files.h"
#include "platform/text_path.h"

namespace ternolk::cli {

namespace {

int demoFolder(const std::string& dir) {
  if (auto st = demo::writeDemoFolder(platform::pathFromUtf8(dir)); !st) return fail(st.error());
  return kExitOk;
}

// The scenario names every listing needs; a missing or short scenario file is an error.
Result<gamefiles::NameLists> scenarioNames(const gamefiles::GameFolder& folder) {
  // Both calls fill the same object, and the first error is returned in place of it, so a caller
  // gets either both sets of names or none.
  gamefiles::NameLists lists;
  if (auto st = gamefiles::DosiListRtn(folder, lists); !st) return st.error();
  if (auto st = gamefiles::JangsuListRtn(folder, lists); !st) return st.error();
  return lists;
}

int slots(const Context& ctx) {
  auto folder = ctx.folder();
  auto lists = scenarioNames(folder);
  if (!lists) return fail(lists.error());
  // The result is dropped on purpose: a save whose new generals cannot be read must still get its
  // own line in the summary. The loop comes before loadSlotSummaries because that call is handed
  // the same lists.
  for (gamefiles::Slot slot : gamefiles::allSlots())
    if (folder.slotExists(slot)) (void)gamefiles::Save_SinJangsuListRtn(folder, *lists, slot);
  auto summaries = gamefiles::loadSlotSummaries(folder, *lists);
  if (ctx.json) {
    json out = json::array();
    for (const auto& s : summaries) {
      json o = {{"slot", s.slot}, {"exists", s.exists}};
      // A missing save carries only slot and exists; an unreadable one adds readable = false and
      // no header fields. A reader of the JSON must test these two flags before asking for year or
      // player.
      if (s.exists && !s.readable) o["readable"] = false;
      if (s.exists && s.readable) {
        o["readable"] = true;
        o["start_year"] = s.header.startYear;
        o["year"] = s.header.year;
        o["month"] = s.header.month;
        o["level"] = s.header.level();
        o["game_type"] = s.header.gameType();
        o["player"] = s.header.player;
        o["player_name"] = s.playerName;
        o["date"] = s.date;
        o["time"] = s.time;
      }
      out.push_back(std::move(o));
    }
    printJson(out);
    return kExitOk;
  }
  for (const auto& s : summaries) {
    std::cout << s.slot << "번 ";
    if (!s.exists) std::cout << "(없음)\n";
    else if (!s.readable) std::cout << "(읽을 수 없음)\n";
    else
      std::cout << s.header.startYear << "년 시작, " << s.header.year << "년 " << s.header.month << "월, "
                << s.header.level() << ", " << s.header.gameType() << ", " << s.playerName << " (" << s.header.player
                << "), " << s.date << ' ' << s.time << '\n';
  }
  return kExitOk;
}

int names(const Context& ctx) {
  auto folder = ctx.folder();
  auto lists = scenarioNames(folder);
  if (!lists) return fail(lists.error());
  // A save whose new generals cannot be read lists none, as at the editor's
  // start; the other lists are still whole.
  for (gamefiles::Slot slot : gamefiles::allSlots()) {
    if (!folder.slotExists(slot)) continue;
    if (auto st = gamefiles::Save_SinJangsuListRtn(folder, *lists, slot); !st) {
      lists->세이브신장수[slot.digit()].clear();
      std::cerr << "경고: " << st.error().message << '\n';
    }
  }
  if (ctx.json) {
    json newGenerals = json::object();
    for (int k = 1; k <= gamefiles::kSlotCount; ++k) {
      json arr = json::array();
      for (const auto& e : lists->세이브신장수[k - 1])
        arr.push_back({{"general", e.general()}, {"block", e.block}, {"name", e.name}, {"face", e.face}});
      newGenerals[std::to_string(k)] = std::move(arr);
    }
    printJson({{"cities", lists->도시이름},
               {"generals", lists->장수이름},
               {"faces", lists->장수얼굴번호},
               {"new_generals", std::move(newGenerals)}});
    return kExitOk;
  }
  for (std::size_t n = 0; n < lists->도시이름.size(); ++n)
    std::cout << "도시 " << n + 1 << ": " << lists->도시이름[n] << '\n';
  for (std::size_t g = 0; g < lists->장수이름.size(); ++g)
    std::cout << "장수 " << g << ": " << lists->장수이름[g] << " (얼굴 " << lists->장수얼굴번호[g] << ")\n";
  for (int k = 1; k <= gamefiles::kSlotCount; ++k)
    for (const auto& e : lists->세이브신장수[k - 1])
      std::cout << k << "번 세이브 신장수 " << e.general() << " (블록 " << e.block << "): " << e.name << " (얼굴 "
                << e.face << ")\n";
  return kExitOk;
}

}  // namespace

CLI::App* addFoundationCommands(CLI::App& app, Context& ctx) {
  auto dir = std::make_shared<std::string>();
  auto* demo = addCommand(app, "demo", "합성 데모 게임 폴더를 DIR에 씁니다 (없으면 만듭니다)");
  addTextArgument(demo, "DIR", *dir, "만들 폴더");
  setAction(
      demo, ctx, [dir] { return demoFolder(*dir); }, /*needsFolder=*/false);

  auto* slotsCmd = addCommand(app, "slots", "세이브 9개의 요약");
  addJsonFlag(slotsCmd, ctx);
  setAction(slotsCmd, ctx, [&ctx] { return slots(ctx); });

  auto* namesCmd = addCommand(app, "names", "도시, 장수, 신장수 이름 목록");
  addJsonFlag(namesCmd, ctx);
  setAction(namesCmd, ctx, [&ctx] { return names(ctx); });
  return nullptr;
}

}  // namespace ternolk::cli
