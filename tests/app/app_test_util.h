#pragma once
// Finding controls by their Korean names and answering modal windows.
#include <QApplication>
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

// Runs `act` on the next modal window named `name` once it is shown. Gives up
// after two seconds, so a missing window fails the test instead of hanging it.
inline void onModal(const QString& name, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, name, act, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->objectName() == name && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(w);
      // A failed check inside the window must not leave the test waiting on it.
      if (QTest::currentTestFailed() && w->isVisible()) w->close();
    } else if (++*tries > 200) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

inline void click(QWidget* w) {
  QVERIFY2(w, "control not found");
  QTest::mouseClick(w, Qt::LeftButton);
}

}  // namespace ternolk::testing
