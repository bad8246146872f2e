#include "ui/file_dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

#include "ui/theme.h"
#include "ui/window_memory.h"

namespace ternolk::ui {

namespace {

// The file list in Korean: Qt's file model writes its type column in English
// ("Folder", "csv File"), its sizes with English units ("1 bytes") and its
// dates in the system's locale and short form ("15 Dec 2026 00:38" under C).
class KoreanColumns : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == 0) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
      case kSizeColumn: return info.isDir() ? QString() : sizeText(files->size(source));
      case kTypeColumn:
        if (info.isRoot()) return QStringLiteral("드라이브");
        if (info.isDir()) return QStringLiteral("폴더");
        return info.suffix().isEmpty() ? QStringLiteral("파일") : info.suffix().toUpper() + QStringLiteral(" 파일");
      case kDateColumn: return korean().toString(files->lastModified(source), QStringLiteral("yyyy-MM-dd HH:mm"));
      default: return QIdentityProxyModel::data(index, role);
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
      static const char* const names[] = {"이름", "크기", "종류", "수정한 날짜"};
      if (section >= 0 && section < 4) return QString::fromUtf8(names[section]);
    }
    return QIdentityProxyModel::headerData(section, o, role);
  }

  static constexpr int kSizeColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;

private:
  static QLocale korean() { return QLocale(QLocale::Korean, QLocale::SouthKorea); }
  // As Korean file lists write it: "120바이트", "3.4 KB", "12 MB".
  static QString sizeText(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1바이트").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
      value /= 1024;
      ++unit;
    }
    return korean().toString(value, 'f', value < 10 ? 1 : 0) + QLatin1Char(' ') + QLatin1String(units[unit]);
  }
};

// The dialogs open where the user last took or put a CSV file; the first time
// in the home folder, where a player looks for a file of their own (the
// working folder may be the game's, which holds no CSV and should get none
// unless the user puts one there).
QString startFolder(const QString& place) {
  const QString kept = keptFolder(place);
  if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
  return QDir::homePath();
}

QString dialogStyle() {
  return QStringLiteral(
             "QFileDialog { background: %1; }"
             "QFileDialog QLabel { color: %2; background: transparent; }"
             "QFileDialog QToolButton { background: %3; border: 1px solid %4; border-radius: 2px; }"
             "QFileDialog QHeaderView::section { background: %3; color: %2; border: none;"
             " border-right: 1px solid %4; padding: 2px 4px; }")
      .arg(theme::color::parchment.name(), theme::color::ink.name(), theme::color::parchmentShade.name(),
           theme::color::parchmentDark.name());
}

QString run(QWidget* parent, const QString& title, const QString& filter, bool save, const QString& place) {
  QFileDialog* dialog = makeFileDialog(parent, title, filter, save, place);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString path = chosen ? dialog->selectedFiles().first() : QString();
  delete dialog;
  if (chosen) keepFolder(place, QFileInfo(path).absolutePath());
  return path;
}

}  // namespace

QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& filter, bool save,
                            const QString& place) {
  auto* dialog = new QFileDialog(parent, title, startFolder(place), filter);
  dialog->setObjectName(save ? QStringLiteral("파일저장") : QStringLiteral("파일열기"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setViewMode(QFileDialog::Detail);
  dialog->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
  dialog->setProxyModel(new KoreanColumns(dialog));
  QPalette pal = dialog->palette();
  pal.setColor(QPalette::Window, theme::color::parchment);
  pal.setColor(QPalette::WindowText, theme::color::ink);
  dialog->setPalette(pal);
  dialog->setStyleSheet(dialogStyle());
  dialog->resize(760, 460);
  if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    files->header()->setMinimumSectionSize(60);
    files->header()->resizeSection(0, 300);
    files->header()->resizeSection(KoreanColumns::kDateColumn, 140);
  }
  // The places list wide enough for a home folder's name.
  if (auto* split = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) split->setSizes({170, 570});
  return dialog;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter, const QString& place) {
  return run(parent, title, filter, true, place);
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter, const QString& place) {
  return run(parent, title, filter, false, place);
}

}  // namespace ternolk::ui
