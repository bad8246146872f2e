#pragma once
// A general's values by the keys of ternolk-cli (`war`, `force`, `status`, …):
// the texts `general set` accepts, read by each field's own rule and range.
// The set command and the roster table both go through here, so a key means
// the same everywhere.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamefiles/result.h"
#include "generals/general_record.h"

namespace ternolk::generals {

// What the keys are checked against: the slot's current year and force list.
struct KeyContext {
  int curYear = 0;
  std::vector<int> forces;  // readForceList
};

// A refused KEY=VALUE: the key and why (a Range error, so the CLI exits 2).
struct KeyFault {
  std::string key;
  Error error;
  std::string needs{};  // a key that must be given too ("status"); the message names it by its label
};

// Applies KEY=VALUE texts to the values of general `number`, marking the
// written fields. `status` is checked against the force group the general
// ends up in; a change of group without a status is refused. Every refused
// key is listed; on any fault `values` and `fields` may hold a part and must
// be dropped.
std::vector<KeyFault> applyGeneralKeys(int number, const KeyContext& ctx,
                                       const std::vector<std::pair<std::string, std::string>>& texts,
                                       GeneralValues& values, FieldSet& fields);

// The fields a key writes (empty for keys that write nothing, such as `name`).
FieldSet fieldsOfKey(std::string_view key);

}  // namespace ternolk::generals
