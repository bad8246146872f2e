#include "tables/ui/roster_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QFile>
#include <QFileSystemWatcher>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QEvent>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "editing/record_store.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/korean_particles.h"
#include "history/history.h"
#include "history/journal.h"
#include "gamefiles/game_files.h"
#include "generals/general_keys.h"
#include "records/codings.h"
#include "records/presenter.h"
#include "tables/csv.h"
#include "tables/csv_file.h"
#include "ui/editor_window_helper.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/window_memory.h"
#include "ui/qt_text.h"

namespace ternolk::tables {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

namespace {
constexpr QSize kWindowSize(1000, 640);
constexpr QSize kSmallestSize(720, 420);
}  // namespace

RosterWindow::RosterWindow(ui::AppContext& context, const KindModule& kind, QWidget* parent)
    : EditorDialog(context, {"일람", q(std::string(kind.word())) + QStringLiteral(" 일람"), kWindowSize}, parent),
      kind_(kind) {
  attach(changes_);
  auto opened = openTable();

  auto* layout = new QVBoxLayout(this);
  // Below the title plaque, inside the frame.
  layout->setContentsMargins(22, 50, 22, 18);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("상태"));
  if (!opened) {
    helper_->setLoadError(opened.error());
    status_->setText(q(opened.error().message));
    layout->addWidget(status_);
    return;
  }
  table_ = std::move(*opened);
  changes_.setTable(table_.get());

