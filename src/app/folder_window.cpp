#include "app/folder_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>

#include "ui/theme.h"
#include "gamefiles/settings.h"

namespace ternolk::app {
namespace theme = ui::theme;
namespace {

constexpr const char* kProgramFile = "SAM8.EXE";

QIcon listIcon(theme::Icon icon, const QColor& c) {
  const qreal dpr = theme::deviceRatio();
  QPixmap pm(QSize(16, 16) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  theme::drawIcon(p, icon, QRectF(0, 1, 16, 14), c);
  return QIcon(pm);
}

// Roots of the mounted file systems that hold folders a game could live in.
QStringList driveRoots() {
  QStringList roots;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady()) continue;
    const QString root = v.rootPath();
#ifndef Q_OS_WIN
    if (root != "/" && (root.startsWith("/proc") || root.startsWith("/sys") || root.startsWith("/dev") ||
                        root.startsWith("/run")))
      continue;
#endif
    if (!QFileInfo(root).isDir() || roots.contains(root)) continue;
    roots << root;
  }
  roots.sort();
  return roots;
}

QString driveOf(const QString& path, const QStringList& roots) {
  QString best;
  const QString clean = QDir::cleanPath(path);
  for (const QString& r : roots) {
    const QString base = QDir::cleanPath(r);
    const bool inside = clean == base || clean.startsWith(base.endsWith('/') ? base : base + '/');
    if (inside && base.size() > QDir::cleanPath(best).size()) best = r;
  }
  return best.isEmpty() && !roots.isEmpty() ? roots.first() : best;
}

}  // namespace

FolderWindow::FolderWindow(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("삼국지폴더");
  setWindowTitle(QStringLiteral("삼국지폴더"));
  setModal(true);
  setFixedSize(470, 372);
  theme::installBackground(this, QStringLiteral("게임 폴더 설정"), [](QPainter& p) {
    theme::drawGroup(p, QRect(20, 80, 232, 240), QStringLiteral("드라이브 · 폴더"));
    theme::drawGroup(p, QRect(268, 80, 182, 112), QStringLiteral("파일"));
    theme::drawGroup(p, QRect(268, 208, 182, 112));
  });
  theme::applyStyle(this);

  auto* label1 = new QLabel(QStringLiteral("삼국지8이 설치된 폴더를 설정하십시오"), this);
  label1->setObjectName("Label1");
  label1->setGeometry(20, 36, 430, 24);
  label1->setAlignment(Qt::AlignCenter);
  label1->setFont(theme::font(15, true));
  label1->setStyleSheet(QStringLiteral("background: transparent; color: #2a1c12;"));

  드라이브 = new QComboBox(this);
  드라이브->setObjectName("드라이브");
  드라이브->setGeometry(32, 96, 208, 24);
  폴더 = new QListWidget(this);
  폴더->setObjectName("폴더");
  폴더->setGeometry(32, 126, 208, 182);
  파일 = new QListWidget(this);
  파일->setObjectName("파일");
  파일->setGeometry(280, 96, 158, 84);

  auto* label3 = new QLabel(QStringLiteral("- 주의 - "), this);
  label3->setObjectName("Label3");
  label3->setGeometry(280, 216, 158, 20);
  label3->setAlignment(Qt::AlignCenter);
  label3->setFont(theme::font(13, true));
  label3->setStyleSheet(QStringLiteral("background: transparent; color: #b02e1f;"));
  auto* label4 = new QLabel(QStringLiteral("신장수 파일과 1개 이상의 세이브 파일이 존재해야합니다."), this);
  label4->setObjectName("Label4");
  label4->setGeometry(284, 238, 150, 72);
  label4->setWordWrap(true);
  label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label4->setFont(theme::font(12));
  label4->setStyleSheet(QStringLiteral("background: transparent; color: #2a1c12;"));

  pathLabel_ = new QLabel(this);
  pathLabel_->setGeometry(22, 330, 320, 28);
  pathLabel_->setFont(theme::font(11));
  pathLabel_->setStyleSheet(QStringLiteral("background: transparent; color: #6a5238;"));

  OKButton = new QPushButton(QStringLiteral("확인"), this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(356, 330, 94, 28);
  OKButton->setFont(theme::font(13, true));
  OKButton->setDefault(true);

  connect(드라이브, &QComboBox::activated, this, &FolderWindow::driveChosen);
  connect(폴더, &QListWidget::itemClicked, this, &FolderWindow::folderClicked);
  connect(폴더, &QListWidget::itemActivated, this, &FolderWindow::folderClicked);
  connect(파일, &QListWidget::itemDoubleClicked, this, [this] { Exitdlg(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { Exitdlg(); });

  fillDrives();
  if (!showFolder(QDir::currentPath())) showFolder(QDir::rootPath());
}

void FolderWindow::fillDrives() {
  QSignalBlocker block(드라이브);
  드라이브->clear();
  for (const QString& root : driveRoots()) {
    QStorageInfo info(root);
    QString text = QDir::toNativeSeparators(root);
    const QString name = info.displayName();
    if (!name.isEmpty() && name != root) text += QStringLiteral("  [%1]").arg(name);
    드라이브->addItem(text, root);
  }
}

bool FolderWindow::showFolder(const QString& path) {
  QDir dir(path);
  if (!dir.exists() || !dir.isReadable()) return false;
  const QStringList subdirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name |
                                                                                                     QDir::IgnoreCase);
  folder_ = QDir::toNativeSeparators(dir.absolutePath());

  QStringList roots;
  for (int i = 0; i < 드라이브->count(); ++i) roots << 드라이브->itemData(i).toString();
  drive_ = driveOf(dir.absolutePath(), roots);
  if (!drive_.isEmpty()) {
    lastFolderOnDrive_[drive_] = folder_;
    QSignalBlocker block(드라이브);
    드라이브->setCurrentIndex(드라이브->findData(drive_));
  }

  // Like a classic folder list: the chain of open folders, then the subfolders.
  폴더->clear();
  const QIcon open = listIcon(theme::Icon::Open, theme::color::lacquerLight);
  const QIcon closed = listIcon(theme::Icon::Open, theme::color::goldDark);
  QStringList chain;
  for (QDir d(dir.absolutePath());; ) {
    chain.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
    auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + name, 폴더);
    item->setData(Qt::UserRole, p);
    ++depth;
  }
  폴더->setCurrentRow(static_cast<int>(chain.size()) - 1);
  for (const QString& s : subdirs) {
    auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + s, 폴더);
    item->setData(Qt::UserRole, dir.absoluteFilePath(s));
  }
  pathLabel_->setText(QFontMetrics(pathLabel_->font()).elidedText(folder_, Qt::ElideMiddle, pathLabel_->width()));
  pathLabel_->setToolTip(folder_);
  fillFiles();
  return true;
}

