#include "ui/file_picker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include "pictures/picture_format.h"
#include "ui/theme.h"

namespace ternolk::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

QPixmap iconPixmap(theme::Icon icon, const QColor& c) {
  const qreal dpr = theme::deviceRatio();
  QPixmap pm(QSize(16, 16) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  theme::drawIcon(p, icon, QRectF(0, 1, 16, 14), c);
  return pm;
}

// On a selected row (lacquer) the icon turns light gold, so it stays in sight.
QIcon listIcon(theme::Icon icon, const QColor& c) {
  QIcon i(iconPixmap(icon, c));
  i.addPixmap(iconPixmap(icon, theme::color::goldLight), QIcon::Selected);
  return i;
}

// Indents each folder entry by its depth, as a classic folder list does.
class DepthDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    // Only the left edge moves, so an entry at depth 3 starts 30 pixels in and has that much less
    // room for its name.
    o.rect.setLeft(o.rect.left() + index.data(kDepthRole).toInt() * kIndent);
    QStyledItemDelegate::paint(p, o, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.rwidth() += index.data(kDepthRole).toInt() * kIndent;
    return s;
  }
};

// Picks the longest root that contains the path: with "/" and "/home/a", the path "/home/a/x"
// gives "/home/a". The root comes back exactly as listed, because the caller looks it up in the
// drive box; it is empty when no root fits.
QString driveOf(const QString& path, const QStringList& roots) {
  QString best;
  const QString clean = QDir::cleanPath(path);
  for (const QString& r : roots) {
    const QString base = QDir::cleanPath(r);
    // The added slash keeps "/media/usb2" from counting as inside "/media/usb". A base such as "/"
    // already ends in one.
    const bool inside = clean == base || clean.startsWith(base.endsWith('/') ? base : base + '/');
    if (inside && base.size() > QDir::cleanPath(best).size()) best = r;
  }
  return best;
}

// Splits a list such as "*.bmp; *.png" into one expression for each piece. The wildcard conversion
// anchors them, so a pattern must fit the whole name. An empty list of patterns matches no file.
QList<QRegularExpression> compilePatterns(const QString& patterns) {
  QList<QRegularExpression> out;
  for (const QString& p : patterns.split(';', Qt::SkipEmptyParts)) {
    out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                              QRegularExpression::CaseInsensitiveOption);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

PickerList::PickerList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTextElideMode(Qt::ElideMiddle);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
}

// Keys pressed within the system's input interval add up to a prefix; a longer pause starts anew.
// With apple, bird and boat, "b" finds bird, a second "b" boat, and a third wraps round to bird.
// Without a match the current row stays.
void PickerList::keyboardSearch(const QString& search) {
  if (search.isEmpty() || count() == 0) return;
  if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
  lastKey_.start();
  typed_ += search;

  // One letter pressed again steps to the next name starting with it.
  const bool repeat = typed_.size() > 1 && typed_.count(typed_.front()) == typed_.size();
  const QString key = repeat ? typed_.left(1) : typed_;
  // A growing prefix is searched from the top, so the row already found can match again. With no
  // current row, currentRow() is -1 and a repeat starts at row 0.
  const int start = repeat ? currentRow() + 1 : 0;
  for (int k = 0; k < count(); ++k) {
    const int row = (start + k) % count();
    if (item(row)->text().startsWith(key, Qt::CaseInsensitive)) {
      setCurrentRow(row);
      scrollToItem(item(row));
      return;
    }
  }
}

void PickerList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Handled here so the window's default button does not fire as well.
      if (currentIndex().isValid()) emit activated(currentIndex());
      event->accept();
      return;
    case Qt::Key_Backspace:
      emit upRequested();
      event->accept();
      return;
    default: QListWidget::keyPressEvent(event);
  }
}

// ---------------------------------------------------------------------------

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
  // A folder name may hold characters such as "<", which the label's automatic format could take
  // for markup.
  setTextFormat(Qt::PlainText);
  setMinimumWidth(1);
}

// full_ keeps the whole text because the label itself holds the shortened one; widening the label
// later can then bring the hidden middle back.
void PathLabel::setFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  refit();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refit();
}

void PathLabel::refit() { setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, contentsRect().width())); }

// ---------------------------------------------------------------------------

