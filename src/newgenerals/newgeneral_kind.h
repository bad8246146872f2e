#pragma once
// A general of the new-general editor's list, declared once (newgeneral_rows.h):
// the table, `show`, `set` and the card read a general through its rows.
#include <string>
#include <vector>

#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_rows.h"
#include "records/kind.h"

namespace ternolk::newgenerals {

const records::KindDeclaration& newGeneralKind();

// A general's cells, one per row, as `show` gives them; a row the record does
// not hold (experience of a scenario general) is empty.
std::vector<std::string> newGeneralCells(const NewGeneralValues& values, const NewGeneralContext& ctx);

}  // namespace ternolk::newgenerals