  model_ = new RosterModel(*table_, this);
  filter_ = new RosterFilter(*table_, this);
  filter_->setSourceModel(model_);
  connect(model_, &RosterModel::refused, this, [this](const QString& m) { showMessage(m); });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { updateStatus(); });
  connect(model_, &RosterModel::edited, this, [this] { noteEdit(); });
  model_->setEditHook([this](int row, int column, const std::string& text) {
    if (!movesGroup({row}, column, text)) return false;
    // Asked once the cell's editor has closed.
    const std::int64_t key = table_->rowKey(row);
    QTimer::singleShot(0, this, [this, key, column, text] {
      if (const int r = table_->rowOf(key); r >= 0) editAffiliation({r}, column, text);
    });
    return true;
  });
  model_->setConflictTest([this](int row, int column) { return conflicts_.count({table_->rowKey(row), column}) > 0; });
  changes_.setSave([this] { return writeTable(); });
  helper_->setSavedHook([this] {
    // Whatever saved (저장, the question's 예): the edits are now the file's.
    steps_.assign(1, Edits{});
    step_ = 0;
    conflicts_.clear();
    // A save recorded nowhere (no journal) leaves nothing to undo.
    auto* journal = history::journalOf(ctx_.folder());
    lastSave_ = journal ? history::History(*journal, ctx_.folder()).newestId() : 0;
    model_->refresh();
    updateStatus();
    for (const auto& f : kind_.files(ctx_.openSlot())) ctx_.tellGameFilesChanged(f);
  });

  batchColumn_ = new QComboBox(this);
  batchColumn_->setObjectName(QStringLiteral("일괄열"));
  for (int c = 0; c < table_->columnCount(); ++c)
    if (!table_->columns()[c].readOnly) batchColumn_->addItem(q(table_->columns()[c].label), c);

  // The quick filter: one force (its number, as the force column shows it).
  auto* top = new QHBoxLayout;
  const int forceColumn = table_->columnOf("force");
  if (forceColumn >= 0) {
    auto* force = new QComboBox(this);
    force->setObjectName(QStringLiteral("세력거름"));
    force->addItem(QStringLiteral("모든 세력"), QString());
    std::map<long long, std::string> forces;  // number -> as the force column shows it
    for (int r = 0; r < table_->rowCount(); ++r) {
      const std::string& cell = table_->cell(r, forceColumn);
      if (long long f = 0;
          !cell.empty() && std::from_chars(cell.data(), cell.data() + cell.size(), f).ec == std::errc())
        forces.emplace(f, table_->displayText(r, forceColumn));
    }
    for (const auto& [f, shown] : forces)
      force->addItem(QStringLiteral("세력 %1").arg(q(shown)), QStringLiteral("=%1").arg(f));
    connect(force, &QComboBox::currentIndexChanged, this, [this, force, forceColumn] {
      filter_->setQuickFilter(forceColumn, force->currentData().toString());
      updateStatus();
    });
    top->addWidget(new QLabel(QStringLiteral("세력"), this));
    top->addWidget(force);
  }
  auto* hint = new QLabel(QStringLiteral("열마다 제목 위 칸에 거를 값: 글자, 또는 >=90, <10, 10-20"), this);
  hint->setObjectName(QStringLiteral("거름안내"));
  top->addWidget(hint, 1);
  // Edited rows stay in view whatever the filters say; this shows them alone.
  changedOnly_ = new QCheckBox(QStringLiteral("고친 줄만"), this);
  changedOnly_->setObjectName(QStringLiteral("고친줄만"));
  changedOnly_->setToolTip(QStringLiteral("저장하지 않은 칸이 있는 줄만 보입니다"));
  connect(changedOnly_, &QCheckBox::toggled, this, [this](bool on) {
    filter_->setChangedOnly(on);
    updateStatus();
  });
  top->addWidget(changedOnly_);
  layout->addLayout(top);

  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("일람표"));
  filterRow_ = new ui::ColumnFilterRow(view_, this);
  filterRow_->setObjectName(QStringLiteral("열거름"));
  filterRow_->setColumns(
      table_->columnCount(), [this](int c) { return QStringLiteral("거름_") + q(table_->columns()[c].label); },
      [this](int c) {
        return q(table_->columns()[c].label) + (table_->columns()[c].number
                                                    ? QStringLiteral(": 글자, 또는 >=90, <10, 10-20")
                                                    : QStringLiteral(": 들어 있는 글자"));
      });
  connect(filterRow_, &ui::ColumnFilterRow::filterEdited, this, [this](int c, const QString& t) {
    filter_->setColumnFilter(c, t);
    updateStatus();
  });
  layout->addWidget(filterRow_);

  view_->setModel(filter_);
  delegate_ = new RosterDelegate(*table_, this);
  view_->setItemDelegate(delegate_);
  view_->setSortingEnabled(true);
  view_->sortByColumn(0, Qt::AscendingOrder);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->verticalHeader()->setVisible(false);
  view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
  connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { openRow(i); });
  view_->verticalHeader()->setDefaultSectionSize(22);
  view_->horizontalHeader()->setDefaultSectionSize(64);
  layout->setSpacing(4);
  layout->addWidget(view_, 1);
  fitColumns();

  auto* batch = new QHBoxLayout;
  batchText_ = new QLineEdit(this);
  batchText_->setObjectName(QStringLiteral("일괄값"));
  auto* batchButton = new QPushButton(QStringLiteral("고른 줄에 적용"), this);
  batchButton->setObjectName(QStringLiteral("일괄적용"));
  batchButton->setAutoDefault(false);
  connect(batchButton, &QPushButton::clicked, this, [this] { setSelected(); });
  batch->addWidget(new QLabel(QStringLiteral("고른 줄의"), this));
  batch->addWidget(batchColumn_);
  batch->addWidget(batchText_, 1);
  batch->addWidget(batchButton);
  layout->addLayout(batch);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& name, const QString& text, auto slot) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);  // Enter in a filter or value box presses nothing
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  buttons->addWidget(status_, 1);
  button(QStringLiteral("CSV내보내기"), QStringLiteral("CSV 내보내기"), [this] {
    const auto choice = askExport();
    if (!choice) return;
    const QString path = ui::chooseFileToSave(this, QStringLiteral("CSV 내보내기"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) exportTo(path, *choice);
  });
  button(QStringLiteral("CSV가져오기"), QStringLiteral("CSV 가져오기"), [this] {
    // Said before a file is picked: an import lays its cells over the saved values only.
    if (refuseImportOverEdits()) return;
    const QString path = ui::chooseFileToOpen(this, QStringLiteral("CSV 가져오기"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) importFrom(path);
  });
  saveButton_ = button(QStringLiteral("저장"), QStringLiteral("저장"), [this] { saveChanges(); });
  button(QStringLiteral("닫기"), QStringLiteral("닫기"), [this] { reject(); });
  layout->addLayout(buttons);
  updateStatus();

  // A table to work in: it resizes and maximises, and keeps its size and
  // column widths between runs.
  setMinimumSize(kSmallestSize);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  setSizeGripEnabled(true);
  restoreWindowShape(this, memoryKey());
  ui::restoreColumns(view_->horizontalHeader(), memoryKey());

  auto key = [this](const QKeySequence& keys, const char* name, auto act) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(QString::fromUtf8(name));
    connect(shortcut, &QShortcut::activated, this, act);
  };
  key(QKeySequence::Save, "저장키", [this] { saveChanges(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_F), "거름키", [this] {
    // The first filter box the view shows.
    for (int c = 0; c < table_->columnCount(); ++c) {
      QLineEdit* box = filterRow_->box(view_->horizontalHeader()->logicalIndex(c));
      if (!box->isVisible()) continue;
      box->setFocus(Qt::ShortcutFocusReason);
      box->selectAll();
      return;
    }
  });
  key(QKeySequence(Qt::CTRL | Qt::Key_W), "닫기키", [this] { reject(); });
  key(QKeySequence::Undo, "되돌리기키", [this] { undoEdit(); });
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "다시하기키", [this] { redoEdit(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Y), "다시하기키2", [this] { redoEdit(); });

  // What the files hold: read again when a shown file changes, after a save
  // or undo anywhere in the program, and when the window is active again.
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
    // A writer may still be busy: read once it is done.
    QTimer::singleShot(150, this, [this] { refreshFromFiles(); });
  });
  watchFiles();
  ctx_.gameFilesChanged[this] = [this](const std::string&) { refreshFromFiles(); };
}

