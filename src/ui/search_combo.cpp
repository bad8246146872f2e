#include "ui/search_combo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "editing/list_search.h"
#include "gamefiles/korean_particles.h"
#include "ui/message_box.h"

namespace ternolk::ui {

namespace {
bool isEnter(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

SearchCombo::SearchCombo(QWidget* parent, const char* name, const QRect& geometry, int visibleItems)
    : QComboBox(parent) {
  setObjectName(QString::fromUtf8(name));
  setGeometry(geometry);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // the typed text is searched on Enter, not completed
  setMaxVisibleItems(visibleItems);
  setToolTip(QStringLiteral("이름 일부를 입력하고 Enter를 누르면 찾습니다"));
  // A keyboard's Enter reaches the combo box (the text's focus proxy), which
  // hands it to its text box directly; a key sent to the text box itself goes
  // through this filter. Both end in the same search, and QComboBox's own
  // whole-text match never runs.
  lineEdit()->installEventFilter(this);
  connect(this, &QComboBox::activated, this, &SearchCombo::entryChosen);
}

void SearchCombo::showEntry(int entry) {
  QSignalBlocker block(this);
  setCurrentIndex(entry);
  if (entry < 0) setEditText(QString());
}

void SearchCombo::showShownEntry() {
  const QString shown = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
  if (currentText() != shown) setEditText(shown);
}

void SearchCombo::focusOutEvent(QFocusEvent* e) {
  if (e->reason() != Qt::PopupFocusReason) showShownEntry();
  QComboBox::focusOutEvent(e);
}

void SearchCombo::keyPressEvent(QKeyEvent* e) {
  if (isEnter(e)) {
    e->accept();
    search();
    return;
  }
  QComboBox::keyPressEvent(e);
}

bool SearchCombo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit() && isEnter(e)) {
    search();
    return true;
  }
  return QComboBox::eventFilter(watched, e);
}

void SearchCombo::search() {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count()));
  for (int i = 0; i < count(); ++i) names.push_back(itemText(i).toStdString());
  const QString typed = currentText();
  const auto found = editing::findFirstContaining(names, typed.toStdString());
  if (!found) {
    showShownEntry();
    lineEdit()->selectAll();  // the next key types a new search
    const std::string quoted = "‘" + typed.toStdString() + "’";
    MessageBox box(QMessageBox::Information, window()->windowTitle().remove(QStringLiteral("[*]")),
                   QString::fromStdString(gamefiles::withParticle(quoted, gamefiles::Particle::EulReul)) +
                       QStringLiteral(" 찾지 못했습니다."),
                   QMessageBox::Ok, this);
    box.setObjectName("찾지못함");
    box.exec();
    return;
  }
  showEntry(*found);
  emit entryChosen(*found);
}

}  // namespace ternolk::ui
