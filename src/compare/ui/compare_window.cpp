#include "compare/ui/compare_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/window_help.h"

namespace ternolk::compare {

namespace theme = ternolk::ui::theme;
using gamefiles::Slot;

namespace {

// A record's row carries the three roles, a kind's row just kKindRole. A missing role reads as
// false through toBool(), which is how the filter and openRecord tell the two rows apart.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;
constexpr int kRecordRole = Qt::UserRole + 3;  // true on a record's row

QString q(const std::string& s) { return QString::fromStdString(s); }

// A kind by its place in the registry, as the items carry it.
const tables::KindModule* kindAt(int k) {
  const auto kinds = tables::kindModules();
  return k >= 0 && k < static_cast<int>(kinds.size()) ? kinds[k] : nullptr;
}
int indexOf(const tables::KindModule* kind) {
  const auto kinds = tables::kindModules();
  return static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

}  // namespace

// Records of the chosen kind whose words hold the typed text; a kind's row
// shows while one of its records does.
class DiffFilter : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // A negative kind lets every kind through. The text is trimmed, so typing only blanks filters
  // nothing.
  void set(int kind, const QString& text) {
    kind_ = kind;
    text_ = text.trimmed();
    invalidateFilter();
  }

protected:
  // Kind rows are refused here and come back through recursive filtering, which shows a parent
  // when a child is accepted. Without that setting on the proxy the tree would be empty.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const QModelIndex i = sourceModel()->index(row, 0, parent);
    if (!i.data(kRecordRole).toBool()) return false;  // shown through its records
    if (kind_ >= 0 && i.data(kKindRole).toInt() != kind_) return false;
    return text_.isEmpty() || i.data(Qt::DisplayRole).toString().contains(text_, Qt::CaseInsensitive);
  }

private:
  int kind_ = -1;
  QString text_;
};

CompareWindow::CompareWindow(ui::AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("세이브비교대화상자"));
  ui::addHelpKey(this);
  setWindowTitle(QStringLiteral("세이브 비교"));
  setFixedSize(900, 640);
  theme::installBackground(this, QStringLiteral("세이브 비교"));
  theme::applyStyle(this);

  auto caption = [this](const QString& text, QRect r) {
    auto* l = new QLabel(text, this);
    l->setGeometry(r);
    l->setFont(theme::font(13, true));
    return l;
  };
  caption(QStringLiteral("이쪽"), {24, 48, 40, 26});
  이쪽_콤보 = new QComboBox(this);
  이쪽_콤보->setObjectName(QStringLiteral("이쪽_콤보"));
  이쪽_콤보->setGeometry(64, 48, 150, 26);
  caption(QStringLiteral("비교할 쪽"), {230, 48, 70, 26});
  저쪽_콤보 = new QComboBox(this);
  저쪽_콤보->setObjectName(QStringLiteral("저쪽_콤보"));
  저쪽_콤보->setGeometry(300, 48, 150, 26);
  const auto folder = ctx_.folder();
  for (int k = 1; k <= gamefiles::kSlotCount; ++k) {
    const auto slot = Slot::fromNumber(k);
    if (!folder.slotExists(*slot)) continue;
    이쪽_콤보->addItem(QStringLiteral("%1번 세이브").arg(k), slot->digit());
    저쪽_콤보->addItem(QStringLiteral("%1번 세이브").arg(k), slot->digit());
  }
  비교_라벨 = new QLabel(this);
  비교_라벨->setObjectName(QStringLiteral("비교_라벨"));
  비교_라벨->setGeometry(24, 48, 430, 26);
  비교_라벨->setFont(theme::font(13, true));
  비교_라벨->hide();

  caption(QStringLiteral("종류"), {470, 48, 40, 26});
  종류_콤보 = new QComboBox(this);
  종류_콤보->setObjectName(QStringLiteral("종류_콤보"));
  종류_콤보->setGeometry(510, 48, 110, 26);
  종류_콤보->addItem(QStringLiteral("모두"), -1);
  for (const auto* k : tables::kindModules()) 종류_콤보->addItem(q(std::string(k->word())), indexOf(k));
  찾기_칸 = new QLineEdit(this);
  찾기_칸->setObjectName(QStringLiteral("찾기_칸"));
  찾기_칸->setGeometry(632, 48, 244, 26);
  찾기_칸->setPlaceholderText(QStringLiteral("이름이나 항목으로 찾기 (예: 무력, 조운)"));
  찾기_칸->setClearButtonEnabled(true);

  model_ = new QStandardItemModel(this);
  filter_ = new DiffFilter(this);
  filter_->setSourceModel(model_);
  filter_->setRecursiveFilteringEnabled(true);
  차이_목록 = new QTreeView(this);
  차이_목록->setObjectName(QStringLiteral("차이_목록"));
  차이_목록->setGeometry(24, 84, 852, 500);
  차이_목록->setModel(filter_);
  차이_목록->setHeaderHidden(true);
  차이_목록->setUniformRowHeights(true);  // thousands of rows scroll without measuring each
  차이_목록->setEditTriggers(QAbstractItemView::NoEditTriggers);
  차이_목록->setTextElideMode(Qt::ElideRight);
  차이_목록->setToolTip(QStringLiteral("두 번 누르면 이쪽의 그 레코드를 편집기에서 엽니다"));

  상태_라벨 = new QLabel(this);
  상태_라벨->setObjectName(QStringLiteral("상태_라벨"));
  상태_라벨->setGeometry(24, 592, 852, 30);
  상태_라벨->setFont(theme::font(12));

  connect(이쪽_콤보, &QComboBox::activated, this, [this] { slotsChosen(); });
  connect(저쪽_콤보, &QComboBox::activated, this, [this] { slotsChosen(); });
  connect(종류_콤보, &QComboBox::currentIndexChanged, this, [this] { fill(); });
  connect(찾기_칸, &QLineEdit::textChanged, this, [this] { fill(); });
  connect(차이_목록, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { openRecord(i); });
  connect(차이_목록, &QTreeView::activated, this, [this](const QModelIndex& i) { openRecord(i); });
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::compareSlots(Slot here, Slot there) {
  mode_ = Mode::Slots;
  here_ = here;
  there_ = there;
  이쪽_콤보->setCurrentIndex(이쪽_콤보->findData(here.digit()));
  저쪽_콤보->setCurrentIndex(저쪽_콤보->findData(there.digit()));
  run();
}