QString RosterWindow::memoryKey() const { return q("roster-" + std::string(kind_.command())); }

// Stores the shape while the view still stands. Without a view, after a failed open, there is
// nothing worth keeping.
void RosterWindow::done(int result) {
  if (view_) {
    ui::keepWindowShape(this, memoryKey());
    ui::keepColumns(view_->horizontalHeader(), memoryKey());
  }
  EditorDialog::done(result);
}

void RosterWindow::changeEvent(QEvent* e) {
  EditorDialog::changeEvent(e);
  // The read is queued instead of run inside the event handler, since it can end in a message box.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && table_)
    // Another window (or program) may have written while this one was behind.
    QTimer::singleShot(0, this, [this] { refreshFromFiles(); });
}

void RosterWindow::watchFiles() {
  if (!watcher_) return;
  // A file replaced by a rename loses its watch: the names are watched anew.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  const auto folder = ctx_.folder();
  // The kind's files, and the scenario file that names the records of every kind.
  auto files = kind_.files(ctx_.openSlot());
  files.push_back(gamefiles::scenario::kFile);
  for (const auto& name : files)
    if (auto path = folder.find(name)) watcher_->addPath(ui::fromPath(*path));
}

// Takes the unsaved cells as record key, column and text, so the result can be laid over another
// table whose rows stand elsewhere. Column 3 of record 12 set to 90 becomes edits[12][3] = "90".
// Read-only columns are left out, as they cannot be laid back as edits.
RosterWindow::Edits RosterWindow::currentEdits() const {
  Edits edits;
  for (const auto& c : table_->changes())
    if (!table_->columns()[c.column].readOnly) edits[table_->rowKey(c.row)][c.column] = c.after;
  return edits;
}

// Makes the given edits the table's only unsaved ones and returns how many cells did not end with
// the wanted text. The revert comes first so that edits missing from the set disappear, which is
// what undo relies on. Cells are gathered by row so that those depending on each other are applied
// together.
int RosterWindow::layEdits(const Edits& edits) {
  table_->revert();
  std::map<int, std::vector<CellEdit>> rows;
  int dropped = 0;
  for (const auto& [key, cells] : edits) {
    const int row = table_->rowOf(key);
    for (const auto& [column, text] : cells) {
      // The record is no longer in the table, so each of its cells counts as dropped.
      if (row < 0) ++dropped;
      else rows[row].push_back({row, column, text});
    }
  }
  for (const auto& [row, cells] : rows) {
    // A cell that followed from another (the office a status cleared) may be
    // refused as an edit of its own: the rule sets it again from the others.
    std::vector<CellEdit> wanted = cells;
    // The first try applies the whole row; the second leaves out the columns that were refused. If
    // a row wants a status and an office and the office is refused, the second try applies the
    // status alone. A fault in column -1 points to no cell that could be left out, so the row is
    // given up.
    for (int tries = 0; tries < 2 && !wanted.empty(); ++tries) {
      const auto faults = table_->apply(wanted);
      if (faults.empty()) break;
      std::set<int> refused;
      for (const auto& f : faults) refused.insert(f.column);
      if (refused.count(-1)) break;
      std::erase_if(wanted, [&](const CellEdit& e) { return refused.count(e.column) > 0; });
    }
    // Counted by the text the cell holds now, not by the faults: a refused cell that the rule then
    // set to the wanted text is not a loss.
    for (const auto& e : cells) dropped += table_->cell(row, e.column) == e.text ? 0 : 1;
  }
  return dropped;
}

std::optional<bool> RosterWindow::groupAfter(int column, const std::string& text) const {
  // The generals' force/status pair, by its rule in their core.
  if (table_->columnOf("force") < 0 || table_->columnOf("status") < 0) return std::nullopt;
  return generals::groupOf(table_->columns()[column].key, text);
}

bool RosterWindow::movesGroup(const std::vector<int>& rows, int column, const std::string& text) const {
  const auto withForce = groupAfter(column, text);
  const int force = table_->columnOf("force");
  return withForce &&
         std::any_of(rows.begin(), rows.end(), [&](int row) { return table_->cell(row, force).empty() == *withForce; });
}

