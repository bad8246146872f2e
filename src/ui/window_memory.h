#pragma once
// Sizes and column widths of the windows a user may resize, and the folder a
// file dialog last used, kept between runs in the program's own file beside
// the game-folder setting (the game-folder file keeps its one line). `key`
// names the window or dialog in that file.
#include <QString>
#include <filesystem>

class QHeaderView;
class QWidget;

namespace ternolk::ui {

std::filesystem::path windowMemoryPath();

// The window's last size, place and maximised state; false when none is kept.
bool restoreWindowShape(QWidget* window, const QString& key);
void keepWindowShape(const QWidget* window, const QString& key);
// Column widths (and their order) of a table's header; false when none is kept
// or the kept one has another number of columns.
bool restoreColumns(QHeaderView* header, const QString& key);
void keepColumns(const QHeaderView* header, const QString& key);
// The folder last used; empty when none is kept.
QString keptFolder(const QString& key);
void keepFolder(const QString& key, const QString& folder);

}  // namespace ternolk::ui