void CompareWindow::compareOriginal(const std::string& file) {
  mode_ = Mode::Original;
  file_ = file;
  // Both sides get the same slot here, because in this mode they differ by folder: run() swaps the
  // other side's folder for the one with the originals.
  here_ = there_ = ctx_.openSlot();
  // A save file compares that save; other files with the open save, if any.
  for (int d = 0; d < gamefiles::kSlotCount; ++d)
    if (sameFileName(file, Slot::fromDigit(d)->fileName())) here_ = there_ = Slot::fromDigit(d);
  이쪽_콤보->hide();
  저쪽_콤보->hide();
  for (auto* l : findChildren<QLabel*>())
    if (l->text() == QStringLiteral("이쪽") || l->text() == QStringLiteral("비교할 쪽")) l->hide();
  비교_라벨->setText(QStringLiteral("%1 ↔ 변경 기록이 남긴 원본").arg(q(file)));
  비교_라벨->show();
  run();
}

void CompareWindow::slotsChosen() {
  const auto h = Slot::fromDigit(이쪽_콤보->currentData().toInt());
  const auto t = Slot::fromDigit(저쪽_콤보->currentData().toInt());
  if (h && t) compareSlots(*h, *t);
}

void CompareWindow::run() {
  diffs_.clear();
  const auto folder = ctx_.folder();
  Source here{folder, here_};
  Source there{folder, there_};
  std::unique_ptr<OriginalFolder> originals;
  const auto all = tables::kindModules();
  std::vector<const tables::KindModule*> kinds(all.begin(), all.end());
  if (mode_ == Mode::Original) {
    kinds.clear();
    for (const auto* k : all)
      for (const auto& f : k->files(here_))
        if (sameFileName(f, file_)) kinds.push_back(k);
    auto made =
        OriginalFolder::make(folder, {file_}, [&folder](const std::string& f) { return keptOriginal(folder, f); });
    if (!made) {
      상태_라벨->setText(q(made.error().message));
      fill();
      return;
    }
    originals = std::move(*made);
    there.folder = originals->folder();
  }
  QStringList problems;
  for (const auto* k : kinds) {
    auto d = compareKind(*k, here, there);
    if (!d) {
      problems << q(d.error().message);
      continue;
    }
    diffs_.insert(diffs_.end(), std::make_move_iterator(d->begin()), std::make_move_iterator(d->end()));
  }
  fill();
  if (!problems.isEmpty()) 상태_라벨->setText(problems.join(QStringLiteral(" / ")));
  else if (kinds.empty())
    상태_라벨->setText(QStringLiteral("이 파일에는 비교할 레코드가 없습니다 (그림과 팔레트는 비교하지 않습니다)."));
}

