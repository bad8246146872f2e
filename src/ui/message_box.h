#pragma once
// Every message box of the program: themed like the windows, Korean texts,
// standard buttons in the program's own words, and placed over the middle of
// the window it belongs to.
#include <QMessageBox>
#include <QString>

namespace ternolk::ui {

// A QMessageBox with the program's theme and font. Its standard buttons read
// 확인, 취소, 예, 아니오 as in the program's own question windows (Qt's Korean
// catalogue says "아니요(N)"), and it opens over the middle of its parent's
// window, or of the screen when it has none or that window is not shown yet.
class MessageBox : public QMessageBox {
public:
  MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent);

protected:
  void showEvent(QShowEvent* e) override;
};

// Shows a modal message box over `parent` and returns the button pressed.
QMessageBox::StandardButton showMessage(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::Icon icon = QMessageBox::Warning,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Moves `window` so that it stands over the middle of `over`'s window, or of
// the screen when `over` is null or not shown. Its size must be final.
void placeOver(QWidget* window, QWidget* over);

// Loads Qt's Korean translations (qtbase_ko) into the application, so standard
// dialogs speak Korean. False when the catalogue is not installed.
bool installKoreanTranslations();

}  // namespace ternolk::ui
