#include "ui/question_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/theme.h"
#include "ui/window_help.h"

namespace ternolk::ui {
namespace {

// A red seal with the character for "question" beside the text.
void drawSeal(QPainter& p, const QRectF& r) {
  // The saved state keeps the seal's pen, brush and font from leaking into the ornament painted
  // next with the same painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(theme::color::shadow);
  p.drawRoundedRect(r.translated(1, 1.5), 5, 5);
  p.setBrush(theme::color::seal);
  p.drawRoundedRect(r, 5, 5);
  p.setPen(QPen(theme::color::sealInk, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), 3, 3);
  // The character scales with the seal: a height of 48 gives 26.88, cut to 26.
  p.setFont(theme::titleFont(static_cast<int>(r.height() * 0.56)));
  p.setPen(theme::color::sealInk);
  p.drawText(r.adjusted(0, 0, 0, -1), Qt::AlignCenter, QString::fromUtf8("問"));
  p.restore();
}

}  // namespace

QuestionDialog::QuestionDialog(const QString& objectName, const QString& title, const QStringList& lines,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(objectName);
  addHelpKey(this);
  setWindowTitle(title);
  setModal(true);
  setFixedSize(340, 156);
  theme::installBackground(this, {}, [this](QPainter& p) {
    drawSeal(p, QRectF(26, 30, 48, 48));
    theme::drawOrnament(p, QPointF(width() / 2.0, 104), width() - 70);
  });
  theme::applyStyle(this);

  const int lineH = 22;
  const int top = 54 - (static_cast<int>(lines.size()) * lineH) / 2;
  for (int i = 0; i < lines.size(); ++i) {
    auto* label = new QLabel(lines[i], this);
    label->setObjectName("Label1");
    label->setProperty("index", i);
    label->setFont(theme::font(15, i == lines.size() - 1));
    label->setStyleSheet(theme::labelStyle(theme::color::ink));
    label->setGeometry(92, top + i * lineH, 232, lineH);
  }

  // The letters Korean programs give their questions: Y, N, and Esc for 취소.
  ok_ = new QPushButton(theme::buttonIcon(theme::Icon::Ok), QStringLiteral("예(&Y)"), this);
  ok_->setObjectName("OKButton");
  // Wide enough for the caption with its letter, the icon and the focus ring.
  ok_->setGeometry(114, 116, 102, 28);
  ok_->setDefault(true);
  cancel_ = new QPushButton(theme::buttonIcon(theme::Icon::Close), QStringLiteral("아니오(&N)"), this);
  cancel_->setObjectName("CancelButton");
  cancel_->setGeometry(222, 116, 108, 28);
  for (auto* b : {ok_, cancel_}) {
    b->setFont(theme::font(13, true));
    b->setCursor(Qt::PointingHandCursor);
  }
  connect(ok_, &QPushButton::clicked, this, [this] {
    setAnswer(1);
    hide();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    setAnswer(0);
    hide();
  });
}

// Y and N answer without Alt, as in the system's own questions; Escape
// closes the window (the caller reads its answer as for the close box).
void QuestionDialog::keyPressEvent(QKeyEvent* e) {
  if (!(e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) && !e->isAutoRepeat()) {
    if (e->key() == Qt::Key_Y) return ok_->click();
    if (e->key() == Qt::Key_N) return cancel_->click();
  }
  QDialog::keyPressEvent(e);
}

ExitQuestion::ExitQuestion(QWidget* parent)
    : QuestionDialog(QStringLiteral("종료대화상자"), QStringLiteral("종료하시겠습니까?"),
                     {QStringLiteral("종료하시겠습니까?")}, parent) {}

SaveQuestion::SaveQuestion(QWidget* parent)
    : QuestionDialog(QStringLiteral("저장대화상자"), QStringLiteral("대화 상자 캡션"),
                     {QStringLiteral("데이터가 변경되었습니다."), QStringLiteral("저장하시겠습니까?")}, parent) {
  stay_ = new QPushButton(QStringLiteral("취소(Esc)"), this);
  stay_->setObjectName("취소_버튼");
  stay_->setFont(theme::font(13, true));
  stay_->setCursor(Qt::PointingHandCursor);
  stay_->setToolTip(QStringLiteral("저장하지 않고 지금 화면에 머뭅니다"));
  setFixedSize(404, 156);
  okButton()->setGeometry(40, 116, 102, 28);
  cancelButton()->setGeometry(148, 116, 114, 28);
  stay_->setGeometry(268, 116, 112, 28);
  connect(stay_, &QPushButton::clicked, this, &QWidget::hide);
}

}  // namespace ternolk::ui
