#include "tables/ui/roster_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "tables/csv.h"
#include "ui/editor_window.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/theme.h"

namespace ternolk::tables {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

namespace {
QString kindWord(Kind kind) {
  switch (kind) {
    case Kind::Generals: return QStringLiteral("장수");
    case Kind::Cities: return QStringLiteral("도시");
    case Kind::Items: return QStringLiteral("아이템");
    case Kind::NewGenerals: return QStringLiteral("신장수");
  }
  return {};
}
// The editor a row of `kind` opens in; empty: none (items are edited from their owners).
const char* editorOf(Kind kind) {
  switch (kind) {
    case Kind::Generals: return "장수대화상자";
    case Kind::Cities: return "도시대화상자";
    case Kind::NewGenerals: return "신장수대화상자";
    case Kind::Items: return "";
  }
  return "";
}
constexpr QSize kWindowSize(1000, 640);
}  // namespace

RosterWindow::RosterWindow(ui::AppContext& context, Kind kind, QWidget* parent)
    : EditorDialog(context, {"일람", kindWord(kind) + QStringLiteral(" 일람"), kWindowSize}, parent), kind_(kind) {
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
      if (long long f = 0; !cell.empty() && std::from_chars(cell.data(), cell.data() + cell.size(), f).ec == std::errc())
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
  layout->addLayout(top);

  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("일람표"));
  filterRow_ = new ui::ColumnFilterRow(view_, this);
  filterRow_->setObjectName(QStringLiteral("열거름"));
  filterRow_->setColumns(
      table_->columnCount(),
      [this](int c) { return QStringLiteral("거름_") + q(table_->columns()[c].label); },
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
    const QString path = ui::chooseFileToSave(this, QStringLiteral("CSV 내보내기"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) exportTo(path);
  });
  button(QStringLiteral("CSV가져오기"), QStringLiteral("CSV 가져오기"), [this] {
    const QString path = ui::chooseFileToOpen(this, QStringLiteral("CSV 가져오기"), QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) importFrom(path);
  });
  saveButton_ = button(QStringLiteral("저장"), QStringLiteral("저장"), [this] { saveChanges(); });
  button(QStringLiteral("닫음"), QStringLiteral("닫음"), [this] { reject(); });
  layout->addLayout(buttons);
  updateStatus();
}

void RosterWindow::showEvent(QShowEvent* e) {
  EditorDialog::showEvent(e);
  if (!saveButton_) return;
  // The save note stands just above 저장, right-aligned as in the editors.
  const QRect b = saveButton_->geometry();
  helper_->setSavedNotePlace(QRect(b.right() - 260, b.top() - 26, 260, 22));
  filterRow_->place();
}

void RosterWindow::fitColumns() {
  // Wide enough for the caption with its sort mark and for the widest cell,
  // measured on the core's texts (faster than the view's own measuring).
  constexpr int kMaxWidth = 220, kPadding = 14, kSortMark = 16;
  const QFontMetrics cells(view_->font()), captions(view_->horizontalHeader()->font());
  for (int c = 0; c < table_->columnCount(); ++c) {
    int width = captions.horizontalAdvance(q(table_->columns()[c].label)) + kPadding + kSortMark;
    std::size_t longest = 0;
    for (int r = 0; r < table_->rowCount() && width < kMaxWidth; ++r) {
      const std::string cell = table_->displayText(r, c);
      // Numbers: the longest is the widest; texts are measured.
      if (table_->columns()[c].number) {
        if (cell.size() <= longest) continue;
        longest = cell.size();
      }
      width = std::max(width, cells.horizontalAdvance(q(cell)) + kPadding);
    }
    view_->horizontalHeader()->resizeSection(c, std::min(width, kMaxWidth));
  }
}

bool RosterWindow::mayClose() {
  changes_.sync();
  return EditorDialog::mayClose();
}

Result<std::unique_ptr<RecordTable>> RosterWindow::openTable() const {
  const auto folder = ctx_.folder();
  const auto slot = ctx_.openSlot();
  const Error noSlot{ErrorKind::Other, "세이브를 먼저 여십시오"};
  switch (kind_) {
    case Kind::Generals: return slot ? openGenerals(folder, *slot) : Result<std::unique_ptr<RecordTable>>(noSlot);
    case Kind::Cities: return slot ? openCities(folder, *slot) : Result<std::unique_ptr<RecordTable>>(noSlot);
    case Kind::Items: return openItems(folder, slot);
    case Kind::NewGenerals: return openNewGenerals(folder);
  }
  return noSlot;
}

