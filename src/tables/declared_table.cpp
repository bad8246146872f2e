// A kind whose every field is a plain row of its declaration: its records
// read from and written to the one file the declaration names, each field by
// its row. Such a kind needs no table of its own.
#include <algorithm>

#include "editing/record_store.h"
#include "records/field_table.h"
#include "tables/record_table.h"

namespace ternolk::tables {

namespace {

class DeclaredTable final : public StagedTable<Bytes> {
public:
  DeclaredTable(gamefiles::GameFolder folder, const records::KindDeclaration& kind)
      : StagedTable(kind), folder_(std::move(folder)) {}

  Status load() {
    auto all = readAll();
    if (!all) return all.error();
    read_.clear();
    std::vector<std::int64_t> keys;
    for (int n = 0; n < kind().recordCount; ++n) {
      read_.push_back(recordOf(*all, n));
      keys.push_back(n);
    }
    values_ = read_;
    setColumns();
    fillRows(std::move(keys));
    return Status::success();
  }

protected:
  std::vector<RowFault> stage(const RowEdit& edit) override {
    Bytes v = values_[edit.row];
    std::vector<RowFault> faults;
    for (const auto& [column, text] : edit.cells) {
      const records::FieldSpec* f = columns()[column].row ? columns()[column].row->plain : nullptr;
      if (!f) {
        faults.push_back({column, "바꿀 수 없는 열입니다"});
        continue;
      }
      auto stored = records::parseStoredValue(*f, text);
      if (!stored) faults.push_back({column, stored.error().message});
      else records::writeStored(v, *f, *stored);
    }
    if (faults.empty()) stageRow(edit.row, std::move(v));
    return faults;
  }
  void take(int row, Bytes& values) override { values_[row] = values; }
  void restore(int row) override { values_[row] = read_[row]; }

  std::vector<std::string> rowCells(int row) const override {
    std::vector<std::string> cells;
    for (const auto& c : columns()) {
      if (c.row && c.row->plain) cells.push_back(std::to_string(records::readField(values_[row], *c.row->plain)));
      else if (c.key == kind().rows.front().key) cells.push_back(std::to_string(rowKey(row)));
      else cells.emplace_back();
    }
    return cells;
  }

  Status write(const std::vector<int>& rows, const std::vector<std::vector<int>>& changedColumns) override {
    // The changed fields laid over the file as it is now, read and written
    // under one hold of the write lock.
    gamefiles::WriteLock lock(folder_);
    if (!lock.status()) return lock.status();
    std::vector<gamefiles::Area> writes;
    std::vector<Bytes> expected;
    std::vector<Bytes> written;
    editing::FieldConflicts conflicts;
    auto lay = [&]() -> Status {
      writes.clear();
      expected.clear();
      written.clear();
      conflicts.clear();
      auto now = readAll();
      if (!now) return now.error();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        std::vector<const records::FieldSpec*> fields;
        for (int c : changedColumns[i])
          if (const auto* r = columns()[c].row; r && r->plain) fields.push_back(r->plain);
        const Bytes current = recordOf(*now, row);
        Bytes out = current;
        editing::layPlainFields(read_[row], values_[row], out, fields, kind().recordCaption(rowKey(row)), conflicts);
        editing::addArea(writes, expected, kind().base + kind().recordSize * static_cast<std::uint64_t>(row), current,
                         out);
        written.push_back(std::move(out));
      }
      return Status::success();
    };
    if (auto st = lay(); !st) return st;
    if (!conflicts.empty() && !editing::overwriteAllowed(folder_))
      return editing::changedFields(kind().file, conflicts);
    const std::string description = std::string(kind().word) + " 일람 (" + std::to_string(rows.size()) + "개)";
    if (auto st = editing::writeAreas(folder_, kind().file, writes, expected, description,
                                      [&] { return lay() ? conflicts : editing::FieldConflicts{}; });
        !st)
      return st;
    for (std::size_t i = 0; i < rows.size(); ++i) read_[rows[i]] = values_[rows[i]] = written[i];
    return Status::success();
  }

private:
  Result<Bytes> readAll() const {
    return folder_.read(std::string(kind().file), kind().base,
                        kind().recordSize * static_cast<std::size_t>(kind().recordCount));
  }
  Bytes recordOf(const Bytes& all, int n) const {
    const auto at = all.begin() + static_cast<std::ptrdiff_t>(kind().recordSize) * n;
    return Bytes(at, at + static_cast<std::ptrdiff_t>(kind().recordSize));
  }

  gamefiles::GameFolder folder_;
  std::vector<Bytes> read_;    // as the file held them when read or last written
  std::vector<Bytes> values_;  // with the taken edits
};

}  // namespace

Result<std::unique_ptr<RecordTable>> openDeclared(const gamefiles::GameFolder& folder,
                                                  const records::KindDeclaration& kind) {
  return loadedTable<DeclaredTable>(folder, kind);
}

}  // namespace ternolk::tables