FilePicker::FilePicker(QWidget* window, const QString& patterns, const FilePickerNames& names)
    : QObject(window),
      drives_(new QComboBox(window)),
      folders_(new PickerList(window)),
      files_(new PickerList(window)),
      path_(new PathLabel(window)),
      patterns_(compilePatterns(patterns)) {
  drives_->setObjectName(names.drives);
  folders_->setObjectName(names.folders);
  files_->setObjectName(names.files);
  path_->setObjectName(names.path);
  folders_->setItemDelegate(new DepthDelegate(folders_));
  path_->setFont(theme::font(11));
  path_->setStyleSheet(QStringLiteral("background: transparent; color: #6a5238;"));
  path_->hide();

  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FilePicker::folderChangedOnDisk);
  // Emitted for the user's choice, not when code sets the index.
  connect(drives_, &QComboBox::activated, this, &FilePicker::driveChosen);
  connect(folders_, &QAbstractItemView::activated, this, &FilePicker::folderActivated);
  connect(folders_, &PickerList::upRequested, this, &FilePicker::showParent);
  connect(files_, &PickerList::upRequested, this, &FilePicker::showParent);
  // Selection, not the current item: a list that gets the focus makes its
  // first row current without the user choosing it.
  connect(files_, &QListWidget::itemSelectionChanged, this, [this] {
    // Empty when the selection was just cleared, which is not reported as a choice.
    const QString name = selectedFile();
    if (!name.isEmpty()) emit fileChosen(pathOf(name));
  });
  connect(files_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    // Selects the row first, so selectedPath() agrees with the path sent next. If the row was not
    // selected yet, fileChosen goes out before fileActivated.
    files_->setCurrentRow(index.row());
    emit fileActivated(pathOf(index.data().toString()));
  });
  // Only the drive box is filled here; both lists stay empty until showFolder succeeds.
  fillDrives();
}

void FilePicker::place(const QRect& drives, const QRect& folders, const QRect& files, const QRect& path) {
  drives_->setGeometry(drives);
  folders_->setGeometry(folders);
  files_->setGeometry(files);
  // An empty rectangle hides the path line, which still receives its text.
  path_->setVisible(!path.isEmpty());
  if (!path.isEmpty()) path_->setGeometry(path);
}

QStringList FilePicker::driveRoots() {
  QStringList roots;
#ifdef Q_OS_WIN
  for (const QFileInfo& d : QDir::drives()) roots << d.absoluteFilePath();
#else
  // The whole tree, the home folder, and removable or extra disks mounted
  // where desktops put them.
  roots << QDir::rootPath();
  const QString home = QDir::homePath();
  // A home folder that is the root itself would otherwise be listed twice.
  if (QDir::cleanPath(home) != QDir::rootPath() && QFileInfo(home).isDir()) roots << home;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    const QString root = v.rootPath();
    const bool removable = root.startsWith("/media/") || root.startsWith("/mnt/") || root.startsWith("/run/media/");
    if (removable && QFileInfo(root).isDir() && !roots.contains(root)) roots << root;
  }
#endif
  return roots;
}

void FilePicker::fillDrives() {
  QSignalBlocker block(drives_);
  drives_->clear();
  const QString home = QDir::homePath();
  for (const QString& root : driveRoots()) {
    QString text = QDir::toNativeSeparators(root);
#ifndef Q_OS_WIN
    if (root == home) text = QStringLiteral("~ (%1)").arg(QDir::toNativeSeparators(root));
#endif
    // The item's data keeps the root as driveRoots gave it, since findData and lastFolderOnDrive_
    // go by that value and not by the text shown.
    drives_->addItem(text, root);
    drives_->setItemData(drives_->count() - 1, QDir::toNativeSeparators(root), Qt::ToolTipRole);
  }
}

