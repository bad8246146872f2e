#include "tables/record_table.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "records/codings.h"
#include "records/field_table.h"

namespace ternolk::tables {

void RecordTable::setColumns(std::initializer_list<std::string_view> without) {
  columns_.clear();
  for (const auto& r : kind_->rows) {
    if (std::find(without.begin(), without.end(), r.key) != without.end()) continue;
    // Holds a pointer to the declaration's own row, so the declaration must outlive the table and
    // its rows must stay in place.
    columns_.push_back({std::string(r.key), std::string(r.label), r.readOnly, r.number, &r});
  }
}

std::string RecordTable::recordCaption(int row) const {
  const int name = columnOf("name");
  return kind_->recordCaption(rowKey(row), name >= 0 ? std::string_view(cell(row, name)) : std::string_view());
}

std::string RecordTable::displayText(int row, int column) const {
  const Column& c = columns_[column];
  return c.row ? presenter_.shown(*c.row, cell(row, column)) : cell(row, column);
}

std::vector<records::Choice> RecordTable::choices(int column) const {
  const Column& c = columns_[column];
  return c.row && !c.readOnly ? presenter_.choices(*c.row) : std::vector<records::Choice>{};
}

bool RecordTable::matches(int row, int column, std::string_view filter) const {
  return records::Presenter::matches(cell(row, column), displayText(row, column), filter, columns_[column].number);
}

int RecordTable::columnOf(std::string_view keyOrLabel) const {
  for (int c = 0; c < columnCount(); ++c)
    if (columns_[c].key == keyOrLabel || columns_[c].label == keyOrLabel) return c;
  return -1;
}

int RecordTable::rowOf(std::int64_t key) const {
  // Keys ascend in every table, so a binary search finds the row.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  // The search stops at the first key not below the wanted one: with keys 3, 7, 9, looking for 5
  // stops at 7, which differs, so the answer is -1.
  if (it == keys_.end() || *it != key) return -1;
  return static_cast<int>(it - keys_.begin());
}

bool RecordTable::rowChanged(int row) const { return cells_[row] != originals_[row]; }

bool RecordTable::hasChanges() const {
  for (int r = 0; r < rowCount(); ++r)
    if (rowChanged(r)) return true;
  return false;
}

std::vector<CellChange> RecordTable::changes() const {
  std::vector<CellChange> out;
  for (int r = 0; r < rowCount(); ++r) {
    if (!rowChanged(r)) continue;
    for (int c = 0; c < columnCount(); ++c)
      if (changed(r, c)) out.push_back({r, c, originals_[r][c], cells_[r][c]});
  }
  return out;
}

void RecordTable::fillRows(std::vector<std::int64_t> keys) {
  keys_ = std::move(keys);
  cells_.clear();
  cells_.reserve(keys_.size());
  for (int r = 0; r < static_cast<int>(keys_.size()); ++r) cells_.push_back(rowCells(r));
  originals_ = cells_;
}

std::vector<CellFault> RecordTable::apply(const std::vector<CellEdit>& edits) {
  std::vector<CellFault> faults;
  std::vector<RowEdit> rows;
  std::map<int, std::size_t> rowIndex;  // row -> position in `rows`
  std::map<std::pair<int, int>, const CellEdit*> byCell;
  for (const auto& e : edits) {
    if (e.row < 0 || e.row >= rowCount() || e.column < 0 || e.column >= columnCount()) {
      faults.push_back({e.row, e.column, "", "표에 없는 칸입니다", e.tagRow, e.tagColumn});
      continue;
    }
    const Column& col = columns_[e.column];
    if (e.text == cells_[e.row][e.column]) continue;
    if (col.readOnly) {
      faults.push_back({e.row, e.column, col.key, "바꿀 수 없는 열입니다 (지금 값: " + cells_[e.row][e.column] + ")",
                        e.tagRow, e.tagColumn});
      continue;
    }
    auto [it, fresh] = rowIndex.try_emplace(e.row, rows.size());
    if (fresh) rows.push_back({e.row, {}});
    auto& cells = rows[it->second].cells;
    // A later text for the same cell replaces the earlier one.
    auto same = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.first == e.column; });
    if (same != cells.end()) same->second = e.text;
    else cells.emplace_back(e.column, e.text);
    byCell[{e.row, e.column}] = &e;
  }
  for (const auto& edit : rows) {
    for (auto& f : stage(edit)) {
      CellFault cf{edit.row, f.column, f.column >= 0 ? columns_[f.column].key : "", std::move(f.message), 0, 0};
      const CellEdit* src = nullptr;
      if (auto it = byCell.find({edit.row, f.column}); it != byCell.end()) src = it->second;
      else if (!edit.cells.empty()) src = byCell[{edit.row, edit.cells.front().first}];
      if (src) {
        cf.tagRow = src->tagRow;
        cf.tagColumn = f.column >= 0 && src->column == f.column ? src->tagColumn : 0;
      }
      faults.push_back(std::move(cf));
    }
  }
  if (!faults.empty()) {
    dropStaged();
    std::stable_sort(faults.begin(), faults.end(), [](const CellFault& a, const CellFault& b) {
      return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    return faults;
  }
  commitStaged();
  for (const auto& edit : rows) cells_[edit.row] = rowCells(edit.row);
  return faults;
}

std::vector<CellFault> RecordTable::setColumn(const std::vector<int>& rows, int column, const std::string& text) {
  std::vector<CellEdit> edits;
  edits.reserve(rows.size());
  for (int r : rows) edits.push_back({r, column, text, r, column});
  return apply(edits);
}

Status RecordTable::save() {
  std::vector<int> rows;
  std::vector<std::vector<int>> columns;
  for (int r = 0; r < rowCount(); ++r) {
    if (!rowChanged(r)) continue;
    std::vector<int> cols;
    for (int c = 0; c < columnCount(); ++c)
      if (changed(r, c)) cols.push_back(c);
    rows.push_back(r);
    columns.push_back(std::move(cols));
  }
  if (rows.empty()) return Status::success();
  if (auto st = write(rows, columns); !st) {
    if (st.error().kind != ErrorKind::Changed) return st;
    // The question names the records the save would write, not only the file.
    std::string records;
    for (std::size_t i = 0; i < rows.size() && i < 10; ++i)
      records += (i ? ", " : " ") + std::to_string(rowKey(rows[i]));
    if (rows.size() > 10) records += " 외 " + std::to_string(rows.size() - 10) + "개";
    return Error{ErrorKind::Changed, st.error().message + "\n저장할 " + recordWord() + ":" + records};
  }
  for (int r : rows) {
    cells_[r] = rowCells(r);
    originals_[r] = cells_[r];
  }
  return Status::success();
}

void RecordTable::revert() {
  // Must come first: the cells below are made from the restored state.
  revertState();
  for (int r = 0; r < rowCount(); ++r)
    if (rowChanged(r)) cells_[r] = rowCells(r);
}

std::vector<int> RecordTable::sortedRows(int column, bool ascending) const {
  std::vector<int> rows(rowCount());
  for (int r = 0; r < rowCount(); ++r) rows[r] = r;
  if (column < 0 || column >= columnCount()) return rows;
  if (columns_[column].number) {
    // Empty cells sort before every number.
    std::vector<std::int64_t> v(rowCount());
    // The lowest int64 stands for an empty cell: "7", "" and "12" in rows 0 to 2 give 1, 0, 2
    // ascending and 2, 0, 1 descending.
    constexpr std::int64_t kEmpty = std::numeric_limits<std::int64_t>::min();
    for (int r = 0; r < rowCount(); ++r) v[r] = records::cellNumber(cells_[r][column]).value_or(kEmpty);
    // Swapping the operands, instead of reversing the result, keeps equal rows in table order in
    // both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return ascending ? v[a] < v[b] : v[b] < v[a]; });
  } else {
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
      return ascending ? cells_[a][column] < cells_[b][column] : cells_[b][column] < cells_[a][column];
    });
  }
  return rows;
}

