#include "ui/editor_dialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <vector>

#include "editing/face_stepper.h"
#include "pictures/picture_qt.h"
#include "ui/message_box.h"
#include "ui/search_combo.h"
#include "ui/theme.h"
#include "ui/window_drag.h"
#include "ui/window_help.h"

namespace ternolk::ui {

namespace {
// The face moves in their on-screen order.
constexpr int kFaceMoveOrder[] = {4, 3, 2, 1, 5, 6, 7, 8};
}  // namespace

QPushButton* pushButton(QWidget* parent, const QString& text, const char* name, const QRect& r) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(r);
  b->setAutoDefault(false);  // Enter in a value box must not press a button
  b->setFont(theme::font(12, true));
  b->setStyleSheet(QStringLiteral("padding: 0px 2px;"));
  return b;
}

std::array<QPushButton*, 8> faceMoveButtons(QWidget* parent, QPoint origin, int step, QSize size) {
  std::array<QPushButton*, 8> buttons{};
  for (int pos = 0; pos < 8; ++pos) {
    const int i = kFaceMoveOrder[pos];
    auto* b = pushButton(parent, qs(editing::kFaceMoveCaptions[i - 1]), "얼굴이동",
                         QRect(origin + QPoint(pos * step, 0), size));
    b->setProperty("index", i);
    b->setFont(theme::font(11, true));
    buttons[i - 1] = b;
  }
  return buttons;
}

EditorDialog::EditorDialog(AppContext& context, const WindowLook& look, QWidget* parent)
    : QDialog(parent), ctx_(context), title_(look.title) {
  setObjectName(QString::fromUtf8(look.name));
  // The title carries the desktop's unsaved mark while values are unsaved.
  setWindowTitle(look.title + QStringLiteral("[*]"));
  addHelpKey(this);
  setModal(true);
  setFixedSize(look.size);
  theme::installBackground(this, look.title, look.paint);
  theme::applyStyle(this);
  enableBackgroundDrag(this);

  watcher_ = new QFileSystemWatcher(this);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setSingleShot(true);
  refreshTimer_->setInterval(150);  // one refresh for the several signals of one write
  connect(refreshTimer_, &QTimer::timeout, this, &EditorDialog::refreshFromDisk);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { refreshTimer_->start(); });
}

// The keys every editor with 저장 and 닫기 shares; they act wherever the focus is in the window.
void EditorDialog::addShortcuts() {
  auto shortcut = [this](const char* name, QList<QKeySequence> keys, auto act) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromUtf8(name));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, act);
    addAction(a);
  };
  shortcut("저장단축키", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] {
    if (저장_버튼 && 저장_버튼->isVisible() && 저장_버튼->isEnabled()) saveShownRecord();
  });
  shortcut("찾기단축키", {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] {
    if (auto* search = findChild<SearchCombo*>(); search && search->isVisible() && search->isEnabled()) {
      search->setFocus(Qt::ShortcutFocusReason);
      search->lineEdit()->selectAll();
    }
  });
  shortcut("닫기단축키", {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { reject(); });
  shortcut("다시불러오기단축키", {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)},
           [this] { reloadFromFile(); });
}

// A save acts on the record on show; typed search text that named another is put back first.
void EditorDialog::saveShownRecord() {
  if (auto* search = findChild<SearchCombo*>()) search->showShownEntry();
  onSave_();
}

void EditorDialog::contextMenuEvent(QContextMenuEvent* e) {
  if (!onSave_) return QDialog::contextMenuEvent(e);  // a window without the editors' buttons
  auto* menu = new QMenu(this);
  menu->setObjectName("편집창메뉴");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* reload = menu->addAction(QStringLiteral("다시 불러오기\tCtrl+R"));
  reload->setObjectName("다시불러오기");
  connect(reload, &QAction::triggered, this, &EditorDialog::reloadFromFile);
  menu->popup(e->globalPos());
  e->accept();
}

