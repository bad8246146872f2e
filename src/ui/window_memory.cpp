#include "ui/window_memory.h"

#include <QHeaderView>
#include <QSettings>
#include <QWidget>

#include "gamefiles/settings.h"
#include "ui/qt_text.h"

namespace ternolk::ui {

namespace {
QString file() { return fromPath(windowMemoryPath()); }
}  // namespace

std::filesystem::path windowMemoryPath() {
  const auto settings = gamefiles::settingsFilePath();
  // A file of its own, so the game-folder setting stays one line.
  return settings.parent_path() / platform::pathFromUtf8(platform::utf8Path(settings.stem()) + "_windows.ini");
}

bool restoreWindowShape(QWidget* window, const QString& key) {
  QSettings s(file(), QSettings::IniFormat);
  const QByteArray shape = s.value(key + QStringLiteral("/shape")).toByteArray();
  return !shape.isEmpty() && window->restoreGeometry(shape);
}

void keepWindowShape(const QWidget* window, const QString& key) {
  QSettings s(file(), QSettings::IniFormat);
  s.setValue(key + QStringLiteral("/shape"), window->saveGeometry());
}

bool restoreColumns(QHeaderView* header, const QString& key) {
  QSettings s(file(), QSettings::IniFormat);
  // Checked before the state is touched; a missing count reads as 0 and so does not match a header
  // that has columns.
  if (s.value(key + QStringLiteral("/columnCount")).toInt() != header->count()) return false;
  const QByteArray state = s.value(key + QStringLiteral("/columns")).toByteArray();
  return !state.isEmpty() && header->restoreState(state);
}

void keepColumns(const QHeaderView* header, const QString& key) {
  QSettings s(file(), QSettings::IniFormat);
  s.setValue(key + QStringLiteral("/columnCount"), header->count());
  s.setValue(key + QStringLiteral("/columns"), header->saveState());
}

QString keptFolder(const QString& key) {
  QSettings s(file(), QSettings::IniFormat);
  return s.value(key + QStringLiteral("/folder")).toString();
}

void keepFolder(const QString& key, const QString& folder) {
  QSettings s(file(), QSettings::IniFormat);
  s.setValue(key + QStringLiteral("/folder"), folder);
}

}  // namespace ternolk::ui
