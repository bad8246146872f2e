#include "tables/csv.h"

#include <csv.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "gamefiles/cp949.h"
#include "records/field_table.h"

namespace ternolk::tables {

namespace {

// The UTF-8 byte order mark: written first on export so that spreadsheet programs read the Korean
// text as UTF-8, and taken off again by decodeCsvText.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// What a spreadsheet takes for the start of a formula or of a signed number
// ("-1" becomes the number −1, "+1" the number 1): the ASCII signs, and the
// full-width ones some spreadsheets read as the same; spaces before them are
// skipped as a spreadsheet skips them (" -1" is the number −1 too).
bool startsLikeFormula(std::string_view t) {
  while (t.starts_with(' ')) t.remove_prefix(1);
  if (t.empty()) return false;
  const char c = t.front();
  if (c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r') return true;
  for (std::string_view wide : {"\xEF\xBC\x9D", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xEF\xBC\xA0"})  // ＝ ＋ － ＠
    if (t.starts_with(wide)) return true;
  return false;
}

// Where well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) ends: npos when all of it is.
std::size_t invalidUtf8At(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      len = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 3;
      cp = c & 0x07;
    } else return i;
    for (int k = 1; k <= len; ++k) {
      if (i + k >= s.size()) return i;
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((len == 2 && cp < 0x800) || (len == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += len + 1;
  }
  return std::string_view::npos;
}

// Where the first byte lies that CP949 cannot read; npos when none. A
// character is one byte below 0x80 or two bytes, so each is tried alone.
std::size_t invalidCp949At(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return i;
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data() + i);
    if (cp949::decode(ByteSpan(p, 2)).find("\xEF\xBF\xBD") != std::string::npos) return i;
    i += 2;
  }
  return std::string_view::npos;
}

// "파일의 12번째 바이트 (0x80, 2번째 줄)": a place in the file's bytes.
std::string bytePlace(std::string_view raw, std::size_t at) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(raw[at]);
  // Lines are counted from the start of `raw`, so callers pass the whole file with its mark, and
  // an offset into that whole.
  const auto line = std::count(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  return "파일의 " + std::to_string(at + 1) + "번째 바이트 (0x" + kHex[b >> 4] + kHex[b & 0xF] + ", " +
         std::to_string(line) + "번째 줄)";
}

// Counts code points by skipping continuation bytes, so "무력" is 2 characters although it takes 6
// bytes.
std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Row and column count from 1; column 0 means the fault concerns the row as a whole and is left
// out of the text.
std::string place(int row, int column, std::string_view key = {}) {
  std::string out = "행 " + std::to_string(row);
  if (column > 0) out += ", 열 " + std::to_string(column);
  if (!key.empty()) out += " (" + std::string(key) + ")";
  return out;
}

Error csvError(std::string message) { return Error{ErrorKind::Other, std::move(message)}; }

// What the two libcsv callbacks share while one text is parsed. `current` gathers the open row,
// and the first fault set here silences both callbacks for the rest.
struct ParseState {
  const CsvLimits* limits = nullptr;
  const CsvRowSink* sink = nullptr;
  std::size_t rows = 0;   // rows handed to the sink
  std::size_t width = 0;  // cells of the first row
  std::vector<std::string> current;
  std::optional<std::string> fault;
};

void onField(void* s, std::size_t len, void* data) {
  auto* st = static_cast<ParseState*>(data);
  // A callback cannot stop the parser, so the remaining cells of the piece still arrive here and
  // are dropped.
  if (st->fault) return;
  // With CSV_EMPTY_IS_NULL an empty unquoted cell arrives as a null pointer, which becomes an
  // ordinary empty cell here.
  std::string_view cell(s ? static_cast<const char*>(s) : "", s ? len : 0);
  const int row = static_cast<int>(st->rows) + 1;
  const int col = static_cast<int>(st->current.size()) + 1;
  if (st->current.size() >= st->limits->maxColumns) {
    st->fault = place(row, col) + ": 열이 너무 많습니다 (최대 " + std::to_string(st->limits->maxColumns) + "열)";
    return;
  }
  if (const auto n = charCount(cell); n > st->limits->maxCellChars) {
    st->fault = place(row, col) + ": 칸이 너무 깁니다 (" + std::to_string(n) + "자, 최대 " +
                std::to_string(st->limits->maxCellChars) + "자)";
    return;
  }
  // Rows are mostly as wide as the header: one allocation per row at most.
  if (st->current.empty()) st->current.reserve(st->width);
  st->current.emplace_back(cell);
}

void onRow(int, void* data) {
  auto* st = static_cast<ParseState*>(data);
  if (st->fault) return;
  // Checked before the row is handed over, so the sink gets at most maxRows rows, the header among
  // them.
  if (st->rows >= st->limits->maxRows) {
    st->fault = "행이 너무 많습니다 (최대 " + std::to_string(st->limits->maxRows) + "행)";
    return;
  }
  if (st->rows == 0) st->width = st->current.size();
  ++st->rows;
  (*st->sink)(st->current);
  // The sink may have moved the cells out; clearing brings the vector to a known empty state in
  // either case, ready for the next row.
  st->current.clear();
}

// Spaces and tabs are part of a cell: a name may begin with one.
int noSpace(unsigned char) { return 0; }

}  // namespace

// A text that begins with "'" is guarded too, so that the one "'" import
// removes is always the guard's: every text comes back as it was written.
std::string guardCell(std::string_view cell) {
  if (startsLikeFormula(cell) || cell.starts_with('\'')) return "'" + std::string(cell);
  return std::string(cell);
}

std::string unguardCell(std::string_view cell) {
  // Only a quote that guardCell could have added is removed: "'=1" loses it, while "'abc" written
  // by hand and a lone "'" keep theirs.
  if (cell.size() >= 2 && cell.front() == '\'' && (startsLikeFormula(cell.substr(1)) || cell[1] == '\''))
    return std::string(cell.substr(1));
  return std::string(cell);
}

std::string writeCsv(const CsvRows& rows, const std::vector<bool>& numberColumns) {
  std::string out(kBom);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      const bool number = r > 0 && c < numberColumns.size() && numberColumns[c];
      const std::string cell = number ? row[c] : guardCell(row[c]);
      if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        out += cell;
        continue;
      }
      out += '"';
      for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
      }
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

Result<std::string> decodeCsvText(ByteSpan bytes, const CsvLimits& limits) {
  if (bytes.size() > limits.maxBytes)
    return csvError("CSV 파일이 너무 큽니다 (" + std::to_string(bytes.size()) + "바이트, 최대 " +
                    std::to_string(limits.maxBytes) + "바이트)");
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Keeps the view of the whole file, because `raw` loses its mark below and reported places must
  // still count those three bytes.
  const std::string_view file = raw;
  // Must come before the UTF-16 test, since FF FE 00 00 also begins with FF FE. The length is
  // given because a plain literal would end at its first zero byte.
  if (raw.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || raw.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
    return csvError("UTF-32로 저장된 CSV는 읽지 않습니다. UTF-8이나 CP949로 저장해 주십시오");
  if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF"))
    return csvError("UTF-16으로 저장된 CSV는 읽지 않습니다. UTF-8이나 CP949로 저장해 주십시오");
  // Zero bytes are valid UTF-8, so the later checks would let them through.
  if (const auto nul = raw.find('\0'); nul != std::string_view::npos)
    return csvError("텍스트 파일이 아닙니다: " + bytePlace(file, nul) +
                    "가 0입니다. UTF-8이나 CP949로 저장한 CSV를 주십시오");
  if (raw.starts_with(kBom)) {
    raw.remove_prefix(kBom.size());
    // A second mark would sit invisibly in the first column's name.
    if (raw.starts_with(kBom))
      return csvError("UTF-8 표시(BOM)가 두 번 있습니다: " + bytePlace(file, kBom.size()) +
                      "부터. 표시를 하나만 두고 저장해 주십시오");
    if (const auto bad = invalidUtf8At(raw); bad != std::string_view::npos)
      return csvError("UTF-8 표시가 있지만 UTF-8이 아닌 바이트가 있습니다: " + bytePlace(file, kBom.size() + bad));
    return std::string(raw);
  }
  const auto badUtf8 = invalidUtf8At(raw);
  // UTF-8 is tried first and wins when the bytes would be readable either way; CP949 is considered
  // only after it fails.
  if (badUtf8 == std::string_view::npos) return std::string(raw);
  if (const auto bad = invalidCp949At(raw); bad != std::string_view::npos)
    return csvError("UTF-8도 CP949도 아닌 파일입니다 (UTF-8로는 " + bytePlace(file, badUtf8) + ", CP949로는 " +
                    bytePlace(file, bad) + "를 읽을 수 없습니다). UTF-8이나 CP949로 저장해 주십시오");
  std::string text = cp949::decode(bytes);
  // The pairs were tried one by one above; this looks once more at the text as decoded in one go.
  if (text.find("\xEF\xBF\xBD") != std::string::npos)
    return csvError("UTF-8도 CP949도 아닌 파일입니다. UTF-8이나 CP949로 저장해 주십시오");
  return text;
}

// Calls the sink once per row, in file order. Rows before a fault have already been handed over
// when the error returns, so a sink must not treat them as accepted until this succeeds.
Status forEachCsvRow(std::string_view text, const CsvRowSink& sink, const CsvLimits& limits) {
  csv_parser p;
  // The strict flags turn misplaced quotes into a parse error, and a quote still open at the end
  // into an error from csv_fini; without them libcsv would accept such text.
  if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0) return csvError("CSV를 읽을 수 없습니다");
  // By default libcsv trims spaces and tabs around unquoted cells.
  csv_set_space_func(&p, noSpace);
  ParseState st;
  st.limits = &limits;
  st.sink = &sink;
  // Fed in pieces so that a fault stops the work early.
  constexpr std::size_t kPiece = 64 * 1024;
  std::optional<std::string> parseFault;
  // The parser keeps its state between pieces, so a cell or row may lie across a boundary. A fault
  // set by a callback is noticed when the current piece is done.
  for (std::size_t at = 0; at < text.size() && !st.fault; at += kPiece) {
    const std::size_t n = std::min(kPiece, text.size() - at);
    // libcsv returns fewer bytes than it was given when it meets an error.
    if (csv_parse(&p, text.data() + at, n, onField, onRow, &st) != n) {
      parseFault = place(static_cast<int>(st.rows) + 1, static_cast<int>(st.current.size()) + 1) +
                   ": CSV 형식이 아닙니다 (따옴표가 맞지 않습니다)";
      break;
    }
  }
  // Finishing also delivers a last row that has no line end, so it can set st.fault through the
  // callbacks; that is why the faults are looked at only afterwards.
  if (!st.fault && !parseFault && csv_fini(&p, onField, onRow, &st) != 0)
    parseFault = place(static_cast<int>(st.rows) + 1, 0) + ": CSV 형식이 아닙니다 (따옴표가 닫히지 않았습니다)";
  csv_free(&p);
  if (st.fault) return csvError(*st.fault);
  if (parseFault) return csvError(*parseFault);
  return Status::success();
}

Result<CsvRows> parseCsv(std::string_view text, const CsvLimits& limits) {
  CsvRows rows;
  if (auto st = forEachCsvRow(
          text, [&](std::vector<std::string>& cells) { rows.push_back(std::move(cells)); }, limits);
      !st)
    return st.error();
  return rows;
}

std::string exportCsv(const RecordTable& table, const std::vector<int>& rows, const std::vector<int>& columns,
                      CsvHeader names) {
  std::vector<int> cols = columns;
  if (cols.empty())
    for (int c = 0; c < table.columnCount(); ++c) cols.push_back(c);
  std::vector<int> rs = rows;
  if (rs.empty())
    for (int r = 0; r < table.rowCount(); ++r) rs.push_back(r);
  CsvRows out;
  out.reserve(rs.size() + 1);
  std::vector<std::string> header;
  std::vector<bool> numbers;
  for (int c : cols) {
    header.push_back(names == CsvHeader::Labels ? table.columns()[c].label : table.columns()[c].key);
    numbers.push_back(table.columns()[c].number);
  }
  out.push_back(std::move(header));
  for (int r : rs) {
    std::vector<std::string> line;
    line.reserve(cols.size());
    for (int c : cols) line.push_back(table.cell(r, c));
    out.push_back(std::move(line));
  }
  return writeCsv(out, numbers);
}

std::vector<std::string> faultLines(const ImportResult& result) {
  std::vector<std::string> lines = result.faults;
  // Stands for the faults that were counted but not listed.
  if (result.moreFaults > 0) lines.push_back("… 외 " + std::to_string(result.moreFaults) + "칸");
  return lines;
}

namespace {

ImportResult importRows(RecordTable& table, ByteSpan bytes, const CsvLimits& limits, bool keepPassing) {
  ImportResult result;
  // A flood of refused cells is counted, never collected: memory and time stay bounded.
  auto listing = [&] {
    if (result.faults.size() < std::max<std::size_t>(limits.maxListedFaults, 1)) return true;
    ++result.moreFaults;
    return false;
  };
  auto text = decodeCsvText(bytes, limits);
  if (!text) {
    result.faults.push_back(text.error().message);
    return result;
  }

  // Rows are checked as they are read: a large file is never held as cells.
  std::vector<std::string> header;
  std::vector<int> columnOf;
  std::map<int, int> seen;  // table column -> file column
  bool headerRefused = false;
  std::vector<CellEdit> edits;
  std::map<int, int> fileRowOf;  // table row -> file row
  int fileRow = 0;

  // Header: keys or Korean labels, each once; empty header cells only over empty columns.
  auto readHeader = [&] {
    columnOf.assign(header.size(), -1);
    for (std::size_t c = 0; c < header.size(); ++c) {
      std::string name = unguardCell(header[c]);
      while (!name.empty() && name.front() == ' ') name.erase(0, 1);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (name.empty()) continue;
      const int col = table.columnOf(name);
      const int fileCol = static_cast<int>(c) + 1;
      if (col < 0) {
        if (listing()) result.faults.push_back(place(1, fileCol) + ": 알 수 없는 열입니다: " + name);
        continue;
      }
      if (auto [it, fresh] = seen.try_emplace(col, fileCol); !fresh) {
        if (listing())
          result.faults.push_back(place(1, fileCol, table.columns()[col].key) + ": 같은 열이 두 번 있습니다 (열 " +
                                  std::to_string(it->second) + "과 같습니다)");
        continue;
      }
      columnOf[c] = col;
    }
    if (!seen.contains(0)) {
      if (listing())
        result.faults.push_back(place(1, 0) + ": 열 " + table.columns()[0].key + "(" + table.columns()[0].label +
                                ")이 없습니다. 어느 " + table.recordWord() + "인지 알 수 없습니다");
    }
    headerRefused = !result.faults.empty() || result.moreFaults;
  };

  auto readRow = [&](const std::vector<std::string>& line) {
    if (std::all_of(line.begin(), line.end(), [](const std::string& s) { return s.empty(); })) return;
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (line[c].empty()) continue;
      if (c >= header.size() || columnOf[c] < 0) {
        if (c < header.size() && !header[c].empty()) continue;  // an unknown column was refused above
        if (listing())
          result.faults.push_back(place(fileRow, static_cast<int>(c) + 1) + ": 머리글이 없는 열에 값이 있습니다");
      }
    }
    const std::size_t keyAt = static_cast<std::size_t>(seen[0] - 1);
    const std::string keyText = keyAt < line.size() ? unguardCell(line[keyAt]) : std::string();
    const std::string& keyName = table.columns()[0].key;
    // Read as every number cell is (" 1", "+1", "1.0", "007"), but a fraction
    // would name no record.
    const auto decimal = records::parseDecimal(keyText);
    const auto key = decimal && decimal->fraction.empty() ? records::roundDecimal(*decimal) : std::nullopt;
    if (!key) {
      if (listing())
        result.faults.push_back(place(fileRow, seen[0], keyName) + ": " + table.recordWord() + " 번호가 아닙니다: \"" +
                                keyText + "\"");
      return;
    }
    const int row = table.rowOf(*key);
    if (row < 0) {
      if (listing())
        result.faults.push_back(place(fileRow, seen[0], keyName) + ": 이 표에 없는 " + table.recordWord() +
                                "입니다: " + keyText);
      return;
    }
    if (auto [it, fresh] = fileRowOf.try_emplace(row, fileRow); !fresh) {
      if (listing())
        result.faults.push_back(place(fileRow, seen[0], keyName) + ": 같은 " + table.recordWord() + "(" + keyText +
                                ")이 두 번 있습니다 (행 " + std::to_string(it->second) + ")");
      return;
    }
    // Once a cell is refused nothing will be applied: the edits are no longer kept.
    if (!keepPassing && !result.faults.empty()) {
      if (!edits.empty()) std::vector<CellEdit>().swap(edits);
      return;
    }
    for (std::size_t c = 0; c < line.size() && c < header.size(); ++c) {
      if (line[c].empty() || columnOf[c] < 0 || columnOf[c] == 0) continue;
      edits.push_back({row, columnOf[c], unguardCell(line[c]), fileRow, static_cast<int>(c) + 1});
    }
  };

