#include "app/open_save_window.h"

#include "compare/ui/compare_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "ui/theme.h"
#include "ui/window_drag.h"
#include "ui/window_help.h"

namespace ternolk::app {
namespace theme = ui::theme;
namespace {

// Columns are 189 or 190 pixels apart, which leaves a gap of 7 or 8 beside a panel 182 wide. The
// last one ends at 402 + 182 = 584, inside the window's 607, so a wider panel needs new columns
// too.
constexpr QSize kPanel(182, 108);
constexpr int kColumns[3] = {23, 212, 402};
constexpr int kRows[3] = {52, 167, 280};

// Chips behind the level and game-type texts, and the fixed words of a panel.
void drawPanelStatics(QPixmap& pm, bool pressed) {
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The shift applies only to what is painted after it, so it has to come before the lines, words
  // and chips.
  if (pressed) p.translate(0.8, 1.2);
  p.setPen(QPen(QColor(0xb5, 0x98, 0x64, 160), 1));
  p.drawLine(QPointF(42, 31.5), QPointF(174, 31.5));
  p.drawLine(QPointF(42, 79.5), QPointF(174, 79.5));
  // The fixed words stand one pixel right of the value labels from buildPanel(): the year label
  // covers 42 to 73 and its word starts at 74, the month ends at 111 and its word starts at 112.
  // Move both together.
  theme::drawText(p, QRect(74, 37, 16, 20), QStringLiteral("년"), 13, false, Qt::AlignLeft | Qt::AlignVCenter,
                  theme::color::inkSoft);
  theme::drawText(p, QRect(112, 37, 16, 20), QStringLiteral("월"), 13, false, Qt::AlignLeft | Qt::AlignVCenter,
                  theme::color::inkSoft);
  theme::drawText(p, QRect(42, 58, 30, 18), QStringLiteral("시작"), 11, false, Qt::AlignLeft | Qt::AlignVCenter,
                  theme::color::inkSoft);
  theme::drawText(p, QRect(98, 58, 16, 18), QStringLiteral("년"), 11, false, Qt::AlignLeft | Qt::AlignVCenter,
                  theme::color::inkSoft);
  // These two rectangles equal the label geometry of 급수 and 게임타입 in buildPanel(), so the centred
  // texts land inside the chips. The radius 8.5 is half the height of 17 and gives fully round
  // ends.
  for (int y : {38, 59}) {
    QRectF chip(130, y, 42, 17);
    QLinearGradient g(chip.topLeft(), chip.bottomLeft());
    g.setColorAt(0, theme::color::lacquerLight);
    g.setColorAt(1, theme::color::lacquer);
    p.setBrush(g);
    p.setPen(QPen(theme::color::gold, 0.8));
    p.drawRoundedRect(chip, 8.5, 8.5);
  }
}

// The same object name is used in each panel, so the "index" property holds the slot number that
// tells the labels apart.
QLabel* panelLabel(QWidget* parent, const char* name, int k, const QString& text, const QRect& r, const QFont& f,
                   const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setProperty("index", k);
  l->setGeometry(r);
  l->setFont(f);
  l->setAlignment(align);
  l->setStyleSheet(theme::labelStyle(colour));
  // Mouse events fall through to the panel button underneath, so a click on the text still opens
  // the slot.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// A line edit used purely for display: read-only, without frame or focus, so that Tab and the
// arrow keys deal with whole panels and never stop inside one.
QLineEdit* panelBox(QWidget* parent, const char* name, int k, const QRect& r, Qt::Alignment align) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setProperty("index", k);
  e->setGeometry(r);
  e->setReadOnly(true);
  e->setFrame(false);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(align);
  e->setTextMargins(0, 0, 0, 0);
  e->setFont(theme::font(11));
  e->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1; }")
                       .arg(theme::color::inkSoft.name()));
  e->setAttribute(Qt::WA_TransparentForMouseEvents);
  return e;
}

}  // namespace

