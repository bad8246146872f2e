#include "historyui/history_window.h"

#include "compare/ui/compare_window.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>

#include "gamefiles/korean_particles.h"
#include "history/journal.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/theme.h"
#include "ui/window_drag.h"
#include "ui/window_memory.h"
#include "ui/window_help.h"
#include "kinds/kind_registry.h"
#include "ui/qt_text.h"

namespace ternolk::historyui {
namespace theme = ui::theme;

namespace {

// Both roles sit on column 0 of top-level rows only: the id of the row's first entry, and a list
// with the file of each member. The detail lines below a row carry neither, so readers must climb
// to the parent first.
constexpr int kIdRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;
const QString kTitle = QStringLiteral("변경 기록");
const QString kMemoryKey = QStringLiteral("history");

QString q(const std::string& s) { return QString::fromStdString(s); }

// "2026-12-14T15:02:11" -> "12-14 15:02:11"
QString shortTime(const std::string& iso) {
  // Only the 19-character form is cut: characters 5 to 9 give "12-14" and those from 11 on give
  // "15:02:11". A text of another length is shown as it came.
  QString t = q(iso);
  if (t.size() == 19) return t.mid(5, 5) + QLatin1Char(' ') + t.mid(11);
  return t;
}

QString entryLabel(const history::Entry& e) {
  return QStringLiteral("#%1 %2 %3").arg(e.id).arg(q(e.file), q(e.description));
}

}  // namespace

HistoryWindow::HistoryWindow(ui::AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx) {
  setObjectName(QStringLiteral("변경기록"));
  ui::addHelpKey(this);
  setWindowTitle(kTitle);
  setModal(true);
  // A list to read: the window resizes and maximises and keeps its size.
  setMinimumSize(560, 400);
  setSizeGripEnabled(true);
  theme::installBackground(this, kTitle, {});
  theme::applyStyle(this);
  ui::enableBackgroundDrag(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 54, 22, 18);
  layout->setSpacing(8);

  기록목록 = new QTreeWidget(this);
  기록목록->setObjectName(QStringLiteral("기록목록"));
  기록목록->setColumnCount(4);
  기록목록->setHeaderLabels(
      {QStringLiteral("번호"), QStringLiteral("시각"), QStringLiteral("파일"), QStringLiteral("설명")});
  기록목록->setFont(theme::font(12));
  기록목록->setRootIsDecorated(true);
  // A group's files wrap onto lines of their own instead of being cut.
  기록목록->setUniformRowHeights(false);
  기록목록->setWordWrap(true);
  기록목록->setSelectionMode(QAbstractItemView::SingleSelection);
  기록목록->header()->setStretchLastSection(true);
  기록목록->setColumnWidth(0, 70);
  기록목록->setColumnWidth(1, 112);
  기록목록->setColumnWidth(2, 150);
  layout->addWidget(기록목록, 1);

  기록안내 = new QLabel(this);
  기록안내->setObjectName(QStringLiteral("기록안내"));
  기록안내->setFont(theme::font(12));
  기록안내->setStyleSheet(theme::labelStyle(theme::color::inkSoft));
  layout->addWidget(기록안내);

  auto* buttons = new QHBoxLayout;
  되돌리기버튼 = new ui::PictureButton(this);
  되돌리기버튼->setObjectName(QStringLiteral("되돌리기버튼"));
  되돌리기버튼->setFixedSize(120, 32);
  되돌리기버튼->setImages(theme::textButton(QStringLiteral("되돌리기"), {120, 32}));
  되돌리기버튼->setToolTip(QStringLiteral("고른 변경 전의 내용을 다시 씁니다 (이것도 기록에 남습니다)"));
  buttons->addWidget(되돌리기버튼);
  buttons->addStretch(1);

  auto* originalCaption = new QLabel(QStringLiteral("원본"), this);
  originalCaption->setFont(theme::font(13, true));
  buttons->addWidget(originalCaption);
  원본파일 = new QComboBox(this);
  원본파일->setObjectName(QStringLiteral("원본파일"));
  원본파일->setFixedSize(150, 30);
  원본파일->setFont(theme::font(12));
  원본파일->setToolTip(QStringLiteral("처음 바꾸기 전의 원본이 보관된 파일"));
  buttons->addWidget(원본파일);

  원본복원버튼 = new ui::PictureButton(this);
  원본복원버튼->setObjectName(QStringLiteral("원본복원버튼"));
  원본복원버튼->setFixedSize(136, 32);
  원본복원버튼->setImages(theme::textButton(QStringLiteral("원본으로 복원…"), {136, 32}));
  buttons->addWidget(원본복원버튼);

  닫기버튼 = new ui::PictureButton(this);
  닫기버튼->setObjectName(QStringLiteral("닫기버튼"));
  닫기버튼->setFixedSize(84, 32);
  닫기버튼->setImages(theme::iconButton(theme::Icon::Close, {84, 32}, QStringLiteral("닫기")));
  buttons->addWidget(닫기버튼);
  layout->addLayout(buttons);

  connect(되돌리기버튼, &ui::PictureButton::clicked, this, [this] { undoSelected(); });
  connect(원본복원버튼, &ui::PictureButton::clicked, this, [this] { restoreChosenOriginal(); });
  // The chosen file beside its original, record by record, in words.
  auto* compareButton = new ui::PictureButton(this);
  compareButton->setObjectName(QStringLiteral("원본비교버튼"));
  compareButton->setFixedSize(112, 32);
  buttons->insertWidget(buttons->indexOf(원본복원버튼) + 1, compareButton);
  compareButton->setImages(theme::textButton(QStringLiteral("원본과 비교…"), {112, 32}));
  compareButton->setToolTip(QStringLiteral("고른 파일을 보관된 원본과 레코드마다 비교합니다"));
  connect(compareButton, &ui::PictureButton::clicked, this, [this] {
    if (원본파일->count() == 0) {
      tell(QStringLiteral("보관된 원본이 없습니다. 원본은 파일을 처음 바꿀 때 보관됩니다."));
      return;
    }
    compare::showOriginalCompare(ctx_, 원본파일->currentText().toStdString(), this);
  });
  connect(닫기버튼, &ui::PictureButton::clicked, this, &QDialog::accept);
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(closeKey, &QShortcut::activated, this, &QDialog::reject);

  resize(720, 520);
  ui::restoreWindowShape(this, kMemoryKey);

  // Another program (the command line's undo, the game) may write while the
  // window is open: the list is read again when a game file changes.
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this,
          [this] { QTimer::singleShot(150, this, [this] { reloadKeepingPlace(); }); });
  reload();
  ui::restoreColumns(기록목록->header(), kMemoryKey);
}

