// item list / show / set / give: the item editors' reads and writes without the windows.
#include <iostream>

#include "cli_common.h"
#include "cli_json.h"
#include "items/item_module.h"
#include "kinds/kind_registry.h"
#include "gamefiles/korean_particles.h"
#include "gamefiles/name_lists.h"
#include "items/item_editor.h"
#include "items/item_keys.h"
#include "items/item_kind.h"
#include "items/item_store.h"
#include "records/field_table.h"

namespace ternolk::cli {

namespace {

// Shared by list and show; list leaves position unused and walks the whole range.
struct ListArgs {
  int slot = 0;  // 0: no --slot
  int position = 0;
};

// Filled only when the command names one position; changes chosen by --where take another path and
// do not use it.
struct SetArgs {
  int position = 0;
  Assignments assignments;
};

// Here item is the number stored in the item's definition, not a list position as in the other two
// argument sets.
struct GiveArgs {
  int slot = 0;
  int item = 0;
  int general = 0;
};

// The list entries of positions [first, last], with the owners of a slot when
// one is given: the items' table, as `show` gives its rows.
Result<json> entries(const Context& ctx, int slot, int first, int last) {
  auto table =
      tables::openTable(tables::itemModule(), ctx.folder(), slot ? std::optional(slotNumbered(slot)) : std::nullopt);
  if (!table) return table.error();
  json doc = json::array();
  for (int i = first; i <= last; ++i)
    if (const int row = (*table)->rowOf(i); row >= 0) doc.push_back(cli::showDocument(**table, row));
  return doc;
}

// Works from the JSON entry, so the keys used here must match those written by entries(). The
// get<> calls throw on a missing key's null or a wrong type; only skill is tested for null, and
// the owner column depends on owner_name being there.
void printEntry(const json& e) {
  std::cout << e["position"].get<int>() << "\t" << e["number"].get<int>() << "\t" << e["name"].get<std::string>()
            << "\t" << items::kindText(e["kind"].get<int>()) << "\t"
            << items::powerText(e["kind"].get<int>(), e["power"].get<int>()) << "\t그림 " << e["picture"].get<int>()
            << "\t특기 " << (e["skill"].is_null() ? std::string("없음") : e["skill"].get<std::string>());
  if (e.contains("owner_name")) std::cout << "\t소유 " << e["owner_name"].get<std::string>();
  std::cout << '\n';
}

int list(const Context& ctx, const ListArgs& a) {
  auto doc = entries(ctx, a.slot, 0, items::kItemCount - 1);
  if (!doc) return fail(doc.error());
  if (ctx.json) {
    printJson(*doc);
    return kExitOk;
  }
  for (const auto& e : *doc) printEntry(e);
  return kExitOk;
}

int show(const Context& ctx, const ListArgs& a) {
  auto doc = entries(ctx, a.slot, a.position, a.position);
  if (!doc) return fail(doc.error());
  if (doc->empty())
    return fail(Error{ErrorKind::Short,
                      "아이템 목록에 위치 " +
                          gamefiles::withParticle(std::to_string(a.position), gamefiles::Particle::IGa) + " 없습니다"});
  if (ctx.json) {
    printJson(doc->front());
    return kExitOk;
  }
  printEntry(doc->front());
  return kExitOk;
}

int set(const Context& ctx, const SetArgs& a) {
  // Every key and value is checked before the file is touched.
  items::ItemChanges changes;
  for (const auto& [key, value] : a.assignments) {
    if (auto st = items::applyItemKey(changes, key, value); !st) {
      if (st.error().unknownKey) return usage(st.error().message + "\n키 목록: ternolk-cli item set --help");
      return fail(st.error());
    }
  }
  auto folder = ctx.folder();
  auto item = items::readItem(folder, a.position);
  if (!item) return fail(item.error());
  // The changes go over the definition as the file holds it, as the item-definition editor saves them.
  if (auto st = items::saveDefinition(folder, nullptr, {a.position, *item, changes}, std::nullopt); !st)
    return fail(st.error());
  return kExitOk;
}

int give(const Context& ctx, const GiveArgs& a) {
  auto folder = ctx.folder();
  // Names only describe the change; the scenario file is read, never written.
  gamefiles::NameLists lists;
  (void)gamefiles::JangsuListRtn(folder, lists);
  (void)gamefiles::Save_SinJangsuListRtn(folder, lists, slotNumbered(a.slot));
  std::string itemName;
  if (auto items = items::readItems(folder))
    for (const auto& item : *items)
      if (item.number() == a.item) {
        itemName = item.name();
        break;
      }
  if (auto st = items::giveItem(folder, &lists, slotNumbered(a.slot), a.item, a.general, itemName); !st)
    return fail(st.error());
  return kExitOk;
}

}  // namespace

CLI::App* addItemCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "item", "아이템 정의 목록, 보기와 고치기, 세이브의 아이템 소유");

  auto listArgs = std::make_shared<ListArgs>();
  auto* listCmd = addCommand(group, "list", "아이템 255개의 정의 (--slot이면 그 세이브의 소유 장수도)");
  addSlotOption(listCmd, listArgs->slot, false);
  addJsonFlag(listCmd, ctx);
  setAction(listCmd, ctx, [&ctx, listArgs] { return list(ctx, *listArgs); });

  auto* showCmd = addCommand(group, "show", "목록 위치 I의 아이템 정의 (list의 한 항목; --slot이면 소유 장수도)");
  addSlotOption(showCmd, listArgs->slot, false);
  addNumberArgument(showCmd, "I", listArgs->position, 0, items::kItemCount - 1, "아이템 목록 위치");
  addJsonFlag(showCmd, ctx);
  setAction(showCmd, ctx, [&ctx, listArgs] { return show(ctx, *listArgs); });

  auto setArgs = std::make_shared<SetArgs>();
  auto* setCmd = addCommand(group, "set", "목록 위치 I의 아이템 정의에서 적은 값만 바꿉니다 (위치 I에 씁니다)");
  // --slot K: with --where, the owners of slot K can be matched and set too.
  auto setSlot = std::make_shared<int>(0);
  addSlotOption(setCmd, *setSlot, false);
  setFooter(setCmd, "키 (KEY=VALUE, 범위):\n" + items::itemKind().keyHelp());
  addWhereSetArguments(setCmd, ctx,
                       {.numberName = "I",
                        .what = "아이템 목록 위치",
                        .min = 0,
                        .max = items::kItemCount - 1,
                        .one =
                            [&ctx, setArgs, setSlot](int position, const Assignments& assignments) {
                              if (*setSlot) return usage("--slot은 --where와 함께만 씁니다");
                              setArgs->position = position;
                              setArgs->assignments = assignments;
                              return set(ctx, *setArgs);
                            },
                        .many =
                            [&ctx, setSlot](const Assignments& where, const Assignments& assignments) {
                              return setWhere(ctx, tables::itemModule(), *setSlot, where, assignments);
                            }});

  auto giveArgs = std::make_shared<GiveArgs>();
  auto* giveCmd = addCommand(group, "give", "세이브 K에서 아이템 번호 ITEM의 소유 장수를 GENERAL로 합니다");
  addSlotOption(giveCmd, giveArgs->slot);
  addNumberArgument(giveCmd, "ITEM", giveArgs->item, 0, items::kMaxItemNumber, "아이템 번호");
  addNumberArgument(giveCmd, "GENERAL", giveArgs->general, 0, items::kMaxGeneral, "장수 번호");
  setAction(giveCmd, ctx, [&ctx, giveArgs] { return give(ctx, *giveArgs); });
  return group;
}

}  // namespace ternolk::cli
