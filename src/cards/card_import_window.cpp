#include "cards/card_import_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "cards/card_picture.h"
#include "gamefiles/korean_particles.h"
#include "newgenerals/newgeneral_kind.h"
#include "ui/editor_dialog.h"
#include "ui/editor_window_helper.h"
#include "ui/message_box.h"
#include "ui/theme.h"
#include "ui/window_help.h"

namespace ternolk::cards {

namespace theme = ternolk::ui::theme;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// `face` is answered before the table of kinds is asked, and a key without a row there falls back
// to its own text, so a line of the comparison still has a caption.
QString label(std::string_view key) {
  if (key == "face") return QStringLiteral("얼굴");
  if (const auto* row = newgenerals::newGeneralKind().row(key))
    return QString::fromUtf8(row->label.data(), static_cast<qsizetype>(row->label.size()));
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

CardImportWindow::CardImportWindow(ui::AppContext& ctx, int position, Card card, QWidget* parent)
    : QDialog(parent), ctx_(ctx), position_(position), card_(std::move(card)) {
  setObjectName(QStringLiteral("카드가져오기대화상자"));
  ui::addHelpKey(this);
  setWindowTitle(QStringLiteral("카드 가져오기"));
  setFixedSize(1000, 560);
  theme::installBackground(this, QStringLiteral("카드 가져오기"));
  theme::applyStyle(this);
  const auto folder = ctx_.folder();

  카드그림 = new QLabel(this);
  카드그림->setObjectName(QStringLiteral("카드그림"));
  카드그림->setGeometry(20, 50, 640, 380);
  if (auto palette = readFacePalette(folder)) 카드그림->setPixmap(QPixmap::fromImage(drawCard(card_, *palette)));

  값비교 = new QTreeWidget(this);
  값비교->setObjectName(QStringLiteral("값비교"));
  값비교->setGeometry(676, 50, 304, 380);
  값비교->setRootIsDecorated(false);
  값비교->setHeaderLabels({QStringLiteral("항목"), QStringLiteral("지금"), QStringLiteral("카드")});
  // Long values (tactics, skills) are cut with "…"; their tooltip holds them whole.
  값비교->header()->setStretchLastSection(false);
  값비교->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  값비교->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  값비교->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  값비교->setTextElideMode(Qt::ElideRight);

  auto* faceCaption = new QLabel(QStringLiteral("그림을 쓸 얼굴 번호"), this);
  faceCaption->setGeometry(20, 446, 140, 28);
  faceCaption->setFont(theme::font(13, true));
  얼굴번호_콤보 = new QComboBox(this);
  얼굴번호_콤보->setObjectName(QStringLiteral("얼굴번호_콤보"));
  얼굴번호_콤보->setGeometry(164, 446, 240, 28);
  얼굴번호_콤보->setEditable(true);
  얼굴번호_콤보->setToolTip(QStringLiteral("0~745 가운데 아무 번호나 적을 수도 있습니다"));
  if (auto entry = listEntry(folder, position_)) {
    if (auto values = readValues(folder, *entry))
      얼굴번호_콤보->addItem(QStringLiteral("%1 · 지금 얼굴").arg(values->face), values->face);
  }
  if (auto unused = firstUnusedFace(folder); unused && *unused && 얼굴번호_콤보->findData(**unused) < 0)
    얼굴번호_콤보->addItem(QStringLiteral("%1 · 아무도 쓰지 않는 얼굴").arg(**unused), **unused);

  얼굴경고_라벨 = new QLabel(this);
  얼굴경고_라벨->setObjectName(QStringLiteral("얼굴경고_라벨"));
  얼굴경고_라벨->setGeometry(420, 440, 560, 48);
  얼굴경고_라벨->setWordWrap(true);
  얼굴경고_라벨->setStyleSheet(theme::labelStyle(theme::color::seal));

  auto* note = new QLabel(
      QStringLiteral(
          "가져오기를 누르기 전에는 아무것도 쓰지 않습니다. 값과 두 얼굴 그림은 한 번의 되돌리기로 함께 돌아갑니다."),
      this);
  note->setGeometry(20, 500, 700, 36);
  note->setWordWrap(true);
  note->setFont(theme::font(12));
  가져오기 = ui::pushButton(this, QStringLiteral("가져오기"), "가져오기", {770, 500, 100, 36});
  취소 = ui::pushButton(this, QStringLiteral("취소"), "취소", {880, 500, 100, 36});
  connect(가져오기, &QPushButton::clicked, this, [this] { importClicked(); });
  connect(취소, &QPushButton::clicked, this, &QDialog::reject);
  connect(얼굴번호_콤보, &QComboBox::currentIndexChanged, this, [this] { faceChosen(); });
  connect(얼굴번호_콤보->lineEdit(), &QLineEdit::editingFinished, this, [this] { faceChosen(); });
  faceChosen();
}

void CardImportWindow::faceChosen() {
  // The typed number, or the number an offered entry starts with.
  const QString text = 얼굴번호_콤보->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
  bool ok = false;
  const int face = text.toInt(&ok);
  값비교->clear();
  plan_.reset();
  가져오기->setEnabled(false);
  if (!ok) {
    얼굴경고_라벨->setText(QStringLiteral("얼굴 번호는 0~745의 수입니다"));
    return;
  }
  const auto folder = ctx_.folder();
  auto plan = planImport(folder, position_, card_, face);
  if (!plan) {
    얼굴경고_라벨->setText(q(plan.error().message));
    return;
  }
  plan_ = std::move(*plan);
  auto keys = generalKeys(plan_->entry.table == newgenerals::Table::System && card_.withExperience);
  keys.push_back("face");
  for (auto key : keys) {
    const bool changes =
        std::find(plan_->changedKeys.begin(), plan_->changedKeys.end(), key) != plan_->changedKeys.end();
    auto* item =
        new QTreeWidgetItem(값비교, {label(key), q(keyText(plan_->before, key)), q(keyText(plan_->after, key))});
    for (int c = 1; c < 3; ++c) item->setToolTip(c, item->text(c));
    if (changes) {
      QFont f = item->font(2);
      f.setBold(true);
      item->setFont(2, f);
      item->setForeground(2, theme::color::seal);
    }
  }
  auto* pictures = new QTreeWidgetItem(
      값비교,
      {QStringLiteral("얼굴 그림"), QStringLiteral("얼굴 %1").arg(face),
       plan_->largeChanges() || plan_->smallChanges() ? QStringLiteral("카드의 그림") : QStringLiteral("같음")});
  (void)pictures;

  QString warning = q(sharedFaceWarning(folder, face, position_));
  if (plan_->changesNothing()) warning = QStringLiteral("카드의 값과 그림이 이미 이 장수와 같습니다.");
  얼굴경고_라벨->setText(warning);
  가져오기->setEnabled(!plan_->changesNothing());
}

void CardImportWindow::importClicked() {
  if (!plan_) return;
  const QString title = QStringLiteral("카드 가져오기");
  Status s = writeImport(ctx_.folder(), *plan_);
  // A field the card changes that another program changed since the window read it: asked as the editors ask.
  if (!s && s.error().kind == ErrorKind::Changed) {
    if (!ui::askOverwrite(this, title, s.error())) return;
    gamefiles::OverwriteChanged overwrite(ctx_.writeSession.get());
    s = writeImport(ctx_.folder(), *plan_);
  }
  if (!s) {
    ui::showMessage(this, title, q(s.error().message));
    return;
  }
  accept();
}

}  // namespace ternolk::cards
