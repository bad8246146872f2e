#pragma once
// The file dialogs for files of the user's own (CSV): Qt's widget dialog, the
// same on every desktop, on parchment with ink text like the other windows,
// every column in Korean (종류 "폴더", "CSV 파일"; dates "2026-12-15 00:38")
// and wide enough to show them whole. They open in the folder a CSV file was
// last taken from or put in (kept in the program's own settings), else in the
// user's home folder.
#include <QString>

class QFileDialog;
class QWidget;

namespace ternolk::ui {

// The path the user chose, or an empty text after 취소. Its folder is kept
// as the place the next dialog for the same kind of file (`place`: "CSV",
// "Cards") opens.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter,
                         const QString& place = QStringLiteral("CSV"));
QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter,
                         const QString& place = QStringLiteral("CSV"));

// The dialog both use, made but not shown (for tests and screenshots).
// `save` chooses a file to write.
QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& filter, bool save,
                            const QString& place = QStringLiteral("CSV"));

}  // namespace ternolk::ui
