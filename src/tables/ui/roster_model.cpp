#include "tables/ui/roster_model.h"

#include <QColor>

#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "records/codings.h"

namespace ternolk::tables {

std::string rosterText(const RecordTable& table, int row, int column) {
  const Column& col = table.columns()[column];
  const std::string& cell = table.cell(row, column);
  if (col.key == "tactics") {
    auto levels = records::parseTacticsText(cell);
    if (!levels) return cell;
    std::string words;
    for (int t = 0; t < gamefiles::kTacticCount; ++t)
      if ((*levels)[t] > 0)
        words +=
            (words.empty() ? "" : ", ") + std::string(gamefiles::kTacticNames[t]) + " " + std::to_string((*levels)[t]);
    return words;
  }
  if (column == 0 && table.columnOf("name") >= 0) return cell;
  if (col.row && col.row->refers == records::Refers::Owner && table.columnOf("force") >= 0) return cell;
  return table.displayText(row, column);
}

bool separatorRow(const RecordTable& table, int row) {
  const int name = table.columnOf("name");
  return name >= 0 && table.cell(row, name) == gamefiles::kSeparatorName;
}

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

// A valid parent is a cell, and cells have no children in a flat table.
int RosterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_->rowCount(); }
int RosterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_->columnCount(); }

QVariant RosterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row(), c = index.column();
  switch (role) {
    case Qt::DisplayRole: return q(rosterText(*table_, r, c));
    case Qt::EditRole: return q(table_->cell(r, c));
    case Qt::ToolTipRole:
      if (conflict(r, c))
        return QStringLiteral("파일: %1 (불러온 뒤에 다른 프로그램이 바꾸었습니다; 저장할 때 묻습니다)")
            .arg(q(table_->original(r, c)));
      if (table_->changed(r, c)) return QStringLiteral("파일: %1").arg(q(table_->original(r, c)));
      // A long text (a skill list) may be cut in its cell.
      return table_->columns()[c].number ? QVariant() : QVariant(q(rosterText(*table_, r, c)));
    case Qt::BackgroundRole:
      if (conflict(r, c)) return QColor(240, 150, 130);
      return table_->changed(r, c) ? QVariant(QColor(255, 226, 150)) : QVariant();
    case Qt::TextAlignmentRole:
      return table_->columns()[c].number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default: return {};
  }
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return q(table_->columns()[section].label);
  return {};
}

Qt::ItemFlags RosterModel::flags(const QModelIndex& index) const {
  auto f = QAbstractTableModel::flags(index);
  if (index.isValid() && !table_->columns()[index.column()].readOnly) f |= Qt::ItemIsEditable;
  return f;
}

bool RosterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // An edit the hook takes over ends here without dataChanged or edited; the window announces it
  // itself if it goes through.
  if (hook_ && hook_(index.row(), index.column(), s(value.toString()))) return true;
  auto faults = table_->apply({{index.row(), index.column(), s(value.toString())}});
  if (!faults.empty()) {
    emit refused(q(faults.front().message));
    return false;
  }
  // A field may change its neighbours (a status drops the office): the whole row.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  emit edited();
  return true;
}

void RosterModel::setTable(RecordTable& table) {
  // The pointer changes inside the reset, so the views drop their old indexes along with the old
  // table.
  beginResetModel();
  table_ = &table;
  endResetModel();
}

void RosterModel::cellsChanged() {
  // An empty table has no corner cells to name in the signal.
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RosterModel::refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace ternolk::tables
