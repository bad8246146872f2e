#pragma once
// A scenario or system new general's values by the keys of ternolk-cli
// (`surname`, `war`, `skills`, …): what `newgeneral set` accepts, read by each
// field's own rule. The set command and the roster table both go through here.
#include <string_view>

#include "gamefiles/result.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {

// Reads one KEY=VALUE of a record of `table` into `values`, marking the field
// in `fields`; the error (a Range error) says why a key or value is refused.
Status applyNewGeneralKey(Table table, NewGeneralValues& values, FieldSet& fields, std::string_view key,
                          std::string_view value);

}  // namespace ternolk::newgenerals
