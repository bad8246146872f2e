#pragma once
// A general of the new-general editor's list, declared once: a scenario
// general of D_sce.s8 or a new-general record of svd_sys.sav. Each row carries
// its codec: the table, `show`, `set` and the card read a general through the
// rows. The two records' layouts stay with their encoders (newgeneral_record.h).
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "newgenerals/newgeneral_record.h"
#include "records/kind.h"

namespace ternolk::newgenerals {

const records::KindDeclaration& newGeneralKind();

struct NewGeneralRowTag;
// A new general's field: its row of the declaration.
using NewGeneralRow = records::RowId<NewGeneralRowTag>;

// The list entry a general is shown for.
struct NewGeneralContext {
  Table table = Table::System;
  int position = 0;         // in the editor's list
  int record = 0;           // the record the entry reads and writes
  std::string_view name{};  // as the list shows it
};

// A new general's values are decoded from either record (decodeSystem,
// decodeScenario); the rows parse texts into them and show them as cells.
using NewGeneralCodec = records::RowCodec<NewGeneralValues, NewGeneralValues, NewGeneralContext, NewGeneralRow>;

// The declaration's rows with their codecs, in the order of `show`.
std::span<const records::CodedRow<NewGeneralCodec>> newGeneralRows();
std::optional<NewGeneralRow> newGeneralRowOf(std::string_view key);
const records::KeyRow& keyRow(NewGeneralRow r);
const NewGeneralCodec& codecOf(NewGeneralRow r);

// A general's cells, one per row, as `show` gives them; a row the record does
// not hold (experience of a scenario general) is empty.
std::vector<std::string> newGeneralCells(const NewGeneralValues& values, const NewGeneralContext& ctx);

}  // namespace ternolk::newgenerals
