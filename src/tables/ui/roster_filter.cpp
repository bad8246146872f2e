#include "tables/ui/roster_filter.h"

#include <QFont>

#include "records/codings.h"
#include "records/field_table.h"
#include "tables/ui/roster_model.h"

namespace ternolk::tables {

namespace {
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

bool RosterFilter::matches(int row, int column, const std::string& filter) const {
  if (table_->matches(row, column, filter)) return true;
  // What the window shows beyond the table's words (tactics by name).
  const std::string shown = rosterText(*table_, row, column);
  return !table_->columns()[column].number && shown.find(records::trimSpaces(filter)) != std::string::npos;
}

void RosterFilter::setChangedOnly(bool only) {
  changedOnly_ = only;
  invalidateFilter();
}

int RosterFilter::listedCount() const {
  int n = 0;
  for (int r = 0; r < table_->rowCount(); ++r) n += separatorRow(*table_, r) ? 0 : 1;
  return n;
}

bool RosterFilter::passesFilters(int row) const {
  if (quickColumn_ >= 0 && !matches(row, quickColumn_, quick_)) return false;
  for (const auto& [c, f] : filters_)
    if (!matches(row, c, f)) return false;
  return true;
}

QVariant RosterFilter::data(const QModelIndex& index, int role) const {
  if (role == Qt::FontRole || role == Qt::ToolTipRole) {
    const int row = mapToSource(index).row();
    if (!changedOnly_ && table_->rowChanged(row) && !passesFilters(row)) {
      if (role == Qt::FontRole) {
        QFont italic;
        italic.setItalic(true);
        return italic;
      }
      if (!table_->changed(row, index.column()))
        return QStringLiteral("고친 줄: 거름에 맞지 않지만 저장하거나 되돌릴 때까지 보입니다");
    }
  }
  return QSortFilterProxyModel::data(index, role);
}

void RosterFilter::setColumnFilter(int column, const QString& filter) {
  if (filter.trimmed().isEmpty()) filters_.erase(column);
  else filters_[column] = s(filter);
  invalidateFilter();
}

void RosterFilter::setQuickFilter(int column, const QString& filter) {
  // -1 switches the quick filter off; quick_ is then not read.
  quickColumn_ = filter.trimmed().isEmpty() ? -1 : column;
  quick_ = s(filter);
  invalidateFilter();
}

bool RosterFilter::filterAcceptsRow(int row, const QModelIndex&) const {
  if (separatorRow(*table_, row)) return false;
  if (table_->rowChanged(row)) return true;
  return !changedOnly_ && passesFilters(row);
}

bool RosterFilter::lessThan(const QModelIndex& a, const QModelIndex& b) const {
  const int c = a.column();
  const std::string &x = table_->cell(a.row(), c), &y = table_->cell(b.row(), c);
  if (table_->columns()[c].number) {
    // Empty cells first, then by value.
    const auto vx = records::cellNumber(x), vy = records::cellNumber(y);
    // With both values missing this is false in either direction, so the two cells count as equal
    // and the ordering stays strict.
    if (!vx || !vy) return !vx && vy;
    return *vx < *vy;
  }
  return x < y;
}

}  // namespace ternolk::tables