std::optional<bool> RosterWindow::editAffiliation(const std::vector<int>& rows, int column, const std::string& text) {
  if (!movesGroup(rows, column, text)) return std::nullopt;
  const int force = table_->columnOf("force"), status = table_->columnOf("status");
  const bool withForce = *groupAfter(column, text);
  std::vector<int> moved, stay;
  for (int row : rows) (table_->cell(row, force).empty() == withForce ? moved : stay).push_back(row);

  // The other half, chosen by the user among what fits the new group.
  QStringList words, stored;
  QString question;
  if (column == force) {
    for (const auto& name : records::statusList(withForce))
      words << q(std::string(name)), stored << q(std::string(name));
    question = withForce ? QStringLiteral("세력이 생기면 신분을 함께 정해야 합니다. 신분:")
                         : QStringLiteral("세력이 없어지면 신분을 함께 정해야 합니다. 신분:");
  } else if (withForce) {
    for (const auto& c : table_->choices(force))
      if (groupAfter(force, c.stored).value_or(false)) words << q(c.word), stored << q(c.stored);
    question = QStringLiteral("신분 %1 세력이 있어야 합니다. 세력:")
                   .arg(q(gamefiles::withParticle(text, gamefiles::Particle::EunNeun)));
  }
  std::string other;
  if (!words.isEmpty()) {
    QDialog chooser(this);
    chooser.setObjectName(column == force ? QStringLiteral("신분고르기") : QStringLiteral("세력고르기"));
    chooser.setWindowTitle(title_);
    auto* layout = new QVBoxLayout(&chooser);
    layout->addWidget(new QLabel(question, &chooser));
    auto* list = new QComboBox(&chooser);
    list->setObjectName(QStringLiteral("고를값"));
    list->addItems(words);
    // A new status: the one the editor gives a general moving into the group.
    if (column == force) list->setCurrentIndex(generals::proposedStatus(withForce));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    layout->addWidget(buttons);
    // The keys go to the list: arrows choose, Enter takes, Esc leaves the cell as it was.
    chooser.setFocusProxy(list);
    list->setFocus();
    if (chooser.exec() != QDialog::Accepted) return false;
    other = s(stored.value(list->currentIndex()));
  }
  std::vector<CellEdit> edits;
  for (int row : moved) {
    edits.push_back({row, column, text});
    edits.push_back({row, column == force ? status : force, other});
  }
  for (int row : stay) edits.push_back({row, column, text});
  const auto faults = table_->apply(edits);
  if (!faults.empty()) {
    showMessage(q(table_->recordCaption(faults.front().row) + ": " + faults.front().message));
    return false;
  }
  model_->cellsChanged();
  noteEdit();
  return true;
}

// Adds an undo step if the unsaved cells differ from the current step; typing the value a cell
// already had adds none. A batch or an import calls this once and so becomes one step.
void RosterWindow::noteEdit() {
  Edits now = currentEdits();
  if (now != steps_[step_]) {
    // Cuts off the steps that were undone. With four steps and step_ at 1, two remain, the new one
    // becomes index 2 and step_ follows it.
    steps_.resize(step_ + 1);
    steps_.push_back(std::move(now));
    ++step_;
    // A new edit withdraws the offer to undo the last save.
    lastSave_ = 0;
  }
  updateStatus();
}

bool RosterWindow::undoEdit() {
  if (!table_) return false;
  // With no step left, undo turns to the last save, but only when no cell is unsaved and the id of
  // a save is known.
  if (step_ == 0) return !table_->hasChanges() && lastSave_ ? undoLastSave() : false;
  --step_;
  // Each step holds the full set of unsaved cells, not a difference, so going back is laying the
  // earlier set. Step 0 is empty and brings back the file's values.
  layEdits(steps_[step_]);
  model_->cellsChanged();
  updateStatus();
  return true;
}

bool RosterWindow::redoEdit() {
  // There is a later step only after an undo, until the next new edit cuts it off.
  if (!table_ || step_ + 1 >= steps_.size()) return false;
  ++step_;
  layEdits(steps_[step_]);
  model_->cellsChanged();
  updateStatus();
  return true;
}

