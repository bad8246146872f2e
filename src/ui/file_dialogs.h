#pragma once
// The file dialogs for files of the user's own (CSV): Qt's widget dialog, the
// same on every desktop, on parchment with ink text like the other windows,
// its dates in Korean ("2026-12-15 00:38") and its columns wide enough to show
// them whole.
#include <QString>

class QFileDialog;
class QWidget;

namespace ternolk::ui {

// The path the user chose, or an empty text after 취소.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter);
QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter);

// The dialog both use, made but not shown (for tests and screenshots).
// `save` chooses a file to write.
QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& filter, bool save);

}  // namespace ternolk::ui
