#pragma once
#include <QSortFilterProxyModel>
#include <map>
#include <string>

#include "tables/record_table.h"

namespace ternolk::tables {

// Sorts numbers by value and keeps rows that match every column's filter
// and the quick filter (both at once). A row with unsaved cells stays in view
// whatever the filters say until it is saved or dropped (drawn in italics
// when only that keeps it); "고친 줄만" shows those rows alone. Separators of
// the name list are no records and never shown.
class RosterFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit RosterFilter(RecordTable& table, QObject* parent = nullptr)
      : QSortFilterProxyModel(parent), table_(&table) {}
  void setTable(RecordTable& table) { table_ = &table; }
  void setColumnFilter(int column, const QString& filter);
  // A filter of its own beside the column's box (the force chooser), so
  // neither replaces the other. Empty: none.
  void setQuickFilter(int column, const QString& filter);

  // A number filter (">=90", "10-20", "7") tests the stored number; other
  // text is a part of what the cell shows.
  bool matches(int row, int column, const std::string& filter) const;
  // Whether the filters keep the row, its unsaved cells aside.
  bool passesFilters(int row) const;
  void setChangedOnly(bool only);
  bool changedOnly() const { return changedOnly_; }
  // The rows there are to show: every row but the separators.
  int listedCount() const;

  QVariant data(const QModelIndex& index, int role) const override;

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
  RecordTable* table_;
  std::map<int, std::string> filters_;
  int quickColumn_ = -1;
  std::string quick_;
  bool changedOnly_ = false;
};

}  // namespace ternolk::tables
