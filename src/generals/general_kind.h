#pragma once
// The general of a save, declared once: its keys, labels, ranges, the bytes
// each owns and what each refers to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generals/general_record.h"
#include "records/kind.h"

namespace ternolk::generals {

const records::KindDeclaration& generalKind();

// A general's cells: the text `show` gives each row of the declaration, in
// its order, from the stored areas and their values (nothing capped). The
// table, `show --json` and comparison read a general through this.
// `listFace`: the face the name lists give a general without a block.
std::vector<std::string> generalCells(const GeneralAreas& stored, const GeneralValues& values, std::string_view name,
                                      std::optional<int> listFace);

}  // namespace ternolk::generals
