// The 255 item definitions in list order, and with a slot their owners.
#include <algorithm>
#include <map>
#include <optional>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/item_offsets.h"
#include "items/item_keys.h"
#include "items/item_kind.h"
#include "items/item_record.h"
#include "items/item_store.h"
#include "items/item_module.h"
#include "tables/kind_module.h"
#include "tables/record_table.h"

namespace ternolk::tables {

namespace {

using namespace items;
namespace save = gamefiles::save;
namespace scenario = gamefiles::scenario;

constexpr int kOwnerEntries = kMaxItemNumber + 1;

struct Staged {
  Item item;
  std::optional<int> owner;
};

class ItemTable final : public StagedTable<Staged> {
public:
  ItemTable(gamefiles::GameFolder folder, std::optional<gamefiles::Slot> slot)
      : StagedTable(itemKind()), folder_(std::move(folder)), slot_(slot) {}

  Status load() {
    auto all = readItems(folder_);
    if (!all) return all.error();
    if (slot_) {
      if (!gamefiles::JangsuListRtn(folder_, lists_)) gamefiles::fillFallbackGenerals(lists_);
      if (auto st = gamefiles::Save_SinJangsuListRtn(folder_, lists_, *slot_); !st) return st;
      auto owners = readOwners();
      if (!owners) return owners.error();
      owners_ = storedOwners_ = std::move(*owners);
      std::map<int, std::string> names;
      for (int g = 0; g <= kMaxGeneral; ++g) names[g] = ownerName(lists_, *slot_, g);
      presenter_.setGeneralNames(std::move(names));
    }
    stored_ = values_ = std::move(*all);
    if (slot_) setColumns();
    else setColumns({"owner", "owner_name"});
    std::vector<std::int64_t> keys(values_.size());
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<std::int64_t>(i);
    fillRows(std::move(keys));
    return Status::success();
  }

protected:
  std::vector<RowFault> stage(const RowEdit& edit) override {
    // Each cell read by its row's codec.
    ItemValues v;
    std::vector<RowFault> faults;
    for (const auto& [col, text] : edit.cells) {
      const auto row = itemRowOf(columns()[col].key);
      if (!row || !codecOf(*row).parse) {
        faults.push_back({col, "바꿀 수 없는 열입니다"});
        continue;
      }
      if (auto st = codecOf(*row).parse(v, text, context(edit.row), *row); !st)
        faults.push_back({col, st.error().message});
    }
    if (!faults.empty()) return faults;
    auto edited = applyChanges(values_[edit.row], v.changes);
    if (!edited) return {{-1, edited.error().message}};
    stageRow(edit.row, {*edited, v.owner});
    return {};
  }
  void take(int row, Staged& s) override {
    values_[row] = s.item;
    if (s.owner) owners_[values_[row].number()] = *s.owner;
  }

  std::vector<std::string> rowCells(int r) const override {
    std::vector<std::string> cells;
    const ItemContext ctx = context(r);
    for (const auto& c : columns()) {
      const auto row = itemRowOf(c.key);
      cells.push_back(row ? codecOf(*row).format(values_[r], {}, ctx, *row) : std::string());
    }
    return cells;
  }

  Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) override {
    // Definitions go to the scenario file, owners to the save: one write each,
    // each through the items' store over what its file holds now.
    std::vector<ItemEdit> defs;
    std::vector<int> defRows;
    std::vector<OwnerEdit> owners;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int r = rows[i];
      const Item& v = values_[r];
      ItemChanges changes;
      bool defChanged = false;
      for (int c : changedColumns[i]) {
        const auto row = itemRowOf(columns()[c].key);
        if (!row || !codecOf(*row).read) continue;
        if (*row == itemRow("owner")) {
          // The owner lies in the save's owner table, not in the definition.
          owners.push_back({v.number(), storedOwners_[v.number()], owners_[v.number()]});
          continue;
        }
        // The changed field's value, as the definition holds it now.
        ItemValues taken{changes, std::nullopt};
        codecOf(*row).read(v, taken, context(r), *row);
        changes = std::move(taken.changes);
        defChanged = true;
      }
      if (defChanged) {
        defs.push_back({r, stored_[r], changes});
        defRows.push_back(r);
      }
    }
    // Definitions and owners changed together are one change in the history:
    // both files or neither (a group not committed puts its bytes back).
    std::optional<gamefiles::WriteGroup> group;
    if (!defs.empty() && !owners.empty()) {
      group.emplace(folder_, "아이템 일람");
      if (!group->status()) return group->status();
    }
    std::vector<Item> written;
    if (!defs.empty()) {
      auto w = saveItems(folder_, defs, "아이템 정의 일람 (" + std::to_string(defs.size()) + "개)");
      if (!w) return w.error();
      written = std::move(*w);
    }
    if (!owners.empty()) {
      const std::string description =
          std::to_string(slot_->number()) + "번 세이브 · 아이템 소유 일람 (" + std::to_string(owners.size()) + "개)";
      if (auto st = saveOwners(folder_, *slot_, owners, description); !st) {
        if (group)
          if (auto back = group->rollback(); !back)
            return Error{st.error().kind, st.error().message + "\n" + back.error().message};
        return st;
      }
    }
    if (group)
      if (auto st = group->commit(); !st) return st;
    for (std::size_t i = 0; i < defRows.size(); ++i) stored_[defRows[i]] = written[i];
    for (const auto& o : owners) storedOwners_[o.itemNumber] = o.owner;
    for (int r : rows) values_[r] = stored_[r];
    return Status::success();
  }

  void restore(int row) override {
    values_[row] = stored_[row];
    if (slot_) owners_[values_[row].number()] = storedOwners_[values_[row].number()];
  }

private:
  ItemContext context(int r) const {
    ItemContext ctx{.position = r, .withSlot = slot_.has_value()};
    if (slot_) {
      ctx.owner = owners_[values_[r].number()];
      ctx.ownerName = ownerName(lists_, *slot_, ctx.owner);
    }
    return ctx;
  }
  Result<std::vector<int>> readOwners() const {
    auto b = folder_.read(slot_->fileName(), save::itemOwnerOffset(0), save::kItemOwnerSize * kOwnerEntries);
    if (!b) return b.error();
    std::vector<int> out(kOwnerEntries);
    for (int k = 0; k < kOwnerEntries; ++k) out[k] = getI16(*b, save::kItemOwnerSize * k);
    return out;
  }

  gamefiles::GameFolder folder_;
  std::optional<gamefiles::Slot> slot_;
  gamefiles::NameLists lists_;
  std::vector<Item> stored_, values_;
  std::vector<int> owners_, storedOwners_;
};

}  // namespace

Result<std::unique_ptr<RecordTable>> openItems(const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot) {
  return loadedTable<ItemTable>(folder, slot);
}

}  // namespace ternolk::tables
