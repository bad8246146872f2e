#pragma once
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QTableView;

namespace ternolk::ui {

// A line of filter boxes, one under each column of a table view's header,
// following the columns as they are resized, moved or scrolled.
class ColumnFilterRow : public QWidget {
  Q_OBJECT
public:
  ColumnFilterRow(QTableView* view, QWidget* parent);
  // One box per column; `name(c)` is box c's objectName.
  void setColumns(int count, const std::function<QString(int)>& name, const std::function<QString(int)>& tip);
  QLineEdit* box(int column) const { return boxes_[column]; }
  // Puts every box under its column.
  void place();

signals:
  void filterEdited(int column, const QString& text);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QTableView* view_;
  std::vector<QLineEdit*> boxes_;
};

}  // namespace ternolk::ui