void FolderWindow::driveChosen(int index) {
  const QString root = 드라이브->itemData(index).toString();
  const QString target = lastFolderOnDrive_.value(root, root);
  if (!showFolder(target) && !showFolder(root)) {
    // An unreadable drive leaves the lists as they were.
    QSignalBlocker block(드라이브);
    드라이브->setCurrentIndex(드라이브->findData(drive_));
    pathLabel_->setText(QStringLiteral("드라이브를 읽을 수 없습니다: %1").arg(QDir::toNativeSeparators(root)));
  }
}

void FolderWindow::folderClicked(QListWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(Qt::UserRole).toString();
  if (QDir::toNativeSeparators(QDir(path).absolutePath()) == folder_) return;
  if (!showFolder(path)) pathLabel_->setText(QStringLiteral("폴더를 읽을 수 없습니다: %1").arg(path));
}

void FolderWindow::fillFiles() {
  파일->clear();
  const QIcon icon = listIcon(theme::Icon::Forces, theme::color::lacquer);
  QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (name.compare(QLatin1String(kProgramFile), Qt::CaseInsensitive) == 0) new QListWidgetItem(icon, name, 파일);
  }
}

bool FolderWindow::Exitdlg() {
  if (confirmed_) return true;
  const QListWidgetItem* item = 파일->currentItem();
  const QString name = item && item->isSelected() ? item->text() : QString();
  if (name != QLatin1String(kProgramFile)) return false;

  const std::string path = folder_.toStdString();
  confirmed_ = true;
  auto written = gamefiles::writeSettings(gamefiles::settingsFilePath(), path);
  // The folder is used for this run even when it cannot be remembered.
  ctx_.SamPath = path;
  if (!written) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("삼국지폴더"),
                    QString::fromStdString(written.error().message) +
                        QStringLiteral("\n이번 실행에는 선택한 폴더를 사용합니다."),
                    QMessageBox::Ok, this);
    box.setObjectName("설정파일오류");
    box.exec();
  }
  if (!closing_) accept();
  return true;
}

void FolderWindow::done(int result) {
  // Closing by any means runs the confirm step first; the window closes either way.
  closing_ = true;
  Exitdlg();
  QDialog::done(result);
  closing_ = false;
}

}  // namespace ternolk::app
