#pragma once
// What every window test does as a user would: find controls by their Korean
// names, click, type into the focused widget, pick from a combo box's list,
// search a list, and answer modal windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ternolk::testing {

// Control `name` under `root`; with an index, the element of that control array.
template <class T = QWidget>
T* control(QObject* root, const QString& name, int index = -1) {
  for (T* w : root->findChildren<T*>(name)) {
    if (index < 0 || w->property("index").toInt() == index) return w;
  }
  return nullptr;
}
template <class T = QWidget>
T* control(QObject& root, const QString& name, int index = -1) {
  return control<T>(&root, name, index);
}

// Runs `act` on the next modal window named `name` once it is shown. Gives up
// after `patienceMs` (two seconds; a file dialog reading a folder on a busy
// machine may take longer), so a missing window fails the test instead of
// hanging it.
inline void onModal(const QString& name, std::function<void(QWidget*)> act, int patienceMs = 2000) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, name, act, tries, patienceMs] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->objectName() == name && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(w);
      // A failed check inside the window must not leave the test waiting on it.
      if (QTest::currentTestFailed() && w->isVisible()) w->close();
    } else if (++*tries > patienceMs / 10) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// A left click in the middle of `w`.
inline void click(QWidget* w) {
  QVERIFY2(w, "control not found");
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Key presses carrying each character, as a keyboard (or an input method)
// gives them; QTest::keyClicks carries Latin-1 text only.
inline void typeText(QWidget* w, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
// Focuses `box`, selects its text and types `text` over it.
inline void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  typeText(box, text);
}

// Opens the combo's list and clicks an entry, as a user does.
inline void choose(QComboBox* c, int index) {
  c->showPopup();
  QAbstractItemView* view = c->view();
  QTRY_VERIFY(view->isVisible());
  const QModelIndex mi = view->model()->index(index, 0);
  view->scrollTo(mi);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(mi).center());
  QTRY_VERIFY(!view->isVisible());
}

// Searches an editable list as a user does: a click into its text, Ctrl+A,
// the typed text and Enter, every key sent to whichever widget has the focus
// (for an editable combo box that is the combo box, not its text box).
inline void searchList(QComboBox* c, const QString& text) {
  QVERIFY2(c && c->lineEdit(), "no editable list");
  c->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(c->window()));
  QTest::mouseClick(c->lineEdit(), Qt::LeftButton, {}, QPoint(4, c->lineEdit()->height() / 2));
  QWidget* focused = QApplication::focusWidget();
  QVERIFY2(focused == c || focused == c->lineEdit(), "the list does not have the focus");
  QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
  typeText(focused, text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A key pressed on whatever has the keyboard, as a player presses it.
inline void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focused = QApplication::focusWidget();
  QVERIFY2(focused, "nothing has the focus");
  QTest::keyClick(focused, Qt::Key(key), mods);
}

}  // namespace ternolk::testing