  const Status read = forEachCsvRow(
      *text,
      [&](std::vector<std::string>& cells) {
        if (++fileRow == 1) {
          header = std::move(cells);
          readHeader();
        } else if (!headerRefused) {
          readRow(cells);
        }
      },
      limits);
  // A file that is no CSV is refused for that alone.
  if (!read) {
    result.faults.assign(1, read.error().message);
    result.moreFaults = 0;
    return result;
  }
  if (fileRow == 0) {
    result.faults.push_back("CSV가 비어 있습니다 (머리글 행이 없습니다)");
    return result;
  }
  if (!keepPassing && (!result.faults.empty() || result.moreFaults)) return result;
  if (keepPassing) {
    // Row by row: a row's cells are checked together (force and status), so a
    // row with a refused cell is left out whole.
    for (std::size_t i = 0; i < edits.size();) {
      std::size_t end = i;
      while (end < edits.size() && edits[end].row == edits[i].row) ++end;
      const std::vector<CellEdit> row(edits.begin() + static_cast<std::ptrdiff_t>(i),
                                      edits.begin() + static_cast<std::ptrdiff_t>(end));
      for (const auto& f : table.apply(row)) {
        const std::string key = f.key.empty() ? table.columns()[0].key : f.key;
        if (listing()) result.faults.push_back(place(f.tagRow, f.tagColumn, key) + ": " + f.message);
      }
      i = end;
    }
    for (const auto& ch : table.changes()) {
      auto it = fileRowOf.find(ch.row);
      result.changes.push_back({it == fileRowOf.end() ? 0 : it->second, ch.row, ch.column, ch.before, ch.after});
    }
    return result;
  }

