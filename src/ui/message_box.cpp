#include "ui/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "ui/theme.h"

namespace ternolk::ui {

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {
  setObjectName(QStringLiteral("알림상자"));
  theme::applyStyle(this);
  setFont(theme::font(13));
}

void MessageBox::showEvent(QShowEvent* e) {
  // One spelling and one look in every window: the program's question windows
  // say 아니오, with a gold check or cross that reads on the lacquer face.
  struct Word {
    StandardButton which;
    const char* text;
    theme::Icon icon;
  };
  // Y and N answer as their letters in Korean programs (QMessageBox takes a
  // button's letter without Alt); Escape is 취소.
  static const Word kWords[] = {{Ok, "확인", theme::Icon::Ok},
                                {Cancel, "취소(Esc)", theme::Icon::Close},
                                {Yes, "예(&Y)", theme::Icon::Ok},
                                {No, "아니오(&N)", theme::Icon::Close}};
  for (const Word& w : kWords)
    if (QAbstractButton* b = button(w.which)) {
      b->setText(QString::fromUtf8(w.text));
      b->setIcon(theme::buttonIcon(w.icon));
    }
  QMessageBox::showEvent(e);  // gives the box its final size
  // Before the window manager has placed a window just shown, Qt's own
  // placement takes it for the screen's corner; the middle is computed here.
  placeOver(this, parentWidget());
}

void placeOver(QWidget* window, QWidget* over) {
  QWidget* top = over ? over->window() : nullptr;
  QRect area;
  if (top && top->isVisible()) {
    area = top->frameGeometry();
  } else {
    QScreen* screen = top ? top->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    area = screen->availableGeometry();
  }
  QRect frame = window->frameGeometry();
  if (!window->isVisible()) frame.setSize(window->size());
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
  MessageBox box(icon, title, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool installKoreanTranslations() {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  auto* translator = new QTranslator(app);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                        dir)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace ternolk::ui
