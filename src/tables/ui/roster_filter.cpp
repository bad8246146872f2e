#include "tables/ui/roster_filter.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace ternolk::tables {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

bool isWholeNumber(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ">=90", "<10", "=7", "10-20", "42": a filter on the stored number. Anything
// else is a part of the words a cell shows.
bool numberFilter(std::string_view f) {
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  for (std::string_view op : {">=", "<=", ">", "<", "="})
    if (f.starts_with(op)) return isWholeNumber(f.substr(op.size()));
  if (auto dash = f.find('-', 1); dash != std::string_view::npos)
    if (isWholeNumber(f.substr(0, dash)) && isWholeNumber(f.substr(dash + 1))) return true;
  return isWholeNumber(f);
}
}  // namespace

bool RosterFilter::matches(int row, int column, const std::string& filter) const {
  const bool number = table_->columns()[column].number;
  if (number && numberFilter(filter)) return RecordTable::cellMatches(table_->cell(row, column), filter, true);
  // Words match what the cell shows ("배달" finds the force "2 · 배달 공열").
  return RecordTable::cellMatches(table_->displayText(row, column), filter, false) ||
         RecordTable::cellMatches(table_->cell(row, column), filter, false);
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
