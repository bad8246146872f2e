#pragma once
// The Qt model over a core table: a cell's shown text, its stored text for
// editing, the changed-cell mark and the conflict mark (a cell whose file
// value another program changed under an unsaved edit).
#include <QAbstractTableModel>
#include <functional>

#include "tables/record_table.h"

namespace ternolk::tables {

// What 일람 shows for a cell: the table's words, but tactics by name with
// their levels ("돌격 3, 화계 1"), and no word twice in a row: the key column
// bare beside the name, an owner entry bare beside the force it belongs to.
std::string rosterText(const RecordTable& table, int row, int column);
// The row is a separator of the name list ("========="), no record of its own.
bool separatorRow(const RecordTable& table, int row);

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
  // Cell texts changed, rows stayed (an undo, edits laid over fresh rows).
  void cellsChanged();
  // Another table of the same kind (read again from the files).
  void setTable(RecordTable& table);
  // Whether a cell is marked as a conflict (the window keeps the marks).
  void setConflictTest(std::function<bool(int row, int column)> test) { conflict_ = std::move(test); }
  // An edit the window makes itself (a change of force group asks for the
  // other half of the pair); true when it took the edit over.
  void setEditHook(std::function<bool(int row, int column, const std::string& text)> hook) { hook_ = std::move(hook); }
  bool conflict(int row, int column) const {
    return conflict_ && table_->changed(row, column) && conflict_(row, column);
  }

signals:
  // A refused edit: why, for the window to show.
  void refused(const QString& message);
  // A cell edit was taken (the window keeps its steps for undo).
  void edited();

private:
  RecordTable* table_;
  std::function<bool(int, int)> conflict_;
  std::function<bool(int, int, const std::string&)> hook_;
};

}  // namespace ternolk::tables
