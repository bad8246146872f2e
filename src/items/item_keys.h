#pragma once
// An item definition's values by the keys of ternolk-cli (`name`, `kind`,
// `power`, `skill`): what `item set` accepts, read by each field's own rule.
// The set command and the roster table both go through here.
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/result.h"
#include "items/item_record.h"

namespace ternolk::items {

// Reads one KEY=VALUE into `changes`; the error says why a value or key is
// refused (a Range error, so the CLI exits 2).
Status applyItemKey(ItemChanges& changes, std::string_view key, std::string_view value);

}  // namespace ternolk::items