bool RosterWindow::undoLastSave() {
  auto* journal = history::journalOf(ctx_.folder());
  if (!journal) return false;
  history::History h(*journal, ctx_.folder());
  QString label = QStringLiteral("#%1").arg(lastSave_);
  if (auto entries = h.entries())
    for (const auto& e : *entries)
      if (e.id == lastSave_) label += QStringLiteral(" %1 %2").arg(q(e.file), q(e.description));
  const auto check = h.checkUndo(lastSave_);
  if (check.state != history::UndoState::Ready) {
    showMessage(q(check.message));
    return false;
  }
  if (ui::showMessage(
          this, title_,
          label + QStringLiteral("\n\n방금 저장한 이 변경을 되돌리시겠습니까? (변경 기록에서 되돌리는 것과 같습니다)"),
          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  if (auto st = h.undo(lastSave_); !st) {
    showMessage(q(st.error().message));
    return false;
  }
  lastSave_ = 0;
  refreshFromFiles();
  for (const auto& f : kind_.files(ctx_.openSlot())) ctx_.tellGameFilesChanged(f);
  return true;
}

// Gives the marks that still count: the record exists and its cell still differs from the file. A
// mark whose edit was undone stays in conflicts_ but is passed over here.
std::set<std::pair<std::int64_t, int>> RosterWindow::conflicts() const {
  std::set<std::pair<std::int64_t, int>> marked;
  if (!table_) return marked;
  for (const auto& [key, column] : conflicts_)
    if (const int row = table_->rowOf(key); row >= 0 && table_->changed(row, column)) marked.insert({key, column});
  return marked;
}

void RosterWindow::takeTable(std::unique_ptr<RecordTable> table) {
  // The view keeps its place: the current cell, the selected rows, the scroll.
  std::set<std::int64_t> selected;
  for (const auto& index : view_->selectionModel()->selectedRows())
    selected.insert(table_->rowKey(filter_->mapToSource(index).row()));
  const QModelIndex current = filter_->mapToSource(view_->currentIndex());
  // -1 stands for no current cell and is tested for below, before the key is looked up.
  const std::int64_t currentKey = current.isValid() ? table_->rowKey(current.row()) : -1;
  const int currentColumn = current.isValid() ? current.column() : 0;
  const int scroll = view_->verticalScrollBar()->value();

  // The old table lives until the end of this function. The change tracker, filter, delegate and
  // model point to it until each has been given the new one.
  std::unique_ptr<RecordTable> old = std::move(table_);
  table_ = std::move(table);
  changes_.setTable(table_.get());
  // The filter gets the new table before the model does, because the model's reset can make the
  // filter sort and test rows at once, and it reads them through its own pointer.
  filter_->setTable(*table_);
  delegate_->setTable(*table_);
  model_->setTable(*table_);

  QItemSelection selection;
  for (auto key : selected)
    if (const int row = table_->rowOf(key); row >= 0) {
      // The index is invalid when a filter hides the row; such records, and those the new table
      // lacks, drop out of the selection.
      const QModelIndex at = filter_->mapFromSource(model_->index(row, 0));
      if (at.isValid()) selection.select(at, at);
    }
  view_->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the current cell without disturbing the selection just restored.
  if (const int row = currentKey >= 0 ? table_->rowOf(currentKey) : -1; row >= 0)
    view_->selectionModel()->setCurrentIndex(filter_->mapFromSource(model_->index(row, currentColumn)),
                                             QItemSelectionModel::NoUpdate);
  view_->verticalScrollBar()->setValue(scroll);
}

bool RosterWindow::refreshFromFiles() {
  if (!table_ || refreshing_) return false;
  // Not under an open cell editor or a question: once they are done.
  QWidget* modal = QApplication::activeModalWidget();
  // A cell editor is a child of the view's viewport.
  QWidget* focus = QApplication::focusWidget();
  const bool editing = focus && view_->viewport()->isAncestorOf(focus);
  if (editing || helper_->busy() || (modal && modal != this)) {
    QTimer::singleShot(300, this, [this] { refreshFromFiles(); });
    return false;
  }
  QScopedValueRollback guard(refreshing_, true);
  watchFiles();
  auto opened = openTable();
  if (!opened) {
    status_->setText(q(opened.error().message));
    return false;
  }
  RecordTable& fresh = **opened;
  bool same = fresh.rowCount() == table_->rowCount() && fresh.columnCount() == table_->columnCount();
  for (int r = 0; same && r < fresh.rowCount(); ++r) {
    same = fresh.rowKey(r) == table_->rowKey(r);
    for (int c = 0; same && c < fresh.columnCount(); ++c) same = fresh.cell(r, c) == table_->original(r, c);
  }
  if (same) {
    updateStatus();
    return true;
  }
  const Edits edits = currentEdits();
  std::set<std::pair<std::int64_t, int>> conflicts;
  for (const auto& [key, cells] : edits) {
    const int now = fresh.rowOf(key), before = table_->rowOf(key);
    if (now < 0) continue;
    for (const auto& [column, text] : cells) {
      const std::string& stored = fresh.cell(now, column);
      if (stored == text) continue;  // the other program wrote the same value
      if (stored != table_->original(before, column) || conflicts_.count({key, column}))
        conflicts.insert({key, column});
    }
  }
  takeTable(std::move(*opened));
  conflicts_ = std::move(conflicts);
  const int dropped = layEdits(edits);
  model_->cellsChanged();
  updateStatus();
  if (dropped > 0)
    showMessage(
        QStringLiteral("파일이 바뀌어 저장하지 않은 칸 %1개를 지금의 값에 둘 수 없었습니다. 그 칸은 파일의 값으로 "
                       "돌아갔습니다.")
            .arg(dropped));
  return true;
}

Status RosterWindow::writeTable() {
  if (!conflictAsked_) {
    // A cell another program changed under an unsaved edit: the editors' question.
    const auto marked = conflicts();
    if (!marked.empty()) {
      conflictAsked_ = true;
      std::set<std::string> files;
      editing::FieldConflicts cells;
      const auto slot = ctx_.openSlot();
      for (const auto& [key, column] : marked) {
        const int row = table_->rowOf(key);
        const std::string& columnKey = table_->columns()[column].key;
        files.insert(kind_.fileOf(key, columnKey, slot));
        cells.push_back({table_->recordWord() + " " + std::to_string(key), table_->columns()[column].label,
                         table_->original(row, column), table_->cell(row, column)});
      }
      return editing::changedFields(std::vector<std::string>(files.begin(), files.end()), cells);
    }
  }
  return table_->save();
}

void RosterWindow::showEvent(QShowEvent* e) {
  EditorDialog::showEvent(e);
  placeNote();
}

// The window resizes: its layout has placed the buttons already.
void RosterWindow::resizeEvent(QResizeEvent* e) {
  EditorDialog::resizeEvent(e);
  placeNote();
}

void RosterWindow::placeNote() {
  if (!saveButton_) return;
  // The save note stands on the buttons' row, just left of the first button,
  // right-aligned as in the editors: the row above 저장 is the batch row.
  QRect b = saveButton_->geometry();
  if (const auto* first = findChild<QPushButton*>(QStringLiteral("CSV내보내기"))) b = first->geometry();
  constexpr int kWidth = 260, kHeight = 22, kGap = 8;
  helper_->setSavedNotePlace(QRect(b.left() - kGap - kWidth, b.center().y() - kHeight / 2, kWidth, kHeight));
  filterRow_->place();
}

void RosterWindow::fitColumns() {
  // Wide enough for the caption with its sort mark and for the widest cell,
  // measured on the core's texts (faster than the view's own measuring).
  constexpr int kMaxWidth = 220, kPadding = 14, kSortMark = 16;
  const QFontMetrics cells(view_->font()), captions(view_->horizontalHeader()->font());
  for (int c = 0; c < table_->columnCount(); ++c) {
    // The caption sets the least width: one of 40 pixels gives 40 + 14 + 16 = 70. The row loop
    // ends early once the width reaches the limit of 220.
    int width = captions.horizontalAdvance(q(table_->columns()[c].label)) + kPadding + kSortMark;
    std::size_t longest = 0;
    for (int r = 0; r < table_->rowCount() && width < kMaxWidth; ++r) {
      const std::string cell = table_->displayText(r, c);
      // Numbers: the longest is the widest; texts are measured.
      if (table_->columns()[c].number) {
        // A number is measured only when it has more characters than those before it. Of 15, 70
        // and 100 in turn, only 15 and 100 are measured.
        if (cell.size() <= longest) continue;
        longest = cell.size();
      }
      width = std::max(width, cells.horizontalAdvance(q(cell)) + kPadding);
    }
    view_->horizontalHeader()->resizeSection(c, std::min(width, kMaxWidth));
  }
}

// Makes a conflict be asked about again on closing and brings the change state up to date before
// the base class decides.
bool RosterWindow::mayClose() {
  conflictAsked_ = false;
  changes_.sync();
  return EditorDialog::mayClose();
}

Result<std::unique_ptr<RecordTable>> RosterWindow::openTable() const {
  return tables::openTable(kind_, ctx_.folder(), ctx_.openSlot());
}

// Reads the files again and, unlike refreshFromFiles, drops the unsaved cells together with the
// undo steps and conflict marks. If the files cannot be read, everything stays as it was.
bool RosterWindow::reload() {
  if (!table_) return false;
  auto opened = openTable();
  if (!opened) {
    showMessage(q(opened.error().message));
    return false;
  }
  takeTable(std::move(*opened));
  steps_.assign(1, Edits{});
  step_ = 0;
  conflicts_.clear();
  updateStatus();
  return true;
}

void RosterWindow::openRow(const QModelIndex& index) {
  const ui::Editor editor = kind_.editor;
  if (editor == ui::Editor::None || !index.isValid()) return;
  const std::int64_t key = table_->rowKey(filter_->mapToSource(index).row());
  // The editor reads the file: unsaved cells are saved or dropped first.
  changes_.sync();
  conflictAsked_ = false;
  if (!helper_->confirmLeave()) return;
  // 아니오: the unsaved cells are dropped.
  if (table_->hasChanges()) reload();
  ui::AppContext::EditorRequest request{.editor = editor};
  request.record = static_cast<int>(key);
  if (editor == ui::Editor::General) request.general = static_cast<int>(key);
  ctx_.openEditorWindow(request, this);
  // The editor may have saved.
  refreshFromFiles();
}

RosterWindow::~RosterWindow() {
  // The constructor stored a callback that holds this window; the context must not call it after
  // the window is gone.
  ctx_.gameFilesChanged.erase(this);
  // The view and models read the table until they go, so they go first.
  delete view_;
  delete filter_;
  delete model_;
}

void RosterWindow::showMessage(const QString& text) { ui::showMessage(this, title_, text); }

void RosterWindow::updateStatus() {
  if (!table_) return;
  changes_.sync();
  const auto changes = table_->changes().size();
  status_->setToolTip({});
  status_->setText(QStringLiteral("%1 / %2줄").arg(filter_->rowCount()).arg(filter_->listedCount()) +
                   (changes ? QStringLiteral(" · 저장하지 않은 칸 %1개").arg(changes) : QString()));
}

std::vector<int> RosterWindow::shownRows() const {
  std::vector<int> rows;
  for (int r = 0; r < filter_->rowCount(); ++r) rows.push_back(filter_->mapToSource(filter_->index(r, 0)).row());
  return rows;
}

std::optional<ExportChoice> RosterWindow::askExport() {
  if (!table_) return std::nullopt;
  refreshFromFiles();
  const int shown = filter_->rowCount(), all = table_->rowCount();
  QDialog ask(this);
  ask.setObjectName(QStringLiteral("내보내기선택"));
  ask.setWindowTitle(QStringLiteral("CSV 내보내기"));
  ask.setStyleSheet(QStringLiteral("QDialog { background: %1; } QLabel, QRadioButton { color: %2; }")
                        .arg(ui::theme::color::parchment.name(), ui::theme::color::ink.name()) +
                    ui::theme::styleSheet());
  auto* v = new QVBoxLayout(&ask);
  v->addWidget(new QLabel(QStringLiteral("어느 줄을 쓸까요?"), &ask));
  auto* allRows = new QRadioButton(QStringLiteral("모든 줄 %1줄 (번호 차례)").arg(all), &ask);
  allRows->setObjectName(QStringLiteral("모든줄"));
  auto* shownRows = new QRadioButton(QStringLiteral("보이는 줄 %1줄 (보이는 차례)").arg(shown), &ask);
  shownRows->setObjectName(QStringLiteral("보이는줄"));
  (shown < all ? shownRows : allRows)->setChecked(true);
  auto* rowGroup = new QButtonGroup(&ask);
  rowGroup->addButton(allRows);
  rowGroup->addButton(shownRows);
  v->addWidget(allRows);
  v->addWidget(shownRows);
  v->addSpacing(6);
  v->addWidget(new QLabel(QStringLiteral("첫 줄의 열 이름"), &ask));
  auto* labels = new QRadioButton(QStringLiteral("한국어 (표의 열 이름: 번호, 이름, 무력 …)"), &ask);
  labels->setObjectName(QStringLiteral("한국어열이름"));
  auto* keys = new QRadioButton(QStringLiteral("영문 키 (ternolk-cli와 같습니다: number, name, war …)"), &ask);
  keys->setObjectName(QStringLiteral("영문열이름"));
  labels->setChecked(true);
  auto* headerGroup = new QButtonGroup(&ask);
  headerGroup->addButton(labels);
  headerGroup->addButton(keys);
  v->addWidget(labels);
  v->addWidget(keys);
  v->addWidget(new QLabel(QStringLiteral("가져오기는 두 가지 열 이름을 다 읽습니다."), &ask));
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("내보내기…"));
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
  connect(box, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  v->addWidget(box);
  (shown < all ? shownRows : allRows)->setFocus();
  if (ask.exec() != QDialog::Accepted) return std::nullopt;
  return ExportChoice{.allRows = allRows->isChecked(),
                      .header = labels->isChecked() ? CsvHeader::Labels : CsvHeader::Keys};
}

bool RosterWindow::exportTo(const QString& path, ExportChoice choice) {
  if (!table_) return false;
  // What the files hold now, with the unsaved cells.
  refreshFromFiles();
  std::vector<int> rows;
  if (choice.allRows)
    for (int r = 0; r < table_->rowCount(); ++r) rows.push_back(r);
  else rows = shownRows();
  std::vector<int> columns;
  for (int c = 0; c < table_->columnCount(); ++c)
    if (!view_->isColumnHidden(c)) columns.push_back(c);
  if (rows.empty()) {
    showMessage(QStringLiteral("보이는 줄이 없습니다"));
    return false;
  }
  // Never onto a file of the game folder, and the old file is replaced whole or kept.
  const std::filesystem::path file = ui::toPath(path);
  if (auto st = checkExportTarget(ctx_.folder(), file); !st) {
    showMessage(q(st.error().message));
    return false;
  }
  const std::string csv = exportCsv(*table_, rows, columns, choice.header);
  if (auto st = writeFileWhole(file, csv); !st) {
    showMessage(q(st.error().message));
    return false;
  }
  status_->setText(QStringLiteral("%1줄을 %2에 썼습니다").arg(rows.size()).arg(QFileInfo(path).fileName()));
  status_->setToolTip(path);
  return true;
}

bool RosterWindow::refuseImportOverEdits() {
  if (!table_ || !table_->hasChanges()) return false;
  showMessage(QStringLiteral("저장하지 않은 칸이 있습니다. 먼저 저장하거나 되돌린 뒤 가져오십시오"));
  return true;
}

bool RosterWindow::importFrom(const QString& path, std::optional<bool> accept) {
  if (!table_ || refuseImportOverEdits()) return false;
  QFile f(path);
  const CsvLimits limits;
  if (!f.open(QIODevice::ReadOnly)) {
    showMessage(QStringLiteral("CSV 파일을 읽을 수 없습니다: ") + path);
    return false;
  }
  if (static_cast<std::size_t>(f.size()) > limits.maxBytes) {
    showMessage(QStringLiteral("CSV 파일이 너무 큽니다: ") + path);
    return false;
  }
  const QByteArray raw = f.readAll();
  const Bytes bytes(raw.begin(), raw.end());
  // The rows that pass are taken and the refused ones listed beside them; the
  // user sees both before anything is kept.
  const ImportResult result = importCsvPassing(*table_, bytes, limits);
  model_->refresh();
  if (result.changes.empty() && !result.faults.empty()) {
    QStringList lines;
    for (const auto& line : faultLines(result)) lines << q(line);
    showMessage(QStringLiteral("가져오지 않았습니다.\n") + lines.join('\n'));
    return false;
  }
  if (result.changes.empty()) {
    showMessage(QStringLiteral("바뀌는 칸이 없습니다"));
    return true;
  }
  bool keep = accept.value_or(false);
  if (!accept) {
    QDialog preview(this);
    preview.setObjectName(QStringLiteral("가져오기미리보기"));
    preview.setWindowTitle(QStringLiteral("가져올 값"));
    // Dark ink on the window's paper, whatever the program's dark theme gives a plain dialog.
    preview.setStyleSheet(QStringLiteral("QDialog { background: %1; } QLabel { color: %2; }")
                              .arg(ui::theme::color::parchment.name(), ui::theme::color::ink.name()));
    auto* v = new QVBoxLayout(&preview);
    auto* header =
        new QLabel(QStringLiteral("바뀌는 칸 %1개 (저장을 눌러야 파일에 씁니다)").arg(result.changes.size()), &preview);
    header->setObjectName(QStringLiteral("바뀔칸안내"));
    v->addWidget(header);
    auto* list = new QListWidget(&preview);
    list->setObjectName(QStringLiteral("바뀔칸"));
    // In the order of the file's rows, as the user reads the file.
    auto changes = result.changes;
    std::stable_sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
      return std::tie(a.fileRow, a.column) < std::tie(b.fileRow, b.column);
    });
    for (const auto& c : changes)
      list->addItem(QStringLiteral("행 %1 · %2 %3 · %4: %5 → %6")
                        .arg(c.fileRow)
                        .arg(q(table_->recordWord()))
                        .arg(table_->rowKey(c.row))
                        .arg(q(table_->columns()[c.column].label), q(c.before), q(c.after)));
    v->addWidget(list);
    if (!result.faults.empty()) {
      auto* refusedHeader = new QLabel(QStringLiteral("가져오지 않는 칸 (이 행들은 그대로 둡니다)"), &preview);
      refusedHeader->setObjectName(QStringLiteral("거부된칸안내"));
      v->addWidget(refusedHeader);
      auto* refused = new QListWidget(&preview);
      refused->setObjectName(QStringLiteral("거부된칸"));
      for (const auto& line : faultLines(result)) refused->addItem(q(line));
      v->addWidget(refused);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &preview);
    connect(box, &QDialogButtonBox::accepted, &preview, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &preview, &QDialog::reject);
    v->addWidget(box);
    preview.resize(520, 420);
    keep = preview.exec() == QDialog::Accepted;
  }
  if (!keep) table_->revert();
  model_->refresh();
  if (keep) noteEdit();
  updateStatus();
  return keep;
}