void HistoryWindow::done(int result) {
  ui::keepWindowShape(this, kMemoryKey);
  ui::keepColumns(기록목록->header(), kMemoryKey);
  QDialog::done(result);
}

// The reload is queued with a zero timer, so it runs from the event loop after the activation
// event has been handled, not inside it.
void HistoryWindow::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    QTimer::singleShot(0, this, [this] { reloadKeepingPlace(); });
}

void HistoryWindow::reloadKeepingPlace() {
  // Not under a question of its own.
  if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) return;
  // Selection and scroll position are read before reload clears the tree. The scroll value is put
  // back last because selecting a row can itself scroll the view. If the entry no longer has a
  // row, reload's own choice, the first row, stays selected.
  const auto selected = selectedEntry();
  const int scroll = 기록목록->verticalScrollBar()->value();
  reload();
  if (selected) selectEntry(*selected);
  기록목록->verticalScrollBar()->setValue(scroll);
}

void HistoryWindow::watchFiles() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  const auto folder = ctx_.folder();
  for (const auto& name : gamefiles::gameFileNames())
    if (auto path = folder.find(name)) watcher_->addPath(ui::fromPath(*path));
}

// Prefers the journal already attached to this folder. Without one, a journal is made on first use
// and kept in the window, so later calls share it instead of opening another.
history::History HistoryWindow::history() const {
  if (auto* j = history::journalOf(ctx_.folder())) return history::History(*j, ctx_.folder());
  if (!ownJournal_) ownJournal_ = std::make_unique<history::Journal>();
  return history::History(*ownJournal_, ctx_.folder());
}