bool RosterWindow::reload() {
  if (!table_) return false;
  auto opened = openTable();
  if (!opened) {
    showMessage(q(opened.error().message));
    return false;
  }
  std::unique_ptr<RecordTable> old = std::move(table_);
  table_ = std::move(*opened);
  changes_.setTable(table_.get());
  filter_->setTable(*table_);
  model_->setTable(*table_);
  updateStatus();
  return true;
}

void RosterWindow::openRow(const QModelIndex& index) {
  const std::string editor = editorOf(kind_);
  if (editor.empty() || !index.isValid()) return;
  const std::int64_t key = table_->rowKey(filter_->mapToSource(index).row());
  // The editor reads the file: unsaved cells are saved or dropped first.
  changes_.sync();
  if (!helper_->confirmLeave()) return;
  ui::AppContext::EditorRequest request{editor};
  request.record = static_cast<int>(key);
  if (kind_ == Kind::Generals) request.general = static_cast<int>(key);
  ctx_.openEditorWindow(request, this);
  // The editor may have saved.
  reload();
}

RosterWindow::~RosterWindow() {
  // The view and models read the table until they go, so they go first.
  delete view_;
  delete filter_;
  delete model_;
}

void RosterWindow::showMessage(const QString& text) { ui::showMessage(this, windowTitle(), text); }

void RosterWindow::updateStatus() {
  if (!table_) return;
  changes_.sync();
  const auto changes = table_->changes().size();
  status_->setText(QStringLiteral("%1 / %2줄").arg(filter_->rowCount()).arg(table_->rowCount()) +
                   (changes ? QStringLiteral(" · 저장하지 않은 칸 %1개").arg(changes) : QString()));
}

bool RosterWindow::exportTo(const QString& path) {
  if (!table_) return false;
  std::vector<int> rows;
  for (int r = 0; r < filter_->rowCount(); ++r) rows.push_back(filter_->mapToSource(filter_->index(r, 0)).row());
  std::vector<int> columns;
  for (int c = 0; c < table_->columnCount(); ++c)
    if (!view_->isColumnHidden(c)) columns.push_back(c);
  if (rows.empty()) {
    showMessage(QStringLiteral("보이는 줄이 없습니다"));
    return false;
  }
  const std::string csv = exportCsv(*table_, rows, columns);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())) {
    showMessage(QStringLiteral("CSV 파일을 쓸 수 없습니다: ") + path);
    return false;
  }
  return true;
}

bool RosterWindow::importFrom(const QString& path, std::optional<bool> accept) {
  if (!table_) return false;
  if (table_->hasChanges()) {
    showMessage(QStringLiteral("저장하지 않은 칸이 있습니다. 먼저 저장한 뒤 가져오십시오"));
    return false;
  }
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
  const ImportResult result = importCsv(*table_, bytes, limits);
  model_->refresh();
  if (!result.faults.empty()) {
    QStringList lines;
    for (const auto& fault : result.faults) lines << q(fault);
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
    auto* v = new QVBoxLayout(&preview);
    v->addWidget(new QLabel(QStringLiteral("바뀌는 칸 %1개 (저장을 눌러야 파일에 씁니다)").arg(result.changes.size()), &preview));
    auto* list = new QListWidget(&preview);
    list->setObjectName(QStringLiteral("바뀔칸"));
    for (const auto& c : result.changes)
      list->addItem(QStringLiteral("행 %1 · %2 %3 · %4: %5 → %6")
                        .arg(c.fileRow)
                        .arg(q(table_->recordWord()))
                        .arg(table_->rowKey(c.row))
                        .arg(q(table_->columns()[c.column].label), q(c.before), q(c.after)));
    v->addWidget(list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &preview);
    connect(box, &QDialogButtonBox::accepted, &preview, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &preview, &QDialog::reject);
    v->addWidget(box);
    preview.resize(520, 420);
    keep = preview.exec() == QDialog::Accepted;
  }
  if (!keep) table_->revert();
  model_->refresh();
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
  auto faults = table_->setColumn(rows, column, s(batchText_->text()));
  if (!faults.empty()) {
    showMessage(QStringLiteral("%1 %2: %3").arg(q(table_->recordWord())).arg(table_->rowKey(faults.front().row)).arg(q(faults.front().message)));
    return false;
  }
  model_->refresh();
  updateStatus();
  return true;
}

bool RosterWindow::saveChanges() {
  if (!table_ || !table_->hasChanges()) return true;
  const bool saved = helper_->save([this] { return table_->save(); });
  model_->refresh();
  updateStatus();
  return saved;
}

}  // namespace ternolk::tables
