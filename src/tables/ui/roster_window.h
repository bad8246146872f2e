#pragma once
// 일람: every record of one kind in a table. The window binds a Qt model to
// the core table (tables::RecordTable): sort by any column, a filter box under
// each column, in-place edits checked by the field's rule, one value for many
// selected rows, changed cells marked until 저장, CSV export and an import
// whose changes are shown before they are kept. What it shows is what the
// files hold: it reads them again when they change, laying unsaved cells over
// the fresh rows.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tables/csv.h"
#include "kinds/kind_registry.h"
#include "tables/record_table.h"
#include "tables/ui/roster_delegate.h"
#include "tables/ui/roster_filter.h"
#include "tables/ui/roster_model.h"
#include "tables/ui/table_changes.h"
#include "ui/column_filter_row.h"
#include "ui/app_context.h"
#include "ui/editor_dialog.h"

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ternolk::tables {

// What an export of 일람 writes: every row in number order, or the rows the
// filters show in view order; a header of Korean labels or of the keys.
struct ExportChoice {
  bool allRows = false;
  CsvHeader header = CsvHeader::Keys;
};

class RosterWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  // The table of `kind` over the context's folder (and open slot where the kind needs one).
  RosterWindow(ui::AppContext& context, const KindModule& kind, QWidget* parent = nullptr);
  ~RosterWindow() override;

  bool loaded() const { return table_ != nullptr; }
  RecordTable* table() const { return table_.get(); }
  RosterFilter* filter() const { return filter_; }
  QTableView* view() const { return view_; }

  // Asks which rows and which header row an export writes; nullopt after 취소.
  std::optional<ExportChoice> askExport();
  // The chosen rows and the shown columns as CSV into `path`; the status line
  // then says how many rows it wrote. False (after a message) on failure.
  bool exportTo(const QString& path, ExportChoice choice = {});
  // Reads `path` into the table and shows what would change; `accept` answers
  // the preview (the window asks the user when it is not given).
  bool importFrom(const QString& path, std::optional<bool> accept = std::nullopt);
  // Sets the column chosen in 일괄열 to the text of 일괄값 on every selected row.
  bool setSelected();
  // Writes the changes (one history entry per file).
  bool saveChanges();

  // Reads the table again from the files; unsaved cells are dropped.
  bool reload();
  // Reads the files again when they differ from the rows shown: unsaved cells
  // stay and are laid over the fresh rows; a cell whose file value changed
  // under an unsaved edit is marked as a conflict, asked about at 저장.
  bool refreshFromFiles();
  // Cells marked as conflicts: (record key, column).
  std::set<std::pair<std::int64_t, int>> conflicts() const;

  // Takes back the last unsaved edit (a cell, a batch, an import) / puts it
  // back. With nothing unsaved after a save, offers the history's undo of it.
  bool undoEdit();
  bool redoEdit();

  ui::ColumnFilterRow* columnFilters() const { return filterRow_; }

protected:
  bool mayClose() override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void done(int result) override;

private:
  // The unsaved cells: record key -> column -> text.
  using Edits = std::map<std::int64_t, std::map<int, std::string>>;
  Edits currentEdits() const;
  // Drops every unsaved cell and takes `edits` instead; cells refused on the
  // rows as they are now are dropped and counted.
  int layEdits(const Edits& edits);
  void noteEdit();
  // A change of force group on `rows` is one edit of force and status (the
  // office follows the affiliation rule): the user picks the other half.
  // nullopt when the edit changes no row's group; else whether it was applied.
  std::optional<bool> editAffiliation(const std::vector<int>& rows, int column, const std::string& text);
  // The force group (true: with a force) an edit of `column` puts a general
  // in; nullopt when the edit says nothing of the group.
  std::optional<bool> groupAfter(int column, const std::string& text) const;
  bool movesGroup(const std::vector<int>& rows, int column, const std::string& text) const;
  Result<std::unique_ptr<RecordTable>> openTable() const;
  void takeTable(std::unique_ptr<RecordTable> table);
  void watchFiles();
  Status writeTable();
  bool undoLastSave();
  void openRow(const QModelIndex& index);
  std::vector<int> shownRows() const;
  // True (after saying why) when unsaved cells stand in the way of an import.
  bool refuseImportOverEdits();
  void fitColumns();
  void placeNote();
  void showMessage(const QString& text);
  void updateStatus();
  QString memoryKey() const;

  const KindModule& kind_;
  TableChanges changes_;
  std::set<std::pair<std::int64_t, int>> conflicts_;
  // The unsaved states, oldest first; `step_` is the one shown.
  std::vector<Edits> steps_{Edits{}};
  std::size_t step_ = 0;
  // The history entry of the last save, while nothing was edited since.
  std::int64_t lastSave_ = 0;
  bool conflictAsked_ = false;
  bool refreshing_ = false;
  QFileSystemWatcher* watcher_ = nullptr;
  std::unique_ptr<RecordTable> table_;
  RosterModel* model_ = nullptr;
  RosterFilter* filter_ = nullptr;
  RosterDelegate* delegate_ = nullptr;
  QTableView* view_ = nullptr;
  ui::ColumnFilterRow* filterRow_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QComboBox* batchColumn_ = nullptr;
  QLineEdit* batchText_ = nullptr;
  QLabel* status_ = nullptr;
  QCheckBox* changedOnly_ = nullptr;
};

}  // namespace ternolk::tables
