#pragma once
// CSV as spreadsheet programs write and read it. Writing: RFC 4180 with a
// UTF-8 byte-order mark and CRLF line ends. Reading: UTF-8 with or without the
// mark or CP949, CRLF or LF, parsed by libcsv, with limits on size, rows and
// cell length so that any file is refused in bounded memory.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"
#include "tables/record_table.h"

namespace ternolk::tables {

using CsvRows = std::vector<std::vector<std::string>>;

struct CsvLimits {
  std::size_t maxBytes = 8 * 1024 * 1024;
  std::size_t maxRows = 10000;
  std::size_t maxColumns = 256;
  std::size_t maxCellChars = 1000;
  // Refused cells listed by an import; the rest are only counted.
  std::size_t maxListedFaults = 100;
};

// A text cell that a spreadsheet would take for a formula or a signed number
// ("=1", "-1", "+1", "@a") gets one leading "'". A text that begins with "'"
// gets one too, so unguardCell(guardCell(t)) is t for every text.
std::string guardCell(std::string_view cell);
std::string unguardCell(std::string_view cell);

// The file's text: BOM, CRLF, every text cell guarded, every cell quoted where
// needed. Cells of the rows after the first in a column that `numberColumns`
// marks are numbers, written as they are (never guarded).
std::string writeCsv(const CsvRows& rows, const std::vector<bool>& numberColumns = {});

// The text of the bytes as UTF-8, from UTF-8 (with or without the mark) or
// CP949; any other encoding is refused with a message.
Result<std::string> decodeCsvText(ByteSpan bytes, const CsvLimits& limits = {});
// Rows of cells, as written (guards still on).
Result<CsvRows> parseCsv(std::string_view text, const CsvLimits& limits = {});
// The same rows handed one by one to `sink` as they are read, so a large file
// is never held as cells whole; the sink may take the cells. A fault of the
// file comes back after the rows before it were handed on.
using CsvRowSink = std::function<void(std::vector<std::string>& cells)>;
Status forEachCsvRow(std::string_view text, const CsvRowSink& sink, const CsvLimits& limits = {});

// What the header row names: the keys of `show` (the command line's
// contract) or the columns' Korean labels; an import reads either.
enum class CsvHeader { Keys, Labels };
// The table as CSV: the given rows (all when empty) and columns (all when
// empty), a header of the column keys or labels.
std::string exportCsv(const RecordTable& table, const std::vector<int>& rows = {}, const std::vector<int>& columns = {},
                      CsvHeader header = CsvHeader::Keys);

// What an import would change, row of the file by row.
struct ImportChange {
  int fileRow = 0;  // 1 is the header
  int row = 0;      // table row
  int column = 0;
  std::string before;
  std::string after;
};
struct ImportResult {
  std::vector<ImportChange> changes;
  // "행 R, 열 C (key): reason", or a message about the whole file: the
  // first refused cells in file order, at most CsvLimits::maxListedFaults.
  std::vector<std::string> faults;
  // How many more cells were refused than are listed.
  std::size_t moreFaults = 0;
};
// The refusals to show: the listed ones, then "… 외 N칸" when more were refused.
std::vector<std::string> faultLines(const ImportResult& result);
// Reads the file into the table's cells, checked whole: on any fault the
// table is left as it was and the refused cells are listed (the first ones)
// and counted. Nothing is
// written; the caller saves the table.
ImportResult importCsv(RecordTable& table, ByteSpan bytes, const CsvLimits& limits = {});
// As importCsv, but a row with a refused cell is left out and every other row
// is taken: `changes` holds what was taken, `faults` what was refused. A fault
// of the whole file or its header takes nothing.
ImportResult importCsvPassing(RecordTable& table, ByteSpan bytes, const CsvLimits& limits = {});

}  // namespace ternolk::tables