// Returns false before anything is touched, so after a failure the lists, folder_ and the watcher
// still belong to the folder shown before. driveChosen and folderActivated rely on this and only
// add a message.
bool FilePicker::showFolder(const QString& path) {
  QDir dir(path);
  if (path.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
  const QStringList subdirs =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  folder_ = QDir::toNativeSeparators(dir.absolutePath());

  QStringList roots;
  for (int i = 0; i < drives_->count(); ++i) roots << drives_->itemData(i).toString();
  drive_ = driveOf(dir.absolutePath(), roots);
  if (!drive_.isEmpty()) {
    // Remembered so that choosing this drive again returns here instead of to its root.
    lastFolderOnDrive_[drive_] = dir.absolutePath();
    QSignalBlocker block(drives_);
    drives_->setCurrentIndex(drives_->findData(drive_));
  }

  {
    QSignalBlocker block(folders_);
    folders_->clear();
    const QIcon open = listIcon(theme::Icon::Open, theme::color::lacquerLight);
    const QIcon closed = listIcon(theme::Icon::Open, theme::color::goldDark);
    // The chain of open folders down to the shown one, then its subfolders.
    QStringList chain;
    // Climbs from the folder to the root, putting each parent in front: "/a/b" gives "/", "/a",
    // "/a/b" at depths 0, 1 and 2, and its subfolders then get depth 3. A failed cdUp also ends
    // the climb.
    for (QDir d(dir.absolutePath());;) {
      chain.prepend(d.absolutePath());
      if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& p : chain) {
      // A root has no file name, so its path is shown instead.
      const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
      auto* item = new QListWidgetItem(open, name, folders_);
      item->setData(kPathRole, p);
      item->setData(kDepthRole, depth++);
      item->setToolTip(QDir::toNativeSeparators(p));
    }
    // The last entry of the chain is the shown folder. This runs before the subfolders are added,
    // while it is also the last row.
    folders_->setCurrentRow(static_cast<int>(chain.size()) - 1);
    for (const QString& s : subdirs) {
      auto* item = new QListWidgetItem(closed, s, folders_);
      item->setData(kPathRole, dir.absoluteFilePath(s));
      item->setData(kDepthRole, depth);
      item->setToolTip(QDir::toNativeSeparators(dir.absoluteFilePath(s)));
    }
    folders_->scrollToItem(folders_->currentItem());
  }
  path_->setFullText(folder_);
  // One folder is watched at a time. The test avoids calling removePaths with an empty list, which
  // Qt warns about.
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  watcher_.addPath(dir.absolutePath());
  // Needs folder_ set above. folderChanged follows last, so its receivers find both lists already
  // filled.
  fillFiles();
  emit folderChanged(folder_);
  return true;
}

bool FilePicker::showParent() {
  QDir d(folder_);
  if (folder_.isEmpty() || d.isRoot() || !d.cdUp()) return false;
  // Taken now, because showFolder replaces folder_.
  const QString child = QFileInfo(QDir::fromNativeSeparators(folder_)).fileName();
  if (!showFolder(d.absolutePath())) return false;
  // Land on the folder just left, so Backspace then Enter returns to it.
  for (int i = 0; i < folders_->count(); ++i) {
    if (folders_->item(i)->data(kDepthRole).toInt() > 0 && folders_->item(i)->text() == child &&
        folders_->item(i)->data(kPathRole).toString() != d.absolutePath()) {
      folders_->setCurrentRow(i);
      break;
    }
  }
  return true;
}

// Overwrites the path line only; folder_ is unchanged, and the next successful showFolder puts a
// path there again.
void FilePicker::showProblem(const QString& text) { path_->setFullText(text); }

void FilePicker::driveChosen(int index) {
  const QString root = drives_->itemData(index).toString();
  // The remembered folder, or the root on a first visit. It may have been deleted since, so the
  // root is tried next.
  const QString target = lastFolderOnDrive_.value(root, root);
  if (!showFolder(target) && !showFolder(root)) {
    // An unreadable drive leaves the lists as they were.
    QSignalBlocker block(drives_);
    drives_->setCurrentIndex(drives_->findData(drive_));
    showProblem(QStringLiteral("드라이브를 읽을 수 없습니다: %1").arg(QDir::toNativeSeparators(root)));
  }
}

void FilePicker::folderActivated(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QString path = index.data(kPathRole).toString();
  if (QDir::toNativeSeparators(QDir(path).absolutePath()) == folder_) return;
  if (!showFolder(path)) showProblem(QStringLiteral("폴더를 읽을 수 없습니다: %1").arg(QDir::toNativeSeparators(path)));
}

void FilePicker::fillFiles() {
  QSignalBlocker block(files_);
  files_->clear();
  if (folder_.isEmpty()) return;
  const QIcon icon = listIcon(theme::Icon::Forces, theme::color::lacquer);
  const QDir dir(folder_);
  // The scratch bitmaps the program writes to show pictures are not pictures to import.
  QStringList scratch;
  for (auto kind : {pictures::Kind::SmallFace, pictures::Kind::LargeFace, pictures::Kind::Item})
    scratch << QString::fromUtf8(pictures::kindInfo(kind).scratchName);
  // Hidden and system files are listed too if a pattern fits them.
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
    if (scratch.contains(name, Qt::CaseInsensitive)) continue;
    for (const QRegularExpression& re : patterns_) {
      if (re.match(name).hasMatch()) {
        auto* item = new QListWidgetItem(icon, name, files_);
        item->setToolTip(name);
        // One match is enough; a name that fits two patterns must not appear twice.
        break;
      }
    }
  }
  // Leaves no file chosen after a refill; folderChangedOnDisk selects the earlier one again.
  files_->setCurrentRow(-1);
}

// Refills the files but not the folder list. If the chosen file is gone, the selection ends empty
// without a signal.
void FilePicker::folderChangedOnDisk() {
  const QString selected = selectedFile();
  const int scrolled = files_->verticalScrollBar()->value();
  fillFiles();
  {
    // The file chosen before stays chosen; nothing new is announced for it.
    QSignalBlocker block(files_);
    if (!selected.isEmpty()) selectFile(selected);
  }
  // Selecting a row can scroll the list to it, so the old position is restored last.
  files_->verticalScrollBar()->setValue(scrolled);
}

QString FilePicker::selectedFile() const {
  const QList<QListWidgetItem*> chosen = files_->selectedItems();
  return chosen.isEmpty() ? QString() : chosen.front()->text();
}

// Gives an empty text when no file is named or no folder is shown, so callers can test the path
// itself.
QString FilePicker::pathOf(const QString& fileName) const {
  if (fileName.isEmpty() || folder_.isEmpty()) return {};
  return QDir::toNativeSeparators(QDir(folder_).filePath(fileName));
}

QString FilePicker::selectedPath() const { return pathOf(selectedFile()); }

// Compares names by exact case. Unless signals are blocked, newly selecting a row emits fileChosen
// as a click would.
bool FilePicker::selectFile(const QString& name) {
  for (int i = 0; i < files_->count(); ++i) {
    if (files_->item(i)->text() == name) {
      files_->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

QStringList FilePicker::fileNames() const {
  QStringList out;
  for (int i = 0; i < files_->count(); ++i) out << files_->item(i)->text();
  return out;
}

}  // namespace ternolk::ui
