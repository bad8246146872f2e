#pragma once
// A table of every record of one kind: rows are records (keyed by their
// number or list position), columns the keys of `show` with their Korean
// labels, cells the texts `show` gives. Edits go through each field's own rule
// and are checked whole: a batch is applied entirely or not at all. A save
// writes only the changed records, one write (one history entry) per file.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "records/kind.h"
#include "records/presenter.h"

namespace ternolk::tables {

struct Column {
  std::string key;    // as in `show`, e.g. "war"
  std::string label;  // Korean caption, e.g. "무력"
  bool readOnly = false;
  bool number = false;                   // cells are whole numbers (or empty); sorts and filters by value
  const records::KeyRow* row = nullptr;  // the declaration's row
};

// A cell to set. `tag` travels into faults unchanged (the CSV reader puts its
// row and column there).
struct CellEdit {
  int row = 0;
  int column = 0;
  std::string text;
  int tagRow = 0, tagColumn = 0;
};

struct CellFault {
  int row = 0;
  int column = -1;  // -1: the row as a whole
  std::string key;
  std::string message;
  int tagRow = 0, tagColumn = 0;
};

struct CellChange {
  int row = 0;
  int column = 0;
  std::string before;
  std::string after;
};

class RecordTable {
public:
  virtual ~RecordTable() = default;

  // The kind's declaration the columns come from.
  const records::KindDeclaration& kind() const { return *kind_; }
  // "장수", "도시", …: what a row is, for messages.
  std::string recordWord() const { return std::string(kind_->word); }
  // "장수 42 조운": the record word, the row's key and its name where the table has one.
  std::string recordCaption(int row) const;

  const std::vector<Column>& columns() const { return columns_; }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  int rowCount() const { return static_cast<int>(cells_.size()); }
  // Column by key or Korean label; -1 when none.
  int columnOf(std::string_view keyOrLabel) const;
  // The key column (`number` or `position`) is column 0.
  std::int64_t rowKey(int row) const { return keys_[row]; }
  // Row of a record key; -1 when the table has no such record.
  int rowOf(std::int64_t key) const;

  const std::string& cell(int row, int column) const { return cells_[row][column]; }
  // The text a window shows for a cell: the cell itself, or the words its
  // value stands for (a force with its ruler, a city with its name, "없음").
  // Sorting and CSV use the cell; filters match both.
  std::string displayText(int row, int column) const;
  // The values a chooser offers for a column (stored text and shown words),
  // "없음" first where the field allows none; empty for free values.
  std::vector<records::Choice> choices(int column) const;
  // Whether a row's cell matches a filter: by number for number columns, else
  // any part of the shown words or the cell.
  bool matches(int row, int column, std::string_view filter) const;
  const records::Presenter& presenter() const { return presenter_; }
  const std::string& original(int row, int column) const { return originals_[row][column]; }
  bool changed(int row, int column) const { return cells_[row][column] != originals_[row][column]; }
  bool rowChanged(int row) const;
  bool hasChanges() const;
  // Every cell that differs from the file, row by row.
  std::vector<CellChange> changes() const;

  // Sets the cells, checked whole: either every edit is taken (a text equal to
  // the cell is no change) or none is and each refused cell is listed. A
  // read-only cell accepts only its own text.
  std::vector<CellFault> apply(const std::vector<CellEdit>& edits);
  // One text for one column on many rows (a batch).
  std::vector<CellFault> setColumn(const std::vector<int>& rows, int column, const std::string& text);

  // Writes the changed records (checked again against the file as it is now)
  // and takes the written values as the new originals. Nothing changed: nothing
  // written, nothing recorded.
  Status save();
  // Drops every unsaved edit.
  void revert();

  // Rows in order of a column: numbers by value (empty first), text by bytes;
  // ties keep row order.
  std::vector<int> sortedRows(int column, bool ascending = true) const;
  // Rows whose cell in `column` matches the filter: for number columns ">=90",
  // "<=10", ">5", "<5", "=7", "10-20" or a plain number; else (and for text
  // that is none of these) a part of the text.
  std::vector<int> filterRows(int column, std::string_view filter, const std::vector<int>& rows) const;
  // Rows whose cells equal every KEY=VALUE (keys or labels; numbers compared
  // by value; "none" matches an empty number cell such as no force).
  Result<std::vector<int>> rowsWhere(const std::vector<std::pair<std::string, std::string>>& where) const;

protected:
  struct RowEdit {
    int row = 0;
    std::vector<std::pair<int, std::string>> cells;  // column, text
  };
  struct RowFault {
    int column = -1;
    std::string message;
  };
  // Checks a row's edits against the row's current state and keeps the result
  // staged; returns the refused cells. Only editable columns arrive here.
  virtual std::vector<RowFault> stage(const RowEdit& edit) = 0;
  // Takes every staged row as current, or drops them.
  virtual void commitStaged() = 0;
  virtual void dropStaged() = 0;
  // The cell texts of a row as the current state gives them.
  virtual std::vector<std::string> rowCells(int row) const = 0;
  // Writes the rows with changed cells; `changedColumns[i]` for `rows[i]`.
  virtual Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) = 0;
  // Back to the state as loaded or last saved.
  virtual void revertState() = 0;

  explicit RecordTable(const records::KindDeclaration& kind) : kind_(&kind) {}
  // Called by the subclass once its rows are loaded: a column for every row of
  // the declaration but those `without` names.
  void setColumns(std::initializer_list<std::string_view> without = {});
  // The words references read with (rulers, city and general names).
  records::Presenter presenter_;
  // The record keys of the rows, ascending; reads every row's cells.
  void fillRows(std::vector<std::int64_t> keys);

private:
  const records::KindDeclaration* kind_;
  std::vector<Column> columns_;
  std::vector<std::int64_t> keys_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::vector<std::string>> originals_;
};

// Staging for a table whose rows hold values of type `Values`: a checked
// row's new values wait here until the whole batch is taken or dropped.
template <class Values>
class StagedTable : public RecordTable {
protected:
  using RecordTable::RecordTable;
  void stageRow(int row, Values values) { staged_.insert_or_assign(row, std::move(values)); }
  // Takes a row's checked values as its current state.
  virtual void take(int row, Values& values) = 0;
  // Puts a row back as loaded or last saved.
  virtual void restore(int row) = 0;

private:
  void revertState() final {
    for (int r = 0; r < rowCount(); ++r) restore(r);
  }
  void commitStaged() final {
    for (auto& [row, values] : staged_) take(row, values);
    staged_.clear();
  }
  void dropStaged() final { staged_.clear(); }
  std::map<int, Values> staged_;
};

// A table of type T made and loaded: the table, or the file's message.
template <class T, class... Args>
Result<std::unique_ptr<RecordTable>> loadedTable(Args&&... args) {
  auto t = std::make_unique<T>(std::forward<Args>(args)...);
  if (auto st = t->load(); !st) return st.error();
  return std::unique_ptr<RecordTable>(std::move(t));
}

// The records of a kind whose fields are all plain rows, in the one file its
// declaration names (`file`, `base`, `recordSize`, `recordCount`), numbered
// from 0 in the key column: such a kind needs no table of its own.
Result<std::unique_ptr<RecordTable>> openDeclared(const gamefiles::GameFolder& folder,
                                                  const records::KindDeclaration& kind);

}  // namespace ternolk::tables