void EditorDialog::reloadFromFile() {
  if (!helper_ || helper_->busy() || helper_->hasLoadError()) return;
  if (helper_->changes().changed()) {
    if (showMessage(this, title_,
                    QStringLiteral("저장하지 않은 값이 있습니다.\n버리고 파일에서 다시 불러오시겠습니까?"),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return;
    helper_->changes().leave(editing::LeaveAnswer::Discard);
  }
  if (Status st = reloadShown(); !st) helper_->showError(st.error());
}

void EditorDialog::watchShownFiles() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  const QDir folder(QString::fromStdString(ctx_.SamPath.empty() ? std::string(".") : ctx_.SamPath));
  for (const QString& name : shownFiles()) {
    // Game files are found without regard to letter case.
    const QStringList found = folder.entryList({name}, QDir::Files);
    const QString path = folder.filePath(found.isEmpty() ? name : found.first());
    if (QFileInfo::exists(path)) watcher_->addPath(path);
  }
}

// What another program wrote is shown, unless the user has values of his own
// on show: those stay, and the save asks about the other program's bytes.
void EditorDialog::refreshFromDisk() {
  watchShownFiles();  // a file replaced by a rename is watched again
  if (!helper_ || helper_->busy() || helper_->hasLoadError() || helper_->changes().changed()) return;
  if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) {
    refreshTimer_->start();  // a question or another editor is up: after it
    return;
  }
  (void)reloadShown();  // a file that cannot be read now leaves the window as it was
}

void EditorDialog::orderTabsByPlace() {
  tabsOrdered_ = true;
  const QList<QRect> groups = tabGroups();
  struct Placed {
    QWidget* w;
    int group, row, x;
  };
  std::vector<Placed> placed;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != this) continue;
    const QRect r(w->mapTo(this, QPoint(0, 0)), w->size());
    int group = static_cast<int>(groups.size());
    for (int i = 0; i < groups.size(); ++i)
      if (groups[i].contains(r.center())) {
        group = i;
        break;
      }
    // Controls a few pixels apart in height stand on one row.
    placed.push_back({w, group, (r.center().y() + 4) / 12, r.left()});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.group, a.row, a.x) < std::tie(b.group, b.row, b.x);
  });
  for (std::size_t i = 1; i < placed.size(); ++i) setTabOrder(placed[i - 1].w, placed[i].w);
}

bool EditorDialog::event(QEvent* e) {
  if (e->type() == QEvent::Show) {
    watchShownFiles();
    if (!tabsOrdered_) orderTabsByPlace();
  }
  if (e->type() == QEvent::WindowActivate && helper_) refreshTimer_->start();
  return QDialog::event(e);
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::attach(editing::ChangeTracking& changes) {
  helper_ = new EditorWindowHelper(this, changes, title_);
  changes.onChangedFlag([this](bool changed) { setWindowModified(changed); });
  helper_->setWriteSession(ctx_.writeSession);
  // What the window shows may be half-written: said once it is on screen.
  if (ctx_.unfinishedWrites)
    if (auto words = ctx_.unfinishedWrites(); !words.empty()) helper_->reportOnShow(Error{ErrorKind::Other, words});
}

void EditorDialog::addSaveClose(const QRect& save, const QRect& close, const QRect& notePlace,
                                std::function<void()> onSave) {
  저장_업다운 = theme::iconButton(theme::Icon::Save, save.size(), QStringLiteral("저장"));
  닫음_업다운 = theme::iconButton(theme::Icon::Close, close.size(), QStringLiteral("닫기"));
  저장_버튼 = new PictureButton(this);
  저장_버튼->setObjectName(QStringLiteral("저장_버튼"));
  저장_버튼->setGeometry(save);
  저장_버튼->setToolTip(QStringLiteral("저장"));
  저장_버튼->setImages(저장_업다운);
  onSave_ = std::move(onSave);
  addShortcuts();
  connect(저장_버튼, &PictureButton::clicked, this, [this] { saveShownRecord(); });
  닫음_버튼 = new PictureButton(this);
  닫음_버튼->setObjectName(QStringLiteral("닫음_버튼"));
  닫음_버튼->setGeometry(close);
  닫음_버튼->setToolTip(QStringLiteral("닫기"));
  닫음_버튼->setImages(닫음_업다운);
  connect(닫음_버튼, &PictureButton::clicked, this, [this] { reject(); });
  helper_->setSavedNotePlace(notePlace);
}

void EditorDialog::reject() {
  if (mayClose()) QDialog::reject();
  closeAnswered();
}

pictures::PictureService& EditorDialog::pictureService() {
  if (ctx_.pictureService) return *ctx_.pictureService;
  if (!ownService_) ownService_ = std::make_unique<pictures::PictureService>(ctx_.folder());
  return *ownService_;
}

QPixmap EditorDialog::smallFacePixmap(int face, QSize size) const {
  if (!ctx_.pictureService) return {};
  auto picture = ctx_.pictureService->load(pictures::Kind::SmallFace, face, pictures::kFacePaletteIndex);
  if (!picture) return {};
  return QPixmap::fromImage(pictures::toQImage(*picture).scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace ternolk::ui