bool RosterWindow::setSelected() {
  if (!table_) return false;
  std::vector<int> rows;
  for (const auto& index : view_->selectionModel()->selectedRows()) rows.push_back(filter_->mapToSource(index).row());
  if (rows.empty()) {
    showMessage(QStringLiteral("줄을 먼저 고르십시오"));
    return false;
  }
  const int column = batchColumn_->currentData().toInt();
  // The words a chooser shows stand for their stored value ("없음": no force).
  std::string text = s(batchText_->text().trimmed());
  for (const auto& c : table_->choices(column))
    if (c.word == text) text = c.stored;
  if (auto pair = editAffiliation(rows, column, text)) return *pair;
  auto faults = table_->setColumn(rows, column, text);
  if (!faults.empty()) {
    showMessage(QStringLiteral("%1 %2: %3")
                    .arg(q(table_->recordWord()))
                    .arg(table_->rowKey(faults.front().row))
                    .arg(q(faults.front().message)));
    return false;
  }
  model_->cellsChanged();
  noteEdit();
  return true;
}

// Saves the unsaved cells through the helper, which reaches the table by writeTable. With nothing
// to save it counts as done and returns true.
bool RosterWindow::saveChanges() {
  if (!table_ || !table_->hasChanges()) return true;
  // The rows as the files hold them now, so a changed cell under an edit is known.
  refreshFromFiles();
  conflictAsked_ = false;
  const bool saved = helper_->save([this] { return writeTable(); });
  // Repaints whether or not the save went through, since the refresh before it may have brought
  // new conflict marks.
  model_->cellsChanged();
  updateStatus();
  return saved;
}

}  // namespace ternolk::tables