void HistoryWindow::reload() {
  watchFiles();
  기록목록->clear();
  원본파일->clear();
  auto h = history();
  auto entries = h.entries();
  if (!entries) {
    기록안내->setText(q(entries.error().message));
    return;
  }
  const auto words = tables::allDescribers(ctx_.folder());
  int lines = 0;
  for (const auto& change : history::listChanges(*entries)) {
    const auto& e = (*entries)[change.members.front()];
    const auto& members = change.members;
    QString files, what = q(change.description);
    for (const auto& f : change.files) files += (files.isEmpty() ? QString() : QStringLiteral(", ")) + q(f);
    if (change.pending) what += QStringLiteral("  (끝나지 않음)");
    if (change.torn) what += QStringLiteral("  (끊긴 쓰기)");
    if (change.undone) what += QStringLiteral("  (되돌려짐)");
    const bool on = change.effective;
    // A group's files one to a line, so none is cut.
    auto* item = new QTreeWidgetItem({QStringLiteral("#%1").arg(e.id), shortTime(e.time),
                                      QString(files).replace(QStringLiteral(", "), QStringLiteral("\n")), what});
    item->setToolTip(2, files);
    item->setToolTip(3, what);
    item->setData(0, kIdRole, QVariant::fromValue<qlonglong>(e.id));
    QStringList memberFiles;
    for (auto m : members) memberFiles << q((*entries)[m].file);
    item->setData(0, kFileRole, memberFiles);
    if (!on)
      for (int c = 0; c < 4; ++c) item->setForeground(c, theme::color::stone);
    for (auto m : members) {
      const auto& x = (*entries)[m];
      const QString prefix = members.size() > 1 ? q(x.file) + QStringLiteral(": ") : QString();
      for (const auto& line : words.describe(x)) {
        auto* child = new QTreeWidgetItem(item, {prefix + q(line)});
        child->setFirstColumnSpanned(true);
      }
    }
    기록목록->addTopLevelItem(item);
    ++lines;
  }
  기록목록->expandAll();
  for (int i = 0; i < 기록목록->topLevelItemCount(); ++i)
    for (int c = 0; c < 기록목록->topLevelItem(i)->childCount(); ++c)
      기록목록->topLevelItem(i)->child(c)->setFirstColumnSpanned(true);
  if (기록목록->topLevelItemCount() > 0) 기록목록->setCurrentItem(기록목록->topLevelItem(0));
  기록안내->setText(entries->empty() ? QStringLiteral("이 게임 폴더에 쓴 변경이 아직 없습니다.")
                                     : QStringLiteral("변경 %1개 (최근 것부터)").arg(lines));
  // A database found emptied is never shown as a history that is merely empty.
  if (const auto lost = h.lostEntries(); !lost.empty()) 기록안내->setText(q(lost));

  if (auto files = h.originals())
    for (const auto& f : *files) 원본파일->addItem(q(f));
  원본파일->setEnabled(원본파일->count() > 0);
  원본복원버튼->setEnabled(원본파일->count() > 0);
  되돌리기버튼->setEnabled(기록목록->topLevelItemCount() > 0);
}

// Clicking a detail line means its change. The tree is two levels deep, so one step up reaches the
// row that holds the id.
std::optional<std::int64_t> HistoryWindow::selectedEntry() const {
  QTreeWidgetItem* item = 기록목록->currentItem();
  if (!item) return std::nullopt;
  if (item->parent()) item = item->parent();
  return item->data(0, kIdRole).toLongLong();
}

// Compares with the id a row stores, which for a group is that of its first entry; the id of
// another member finds no row and returns false.
bool HistoryWindow::selectEntry(std::int64_t id) {
  for (int i = 0; i < 기록목록->topLevelItemCount(); ++i)
    if (기록목록->topLevelItem(i)->data(0, kIdRole).toLongLong() == id) {
      기록목록->setCurrentItem(기록목록->topLevelItem(i));
      return true;
    }
  return false;
}