void CompareWindow::fill() {
  model_->clear();
  const std::size_t kindCount = tables::kindModules().size();
  std::vector<QStandardItem*> kindItems(kindCount, nullptr);
  for (const auto& d : diffs_) {
    const int k = indexOf(d.kind);
    if (!kindItems[k]) {
      kindItems[k] = new QStandardItem(q(std::string(d.kind->word())));
      kindItems[k]->setData(k, kKindRole);
      QFont f = kindItems[k]->font();
      f.setBold(true);
      kindItems[k]->setFont(f);
    }
    auto* item = new QStandardItem(q(d.words()));
    item->setData(k, kKindRole);
    item->setData(static_cast<qlonglong>(d.key), kKeyRole);
    item->setData(true, kRecordRole);
    item->setToolTip(q(d.words()));
    kindItems[k]->appendRow(item);
  }
  for (auto* kindItem : kindItems)
    if (kindItem) model_->appendRow(kindItem);
  filter_->set(종류_콤보->currentData().toInt(), 찾기_칸->text());
  // A kind's header counts the records the filters show, of all it has.
  for (auto* kindItem : kindItems) {
    if (!kindItem) continue;
    const QString word = q(std::string(kindAt(kindItem->data(kKindRole).toInt())->word()));
    const int all = kindItem->rowCount();
    const int shown = filter_->rowCount(filter_->mapFromSource(kindItem->index()));
    kindItem->setText(shown == all ? QStringLiteral("%1 · %2개 다름").arg(word).arg(all)
                                   : QStringLiteral("%1 · %2 / %3개 다름").arg(word).arg(shown).arg(all));
  }
  차이_목록->expandAll();
  상태_라벨->setText(
      diffs_.empty() ? QStringLiteral("다른 레코드가 없습니다.")
                     : QStringLiteral("다른 레코드 %1개 가운데 %2개를 보입니다. 두 번 누르면 이쪽의 레코드를 엽니다.")
                           .arg(diffs_.size())
                           .arg(shownCount()));
}

int CompareWindow::shownCount() const {
  int n = 0;
  for (int r = 0; r < filter_->rowCount(); ++r) n += filter_->rowCount(filter_->index(r, 0));
  return n;
}

void CompareWindow::openRecord(const QModelIndex& index) {
  if (!index.isValid() || !index.data(kRecordRole).toBool()) return;
  const auto* kind = kindAt(index.data(kKindRole).toInt());
  if (!kind || kind->editor == ui::Editor::None) return;
  const auto key = index.data(kKeyRole).toLongLong();
  if (kind->needsSlot() && here_ && ctx_.openSlot() != here_) {
    ui::showMessage(
        this, QStringLiteral("세이브 비교"),
        QStringLiteral("이쪽 세이브(%1번)를 먼저 열면 그 레코드를 편집할 수 있습니다.").arg(here_->number()));
    return;
  }
  ui::AppContext::EditorRequest request{.editor = kind->editor};
  request.record = static_cast<int>(key);
  if (kind->editor == ui::Editor::General) request.general = static_cast<int>(key);
  ctx_.openEditorWindow(request, this);
  run();  // the editor may have saved
}

void showSlotCompare(ui::AppContext& ctx, QWidget* parent) {
  CompareWindow window(ctx, parent);
  const auto folder = ctx.folder();
  std::vector<Slot> saves;
  for (int d = 0; d < gamefiles::kSlotCount; ++d)
    if (folder.slotExists(*Slot::fromDigit(d))) saves.push_back(*Slot::fromDigit(d));
  if (saves.empty()) {
    ui::showMessage(parent, QStringLiteral("세이브 비교"), QStringLiteral("비교할 세이브가 없습니다."));
    return;
  }
  const Slot here = ctx.openSlot().value_or(saves.front());
  // The other side is the first save that is not this side: with saves 1 and 3 and save 3 open, it
  // is save 1. With a single save both sides are that save, and nothing differs.
  Slot there = saves.front();
  for (Slot s : saves)
    if (s != here) {
      there = s;
      break;
    }
  window.compareSlots(here, there);
  window.exec();
}

void showOriginalCompare(ui::AppContext& ctx, const std::string& file, QWidget* parent) {
  CompareWindow window(ctx, parent);
  window.compareOriginal(file);
  window.exec();
}

}  // namespace ternolk::compare