OpenSaveWindow::OpenSaveWindow(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("열기대화상자");
  ui::addHelpKey(this);
  setWindowTitle(QStringLiteral("대화 상자 캡션"));
  setModal(true);
  setFixedSize(607, 422);
  theme::installBackground(this, QStringLiteral("세이브 파일 열기"), [](QPainter& p) {
    theme::drawText(p, QRect(0, 29, 607, 18), QStringLiteral("편집할 세이브를 누르십시오"), 12, false, Qt::AlignCenter,
                    theme::color::inkSoft);
    theme::drawOrnament(p, QPointF(303.5, 404), 360);
  });
  ui::enableBackgroundDrag(this);

  오픈_업다운 = theme::cardImages(kPanel, QStringLiteral("빈 슬롯"));
  drawPanelStatics(오픈_업다운.normal, false);
  drawPanelStatics(오픈_업다운.pressed, true);
  unreadablePanel_ = 오픈_업다운;
  unreadablePanel_.disabled = theme::cardImages(kPanel, QStringLiteral("읽을 수 없는 파일")).disabled;

  for (int k = 1; k <= gamefiles::kSlotCount; ++k) buildPanel(k);

  취소 = new ui::PictureButton(this);
  취소->setObjectName("취소");
  취소->setGeometry(496, 14, 92, 28);
  취소->setImages(theme::iconButton(theme::Icon::Close, QSize(92, 28), QStringLiteral("취소")));
  connect(취소, &ui::PictureButton::clicked, this, [this] {
    cancelled_ = true;
    hide();
  });

  // Two saves side by side, record by record.
  auto* compareButton = new ui::PictureButton(this);
  compareButton->setObjectName("세이브비교");
  compareButton->setGeometry(396, 14, 92, 28);
  compareButton->setImages(theme::textButton(QStringLiteral("세이브 비교"), QSize(92, 28)));
  compareButton->setToolTip(QStringLiteral("두 세이브에서 다른 장수, 도시, 아이템을 보여 줍니다"));
  connect(compareButton, &ui::PictureButton::clicked, this, [this] { compare::showSlotCompare(ctx_, this); });

  load();
}

void OpenSaveWindow::buildPanel(int k) {
  Panel& pn = panels_[k - 1];
  const QPoint at(kColumns[(k - 1) % 3], kRows[(k - 1) / 3]);
  pn.오픈 = new ui::PictureButton(this);
  pn.오픈->setObjectName("오픈");
  pn.오픈->setProperty("index", k);
  pn.오픈->setGeometry(QRect(at, kPanel));
  pn.오픈->setFocusPolicy(Qt::StrongFocus);  // Enter or Space on the focused panel opens it
  connect(pn.오픈, &ui::PictureButton::clicked, this, [this, k] { openSlot(k); });

  QWidget* w = pn.오픈;
  const QColor& ink = theme::color::ink;
  const QColor& gold = theme::color::goldLight;
  const QString name = QStringLiteral("번호%1").arg(k);
  pn.번호 = panelLabel(w, "", k, QString::number(k), QRect(0, 0, 34, 108), theme::titleFont(26), gold, Qt::AlignCenter);
  pn.번호->setObjectName(name);
  pn.이름 = panelLabel(w, "이름", k, QStringLiteral("가자가"), QRect(42, 6, 134, 24), theme::font(16, true), ink);
  pn.년 = panelLabel(w, "년", k, QStringLiteral("198"), QRect(42, 37, 31, 20), theme::font(16, true), ink,
                     Qt::AlignRight | Qt::AlignVCenter);
  pn.월 = panelLabel(w, "월", k, QStringLiteral("12"), QRect(91, 37, 20, 20), theme::font(16, true), ink,
                     Qt::AlignRight | Qt::AlignVCenter);
  pn.시작 = panelLabel(w, "시작", k, QStringLiteral("198"), QRect(70, 58, 27, 18), theme::font(12, true),
                       theme::color::inkSoft, Qt::AlignRight | Qt::AlignVCenter);
  pn.급수 = panelLabel(w, "급수", k, QStringLiteral("초급"), QRect(130, 38, 42, 17), theme::font(11, true), gold,
                       Qt::AlignCenter);
  pn.게임타입 = panelLabel(w, "게임타입", k, QStringLiteral("사실"), QRect(130, 59, 42, 17), theme::font(11, true),
                           gold, Qt::AlignCenter);
  pn.날짜 = panelBox(w, "날짜", k, QRect(40, 84, 58, 16), Qt::AlignLeft | Qt::AlignVCenter);
  pn.시간 = panelBox(w, "시간", k, QRect(96, 84, 80, 16), Qt::AlignRight | Qt::AlignVCenter);
  // Never filled: the save header holds no office or count for the panel.
  pn.직위 = panelLabel(w, "직위", k, QStringLiteral("가자가"), QRect(42, 84, 60, 16), theme::font(11), ink);
  pn.인 = panelLabel(w, "인", k, QStringLiteral("1"), QRect(104, 84, 20, 16), theme::font(11), ink);
  pn.직위->hide();
  pn.인->hide();
}

void OpenSaveWindow::showSummaryTexts(int k, bool shown) {
  Panel& pn = panels_[k - 1];
  for (QWidget* w :
       std::initializer_list<QWidget*>{pn.이름, pn.년, pn.월, pn.시작, pn.급수, pn.게임타입, pn.날짜, pn.시간})
    w->setVisible(shown);
  pn.번호->setStyleSheet(theme::labelStyle(shown ? theme::color::goldLight : theme::color::emptySlotNumber));
}

