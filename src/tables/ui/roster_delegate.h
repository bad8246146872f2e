#pragma once
// Cells that refer to something (a force, a city, a named value) are edited
// with a chooser of the words they show, "없음" first where the field allows
// none; other cells with a line of text.
#include <QStyledItemDelegate>

#include "tables/record_table.h"

namespace ternolk::tables {

class RosterDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  RosterDelegate(RecordTable& table, QObject* parent) : QStyledItemDelegate(parent), table_(&table) {}
  void setTable(RecordTable& table) { table_ = &table; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
  RecordTable* table_;
};

}  // namespace ternolk::tables
