#pragma once
// 일람: every record of one kind in a table. The window binds a Qt model to
// the core table (tables::RecordTable): sort by any column, a filter per
// column, in-place edits checked by the field's rule, one value for many
// selected rows, changed cells marked until 저장, CSV export and an import
// whose changes are shown before they are kept.
#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <functional>
#include <map>
#include <memory>

#include "tables/record_table.h"
#include "ui/app_context.h"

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

// Sorts numbers by value and keeps rows that match every column's filter.
class RosterFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit RosterFilter(RecordTable& table, QObject* parent = nullptr)
      : QSortFilterProxyModel(parent), table_(&table) {}
  void setTable(RecordTable& table) { table_ = &table; }
  void setColumnFilter(int column, const QString& filter);
  QString columnFilter(int column) const;

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
  RecordTable* table_;
  std::map<int, std::string> filters_;
};

class RosterWindow : public QDialog {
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

  // Opens the record of `key` in its editor and returns when the editor has
  // closed; set by whoever knows the editors. A double-click on a row runs it,
  // then the table is read again (the editor may have saved).
  using OpenRecord = std::function<void(std::int64_t key)>;
  void setOpenRecord(OpenRecord open) { openRecord_ = std::move(open); }
  // Reads the table again from the files; unsaved cells are dropped.
  bool reload();

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  Result<std::unique_ptr<RecordTable>> openTable() const;
  void openRow(const QModelIndex& index);
  void showMessage(const QString& text);
  void updateStatus();

  ui::AppContext& context_;
  Kind kind_;
  OpenRecord openRecord_;
  std::unique_ptr<RecordTable> table_;
  RosterModel* model_ = nullptr;
  RosterFilter* filter_ = nullptr;
  QTableView* view_ = nullptr;
  QComboBox* filterColumn_ = nullptr;
  QLineEdit* filterText_ = nullptr;
  QComboBox* batchColumn_ = nullptr;
  QLineEdit* batchText_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace ternolk::tables
