/*
 * Edits a cell through a combo box when its column offers choices and through Qt's default editor
 * otherwise. The box shows the words but carries the stored texts, so loading and committing a
 * cell work on stored texts alone.
 */
#include "tables/ui/roster_delegate.h"

#include <QComboBox>

namespace ternolk::tables {

QWidget* RosterDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  const auto choices = table_->choices(index.column());
  if (choices.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* chooser = new QComboBox(parent);
  chooser->setObjectName(QStringLiteral("칸고르기"));
  for (const auto& c : choices) chooser->addItem(QString::fromStdString(c.word), QString::fromStdString(c.stored));
  return chooser;
}

void RosterDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
    const int at = chooser->findData(index.data(Qt::EditRole).toString());
    // findData gives -1 for a text that is no choice's stored value, and the box then stands on
    // the first entry.
    chooser->setCurrentIndex(at >= 0 ? at : 0);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void RosterDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, chooser->currentData(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace ternolk::tables
