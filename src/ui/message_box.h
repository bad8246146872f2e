#pragma once
// Every message box of the program: themed like the windows, Korean texts,
// standard buttons translated by Qt's own Korean catalogue.
#include <QMessageBox>
#include <QString>

namespace ternolk::ui {

// Shows a modal message box over `parent` and returns the button pressed.
QMessageBox::StandardButton showMessage(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::Icon icon = QMessageBox::Warning,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Loads Qt's Korean translations (qtbase_ko) into the application, so standard
// buttons read 확인, 취소, 예, 아니오. False when the catalogue is not installed.
bool installKoreanTranslations();

}  // namespace ternolk::ui
