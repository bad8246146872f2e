#pragma once
// The Qt model over a core table: a cell's shown text, its stored text for
// editing, and the changed-cell mark.
#include <QAbstractTableModel>

#include "tables/record_table.h"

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

}  // namespace ternolk::tables
