#include "ui/file_dialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include "ui/theme.h"

namespace ternolk::ui {

namespace {

// The file list's date column: Qt writes it in the system's locale and short
// form ("15 Dec 2026 00:38" under C); here it is the date as Koreans write it.
class KoreanDates : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() == kDateColumn)
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QDateTime modified = files->lastModified(mapToSource(index));
        return QLocale(QLocale::Korean, QLocale::SouthKorea)
            .toString(modified, QStringLiteral("yyyy-MM-dd HH:mm"));
      }
    return QIdentityProxyModel::data(index, role);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
      static const char* const names[] = {"이름", "크기", "종류", "수정한 날짜"};
      if (section >= 0 && section < 4) return QString::fromUtf8(names[section]);
    }
    return QIdentityProxyModel::headerData(section, o, role);
  }

  static constexpr int kDateColumn = 3;
};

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

QString run(QWidget* parent, const QString& title, const QString& filter, bool save) {
  QFileDialog* dialog = makeFileDialog(parent, title, filter, save);
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString path = chosen ? dialog->selectedFiles().first() : QString();
  delete dialog;
  return path;
}

}  // namespace

QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& filter, bool save) {
  auto* dialog = new QFileDialog(parent, title, QString(), filter);
  dialog->setObjectName(save ? QStringLiteral("파일저장") : QStringLiteral("파일열기"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setViewMode(QFileDialog::Detail);
  dialog->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
  dialog->setProxyModel(new KoreanDates(dialog));
  QPalette pal = dialog->palette();
  pal.setColor(QPalette::Window, theme::color::parchment);
  pal.setColor(QPalette::WindowText, theme::color::ink);
  dialog->setPalette(pal);
  dialog->setStyleSheet(dialogStyle());
  dialog->resize(760, 460);
  if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    files->header()->setMinimumSectionSize(60);
    files->header()->resizeSection(0, 300);
    files->header()->resizeSection(KoreanDates::kDateColumn, 140);
  }
  return dialog;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter) {
  return run(parent, title, filter, true);
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) {
  return run(parent, title, filter, false);
}

}  // namespace ternolk::ui
