#pragma once
// 일람: every record of one kind in a table. The window binds a Qt model to
// the core table (tables::RecordTable): sort by any column, a filter box under
// each column, in-place edits checked by the field's rule, one value for many
// selected rows, changed cells marked until 저장, CSV export and an import
// whose changes are shown before they are kept.
#include <memory>
#include <optional>

#include "tables/record_table.h"
#include "tables/ui/roster_filter.h"
#include "tables/ui/roster_model.h"
#include "tables/ui/table_changes.h"
#include "ui/column_filter_row.h"
#include "ui/app_context.h"
#include "ui/editor_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ternolk::tables {

class RosterWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  // The table of `kind` over the context's folder (and open slot where the kind needs one).
  RosterWindow(ui::AppContext& context, Kind kind, QWidget* parent = nullptr);
  ~RosterWindow() override;

  bool loaded() const { return table_ != nullptr; }
  RecordTable* table() const { return table_.get(); }
  RosterFilter* filter() const { return filter_; }
  QTableView* view() const { return view_; }

  // The shown rows and columns as CSV into `path`; false (after a message) on failure.
  bool exportTo(const QString& path);
  // Reads `path` into the table and shows what would change; `accept` answers
  // the preview (the window asks the user when it is not given).
  bool importFrom(const QString& path, std::optional<bool> accept = std::nullopt);
  // Sets the column chosen in 일괄열 to the text of 일괄값 on every selected row.
  bool setSelected();
  // Writes the changes (one history entry per file).
  bool saveChanges();

  // Reads the table again from the files; unsaved cells are dropped.
  bool reload();
  ui::ColumnFilterRow* columnFilters() const { return filterRow_; }

protected:
  bool mayClose() override;
  void showEvent(QShowEvent* e) override;

private:
  Result<std::unique_ptr<RecordTable>> openTable() const;
  void openRow(const QModelIndex& index);
  void fitColumns();
  void showMessage(const QString& text);
  void updateStatus();

  Kind kind_;
  TableChanges changes_;
  std::unique_ptr<RecordTable> table_;
  RosterModel* model_ = nullptr;
  RosterFilter* filter_ = nullptr;
  QTableView* view_ = nullptr;
  ui::ColumnFilterRow* filterRow_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QComboBox* batchColumn_ = nullptr;
  QLineEdit* batchText_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace ternolk::tables
