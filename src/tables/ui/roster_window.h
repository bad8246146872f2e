#pragma once
// 일람: every record of one kind in a table. The window binds a Qt model to
// the core table (tables::RecordTable): sort by any column, a filter box under
// each column, in-place edits checked by the field's rule, one value for many
// selected rows, changed cells marked until 저장, CSV export and an import
// whose changes are shown before they are kept.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editing/change_rule.h"
#include "tables/record_table.h"
#include "ui/app_context.h"
#include "ui/editor_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ternolk::tables {

class RosterModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit RosterModel(RecordTable& table, QObject* parent = nullptr) : QAbstractTableModel(parent), table_(&table) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // The table changed underneath (a batch, an import, a save, a revert).
  void refresh();
  // Another table of the same kind (read again from the files).
  void setTable(RecordTable& table);

signals:
  // A refused edit: why, for the window to show.
  void refused(const QString& message);

private:
  RecordTable* table_;
};

// Sorts numbers by value and keeps rows that match every column's filter
// and the quick filter (both at once).
class RosterFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit RosterFilter(RecordTable& table, QObject* parent = nullptr)
      : QSortFilterProxyModel(parent), table_(&table) {}
  void setTable(RecordTable& table) { table_ = &table; }
  void setColumnFilter(int column, const QString& filter);
  QString columnFilter(int column) const;
  // A filter of its own beside the column's box (the force chooser), so
  // neither replaces the other. Empty: none.
  void setQuickFilter(int column, const QString& filter);

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
  RecordTable* table_;
  std::map<int, std::string> filters_;
  int quickColumn_ = -1;
  std::string quick_;
};

// The table's unsaved cells as the editor helper sees them: the save
// question and its 예 go through the table.
class TableChanges : public editing::ChangeTracking {
public:
  void setTable(RecordTable* table) { table_ = table; }
  // Follows the table (edits reach it through the model, a batch, an import).
  void sync() {
    if (table_ && table_->hasChanges()) markChanged();
    else clearChanged();
  }

protected:
  Status saveShown() override { return table_ ? table_->save() : Status{}; }

private:
  RecordTable* table_ = nullptr;
};

// A line of filter boxes, one under each column of a table view's header,
// following the columns as they are resized, moved or scrolled.
class ColumnFilterRow : public QWidget {
  Q_OBJECT
public:
  ColumnFilterRow(QTableView* view, QWidget* parent);
  // One box per column; `name(c)` is box c's objectName.
  void setColumns(int count, const std::function<QString(int)>& name, const std::function<QString(int)>& tip);
  QLineEdit* box(int column) const { return boxes_[column]; }
  // Puts every box under its column.
  void place();

signals:
  void filterEdited(int column, const QString& text);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QTableView* view_;
  std::vector<QLineEdit*> boxes_;
};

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
  ColumnFilterRow* columnFilters() const { return filterRow_; }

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
  ColumnFilterRow* filterRow_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QComboBox* batchColumn_ = nullptr;
  QLineEdit* batchText_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace ternolk::tables