void OpenSaveWindow::load() {
  const auto folder = ctx_.folder();
  for (int k = 1; k <= gamefiles::kSlotCount; ++k) {
    Panel& pn = panels_[k - 1];
    const bool exists = folder.slotExists(*gamefiles::Slot::fromNumber(k));
    // Cleared first, so a slot without a file counts as unreadable instead of keeping an earlier
    // summary.
    summaries_[k - 1] = gamefiles::SlotSummary{};
    if (exists) FileHeaderLoad(k);
    const bool readable = exists && summaries_[k - 1].readable;
    if (readable) {
      pn.오픈->setImages(오픈_업다운);
      pn.오픈->setEnabled(true);
      pn.오픈->setToolTip(QString());
    } else {
      // A save whose header cannot be read would open with a made-up year and
      // player, so it is shown as unreadable and cannot be opened.
      pn.오픈->setImages(exists ? unreadablePanel_ : 오픈_업다운);
      pn.오픈->setEnabled(false);
      pn.오픈->setToolTip(exists ? QStringLiteral("svd_0%1.sav 파일을 읽을 수 없습니다").arg(k - 1) : QString());
    }
    showSummaryTexts(k, readable);
  }
}

// Being public, this checks k itself before indexing the arrays. An unreadable header returns
// before any text or playerList changes; enabling the panel and showing its texts stay with
// load().
void OpenSaveWindow::FileHeaderLoad(int k) {
  const auto slot = gamefiles::Slot::fromNumber(k);
  if (!slot) return;
  auto& s = summaries_[k - 1];
  s = gamefiles::FileHeaderLoad(ctx_.folder(), ctx_.lists, *slot);
  if (!s.readable) return;
  Panel& pn = panels_[k - 1];
  pn.시작->setText(QString::number(s.header.startYear));
  pn.년->setText(QString::number(s.header.year));
  pn.월->setText(QString::number(s.header.month));
  pn.이름->setText(QString::fromStdString(s.playerName));
  pn.이름->setToolTip(QStringLiteral("장수 번호 %1").arg(s.header.player));
  playerList[k - 1] = s.header.player;
  pn.날짜->setText(QString::fromStdString(s.date));
  pn.시간->setText(QString::fromStdString(s.time));
  pn.급수->setText(QString::fromStdString(s.header.level()));
  pn.게임타입->setText(QString::fromStdString(s.header.gameType()));
}

void OpenSaveWindow::openSlot(int k) {
  // The year is read back from the label, so that text must remain a bare number: toShort() yields
  // 0 for anything else.
  const int year = panels_[k - 1].년->text().toShort();
  ctx_.openSlotFile(k - 1, playerList[k - 1], year);
  accept();
}

// Returns false and leaves the focus alone for a number outside the slots or a disabled panel.
// Callers rely on this: they pass the 0 of panelTowards() straight in, and loop over the slots
// until one call succeeds.
bool OpenSaveWindow::focusPanel(int k) {
  if (k < 1 || k > gamefiles::kSlotCount || !panels_[k - 1].오픈->isEnabled()) return false;
  panels_[k - 1].오픈->setFocus(Qt::OtherFocusReason);
  return true;
}

// Disabled panels are stepped over: from 4 going right with 5 disabled, the result is 6. Leaving
// the grid gives 0, with no wrap to the next row. dx and dy must not both be 0, or a disabled
// start would loop forever.
int OpenSaveWindow::panelTowards(int k, int dx, int dy) const {
  int column = (k - 1) % 3, row = (k - 1) / 3;
  for (;;) {
    column += dx;
    row += dy;
    if (column < 0 || column > 2 || row < 0 || row > 2) return 0;
    const int next = row * 3 + column + 1;
    if (panels_[next - 1].오픈->isEnabled()) return next;
  }
}

void OpenSaveWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Escape) {
    cancelled_ = true;
    hide();
    return;
  }
  // A digit chooses its slot; Enter then opens it.
  if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(e->modifiers() & ~Qt::KeypadModifier)) {
    focusPanel(key - Qt::Key_0);
    return;
  }
  int focused = 0;
  for (int k = 1; k <= gamefiles::kSlotCount; ++k)
    if (panels_[k - 1].오픈 == focusWidget()) focused = k;
  const struct {
    int key, dx, dy;
  } moves[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
  for (const auto& m : moves) {
    if (key != m.key) continue;
    if (focused) focusPanel(panelTowards(focused, m.dx, m.dy));
    else
      for (int k = 1; k <= gamefiles::kSlotCount && !focusPanel(k); ++k) {}
    return;
  }
  QDialog::keyPressEvent(e);
}

void OpenSaveWindow::showEvent(QShowEvent* e) {
  // Reset at each showing, since a reused window would otherwise still report the previous cancel.
  cancelled_ = false;
  QDialog::showEvent(e);
  // The keyboard starts on the open slot's panel, or on the first that opens.
  const auto open = ctx_.openSlotDigit();
  // The digit counts from 0 and panels from 1, so digit 2 focuses panel 3. The test of open comes
  // first because an empty value must not be dereferenced.
  if (!open || !focusPanel(*open + 1))
    for (int k = 1; k <= gamefiles::kSlotCount && !focusPanel(k); ++k) {}
}

}  // namespace ternolk::app
