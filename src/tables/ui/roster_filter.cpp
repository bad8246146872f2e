/*
 * Decides which rows the roster shows and how they sort, reading the record table directly by
 * source row and column. Each filter setter re-runs the filtering at once.
 */
#include "tables/ui/roster_filter.h"

#include "records/field_table.h"

namespace ternolk::tables {

namespace {
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

bool RosterFilter::matches(int row, int column, const std::string& filter) const {
  return table_->matches(row, column, filter);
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
  if (quickColumn_ >= 0 && !matches(row, quickColumn_, quick_)) return false;
  for (const auto& [c, f] : filters_)
    if (!matches(row, c, f)) return false;
  return true;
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