  auto faults = table.apply(edits);
  std::stable_sort(faults.begin(), faults.end(), [](const CellFault& a, const CellFault& b) {
    return std::tie(a.tagRow, a.tagColumn) < std::tie(b.tagRow, b.tagColumn);
  });
  for (const auto& f : faults) {
    const std::string key = f.key.empty() ? table.columns()[0].key : f.key;
    if (listing()) result.faults.push_back(place(f.tagRow, f.tagColumn, key) + ": " + f.message);
  }
  if (!result.faults.empty() || result.moreFaults) return result;
  for (const auto& ch : table.changes()) {
    auto it = fileRowOf.find(ch.row);
    result.changes.push_back({it == fileRowOf.end() ? 0 : it->second, ch.row, ch.column, ch.before, ch.after});
  }
  return result;
}

}  // namespace

// All or nothing: a single refused cell means no changes are reported, only faults.
ImportResult importCsv(RecordTable& table, ByteSpan bytes, const CsvLimits& limits) {
  return importRows(table, bytes, limits, false);
}

// Rows with a refused cell are left out and listed, the others applied, so a result can hold both
// faults and changes.
ImportResult importCsvPassing(RecordTable& table, ByteSpan bytes, const CsvLimits& limits) {
  return importRows(table, bytes, limits, true);
}

}  // namespace ternolk::tables
