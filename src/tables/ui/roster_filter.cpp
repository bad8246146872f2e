#include "tables/ui/roster_filter.h"

#include <charconv>

namespace ternolk::tables {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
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

QString RosterFilter::columnFilter(int column) const {
  auto it = filters_.find(column);
  return it == filters_.end() ? QString() : q(it->second);
}

void RosterFilter::setQuickFilter(int column, const QString& filter) {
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
    long long vx = 0, vy = 0;
    const bool hx = std::from_chars(x.data(), x.data() + x.size(), vx).ec == std::errc() && !x.empty();
    const bool hy = std::from_chars(y.data(), y.data() + y.size(), vy).ec == std::errc() && !y.empty();
    if (!hx || !hy) return !hx && hy;
    return vx < vy;
  }
  return x < y;
}

}  // namespace ternolk::tables