Result<std::vector<int>> RecordTable::rowsWhere(const std::vector<std::pair<std::string, std::string>>& where) const {
  struct Test {
    int column;
    std::string text;
    std::optional<std::int64_t> number;
    bool none;
  };
  std::vector<Test> tests;
  for (const auto& [key, value] : where) {
    const int c = columnOf(key);
    if (c < 0) return unknownKeyError(key);
    const std::string v = records::trimSpaces(value);
    Test t{c, std::string(v), std::nullopt, false};
    if (columns_[c].number) {
      // Numbers as every typed number is read ("5.0" is 5); "none" (or "없음",
      // as set takes it) is the empty cell.
      t.none = v == "none" || v == records::kNoneWord;
      if (!t.none) {
        t.number = records::parseNumber(v);
        if (!t.number) return rangeError(key + " 값이 숫자가 아닙니다: \"" + value + "\" (숫자나 none으로 적습니다)");
      }
    }
    tests.push_back(std::move(t));
  }
  std::vector<int> rows;
  for (int r = 0; r < rowCount(); ++r) {
    bool all = true;
    for (const auto& t : tests) {
      const std::string& cell = cells_[r][t.column];
      if (t.none) all = cell.empty();
      else if (t.number) all = records::cellNumber(cell) == t.number;
      else all = cell == t.text;
      if (!all) break;
    }
    if (all) rows.push_back(r);
  }
  return rows;
}

std::vector<int> RecordTable::filterRows(int column, std::string_view filter, const std::vector<int>& rows) const {
  std::vector<int> out;
  // A column outside the table filters nothing and returns the given rows. Otherwise their order
  // is kept, so sorted rows stay sorted.
  if (column < 0 || column >= columnCount()) return rows;
  for (int r : rows)
    if (matches(r, column, filter)) out.push_back(r);
  return out;
}

}  // namespace ternolk::tables
