#include "items/item_keys.h"

#include "items/item_kind.h"

namespace ternolk::items {

Status applyItemKey(ItemChanges& changes, std::string_view key, std::string_view value) {
  // The definition's keys, each read by its row; the owner needs a slot and is no key here.
  const auto row = itemRowOf(key);
  const ItemContext ctx{};
  if (!row || keyRow(*row).readOnly || !codecOf(*row).parse || (codecOf(*row).holds && !codecOf(*row).holds(ctx)))
    return unknownKeyError(std::string(key));
  ItemValues v{changes, std::nullopt};
  if (auto st = codecOf(*row).parse(v, value, ctx, *row); !st) return st;
  changes = std::move(v.changes);
  return {};
}

}  // namespace ternolk::items
