#pragma once
// A general's values by the keys of ternolk-cli (`war`, `force`, `status`, …):
// the texts `general set` accepts, read by each field's own rule and range.
// The set command and the roster table both go through here, so a key means
// the same everywhere.
#include <optional>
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

// The force/status pair, one rule for the general editor, 일람 (a cell and the
// batch row), CSV and `set`: a general with a force holds a status of the
// force list, one without a force a status of the other list, so a move
// between the two takes a status of the new group with it. The editor sets the
// status it proposes, 일람 offers that one first, `set` and CSV ask for it by
// name (applyGeneralKeys refuses the move without one).
//
// The group a text of `key` puts a general in (true: with a force); nullopt
// for a key or text that decides no group (an office, a name both lists hold).
std::optional<bool> groupOf(std::string_view key, std::string_view text);
// The status a general moving into a group is given unless one is named:
// 일반 with a force, 재야 without (an entry of statusList(withForce)).
int proposedStatus(bool withForce);

// The fields a key writes (empty for keys that write nothing, such as `name`).
FieldSet fieldsOfKey(std::string_view key);

}  // namespace ternolk::generals