// Anything but Yes counts as a refusal, including closing the box.
bool HistoryWindow::ask(const QString& text) {
  return ui::showMessage(this, kTitle, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void HistoryWindow::tell(const QString& text) { ui::showMessage(this, kTitle, text, QMessageBox::Warning); }

// The window's list is fresh before others hear of the change. Each file is announced once,
// however many members named it.
void HistoryWindow::changed(QStringList files) {
  reload();
  files.removeDuplicates();
  for (const auto& f : files) ctx_.tellGameFilesChanged(f.toStdString());
}

bool HistoryWindow::undoSelected() {
  const auto id = selectedEntry();
  if (!id) {
    tell(QStringLiteral("되돌릴 변경을 고르십시오."));
    return false;
  }
  auto h = history();
  QString label = QStringLiteral("#%1").arg(*id);
  QStringList files;
  if (auto* item = 기록목록->currentItem()) {
    QTreeWidgetItem* top = item->parent() ? item->parent() : item;
    label = QStringLiteral("%1 %2 %3").arg(top->text(0), top->text(2), top->text(3));
    files = top->data(0, kFileRole).toStringList();
  }

  const auto check = h.checkUndo(*id);
  std::vector<std::int64_t> order;
  bool overwrite = false;
  switch (check.state) {
    case history::UndoState::Ready:
      if (!ask(label + QStringLiteral("\n\n이 변경을 되돌리시겠습니까?"))) return false;
      break;
    case history::UndoState::LaterChanges: {
      // The later entries are named once, in the message.
      if (!ask(label + QStringLiteral("\n\n") + q(check.message) +
               QStringLiteral("\n\n그 변경들을 최근 것부터 먼저 되돌리고 이 변경도 되돌리시겠습니까?")))
        return false;
      order = check.later;
      break;
    }
    case history::UndoState::ChangedOutside: {
      // The fields another program changed since, with the value this change
      // left and the file's value now: what the undo would write over.
      QString fields;
      if (auto outside = h.changedOutside(*id); outside && !outside->areas.empty())
        for (const auto& line : tables::allDescribers(ctx_.folder()).describe(*outside))
          fields += QStringLiteral("\n") + q(line);
      if (!fields.isEmpty()) fields = QStringLiteral("\n다른 프로그램이 바꾼 값 (이 변경 뒤 → 지금 파일):") + fields;
      if (!ask(q(check.message) + fields +
               QStringLiteral("\n\n그래도 되돌리시겠습니까? 지금의 내용은 기록에 남아 다시 되돌릴 수 있습니다.")))
        return false;
      overwrite = true;
      break;
    }
    default: tell(q(check.message)); return false;
  }
  order.push_back(*id);
  bool wrote = false;
  for (auto step : order) {
    auto st = h.undo(step, overwrite && step == *id);
    if (!st) {
      if (wrote) changed(files);
      tell(q(st.error().message));
      return wrote;
    }
    wrote = true;
  }
  changed(files);
  기록안내->setText(QStringLiteral("%1 되돌렸습니다.")
                        .arg(q(gamefiles::withParticle("#" + std::to_string(*id), gamefiles::Particle::EulReul))));
  return true;
}

bool HistoryWindow::restoreChosenOriginal() {
  if (원본파일->count() == 0) {
    tell(QStringLiteral("보관된 원본이 없습니다. 원본은 파일을 처음 바꿀 때 보관됩니다."));
    return false;
  }
  const QString file = 원본파일->currentText();
  if (!ask(QStringLiteral("%1 파일 전체를 처음 바꾸기 전의 원본으로 되돌리시겠습니까?\n\n"
                          "이 복원도 기록에 남아 되돌릴 수 있습니다.")
               .arg(file)))
    return false;
  auto st = history().restoreOriginal(file.toStdString());
  if (!st) {
    tell(q(st.error().message));
    return false;
  }
  changed({file});
  기록안내->setText(QStringLiteral("%1 원본으로 복원했습니다.")
                        .arg(q(gamefiles::withParticle(file.toStdString(), gamefiles::Particle::EulReul))));
  return true;
}

void showHistoryWindow(ui::AppContext& ctx, QWidget* parent) {
  HistoryWindow window(ctx, parent);
  window.exec();
}

void askAboutUnfinishedWrites(ui::AppContext& ctx, QWidget* parent) {
  if (ctx.SamPath.empty()) return;
  // Only a program that records its writes has unfinished ones to settle.
  auto* journal = history::journalOf(ctx.folder());
  if (!journal) return;
  history::History h(*journal, ctx.folder());
  auto torn = h.settleUnfinished();
  if (!torn) return;
  for (const auto& t : *torn) {
    const QString text = QStringLiteral(
                             "지난번에 프로그램이 파일을 쓰는 도중에 멈췄습니다.\n\n%1\n\n"
                             "파일의 이 부분이 쓰기 전과도 쓴 뒤와도 다릅니다. 쓰기 전의 내용으로 되돌리시겠습니까?\n"
                             "(아니오: 지금 그대로 둡니다)")
                             .arg(entryLabel(t.entry));
    const bool repair = ui::showMessage(parent, kTitle, text, QMessageBox::Warning,
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    auto st = repair ? h.repairTorn(t.entry.id) : h.keepTorn(t.entry.id);
    if (!st) {
      ui::showMessage(parent, kTitle, q(st.error().message));
      continue;
    }
    if (repair) ctx.tellGameFilesChanged(t.entry.file);
  }
}

// Only lists the unfinished writes, without settling or asking. An empty result means there is
// nothing to say: no game path, no journal, no readable list or no open entry.
std::string unfinishedWritesWarning(const ui::AppContext& ctx) {
  if (ctx.SamPath.empty()) return {};
  auto* journal = history::journalOf(ctx.folder());
  if (!journal) return {};
  auto open = history::History(*journal, ctx.folder()).unfinished();
  if (!open || open->empty()) return {};
  std::string words = "끝나지 않은 쓰기가 있어 보이는 내용이 반쯤 쓰인 것일 수 있습니다:";
  // Each entry gets a line with both commands filled in; entry 12 ends with "history repair 12"
  // and "history keep 12".
  for (const auto& e : *open)
    words += "\n#" + std::to_string(e.id) + " " + e.file + " " + e.description + " (되돌리려면: history repair " +
             std::to_string(e.id) + ", 그대로 두려면: history keep " + std::to_string(e.id) + ")";
  return words + "\n다음에 시작할 때 편집기가 다시 묻습니다.";
}

}  // namespace ternolk::historyui
