/*
 * Keeps a row of text boxes lined up with a table's columns and reports typed text as a signal
 * with the column number; the filtering itself is left to whoever listens. Header, scroll bar and
 * view events all lead to one layout pass, which recomputes every box from the header's current
 * state, so no positions are stored between calls.
 */
#include "ui/column_filter_row.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace ternolk::ui {

ColumnFilterRow::ColumnFilterRow(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
  QHeaderView* header = view_->horizontalHeader();
  connect(header, &QHeaderView::sectionResized, this, [this] { place(); });
  connect(header, &QHeaderView::sectionMoved, this, [this] { place(); });
  connect(header, &QHeaderView::geometriesChanged, this, [this] { place(); });
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
  view_->installEventFilter(this);
}

void ColumnFilterRow::setColumns(int count, const std::function<QString(int)>& name,
                                 const std::function<QString(int)>& tip) {
  qDeleteAll(boxes_);
  boxes_.clear();
  for (int c = 0; c < count; ++c) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name(c));
    box->setToolTip(tip(c));
    box->setClearButtonEnabled(false);
    // The captured c is the logical column, so a box keeps reporting the same column after the
    // user drags it elsewhere.
    connect(box, &QLineEdit::textChanged, this, [this, c](const QString& t) { emit filterEdited(c, t); });
    boxes_.push_back(box);
  }
  setFixedHeight(boxes_.empty() ? 0 : boxes_.front()->sizeHint().height());
  // Boxes added to a row already on screen stay hidden until this shows them.
  place();
}

void ColumnFilterRow::place() {
  QHeaderView* header = view_->horizontalHeader();
  // Sections are placed in the header's viewport (inside the view's frame,
  // after a row header when one is shown).
  const int origin = header->viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
  // Boxes stop where the header's viewport does (a scrolled column is cut as
  // its header is).
  const int first = origin, last = origin + header->viewport()->width();
  for (int c = 0; c < static_cast<int>(boxes_.size()); ++c) {
    QLineEdit* box = boxes_[c];
    const int left = origin + header->sectionViewportPosition(c);
    // With the viewport at 0 to 300, a 100 wide column at -30 gets a box from 0 to 70.
    const int l = std::max(left, first), r = std::min(left + header->sectionSize(c), last);
    if (header->isSectionHidden(c) || r - l < 8) {
      box->hide();
      continue;
    }
    box->setGeometry(l, 0, r - l, height());
    box->show();
  }
}

bool ColumnFilterRow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == view_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show))
    place();
  // The event is only observed; the view still handles it.
  return QWidget::eventFilter(watched, e);
}

}  // namespace ternolk::ui
