#include "newgenerals/newgeneral_window.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "items/item_definition_window.h"
#include "newgenerals/face_window.h"
#include "pictures/picture_qt.h"
#include "ui/editor_window.h"
#include "ui/skill_tactic_buttons.h"
#include "ui/theme.h"
#include "ui/window_drag.h"

namespace ternolk::newgenerals {

namespace theme = ui::theme;

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int kWidth = 800, kHeight = 624;
const QRect kPictureRect(28, 138, 128, 160);

struct Group {
  QRect rect;
  const char* caption;
};
const Group kGroups[] = {
    {{16, 40, 300, 300}, "장수"},        {{328, 40, 456, 190}, "이름과 능력"},
    {{328, 240, 456, 100}, "알림"},       {{16, 352, 768, 86}, "특기"},
    {{16, 450, 768, 86}, "전법"},
};

// Value boxes: object name, index in its control array, place, tool tip.
struct BoxPlace {
  Box box;
  const char* name;
  int index;
  QRect rect;
  const char* tooltip;
};
const BoxPlace kBoxPlaces[] = {
    {Box::Surname, "바꿀이름", 1, {344, 76, 70, 24}, "성 (두 글자까지)"},
    {Box::GivenName, "바꿀이름", 2, {424, 76, 70, 24}, "이름 (두 글자까지)"},
    {Box::CourtesyName, "바꿀이름", 3, {504, 76, 70, 24}, "자 (두 글자까지)"},
    {Box::Birth, "출생", 0, {600, 76, 70, 24}, "태어난 해"},
    {Box::War, "능력치", 1, {420, 132, 60, 24}, "무력"},
    {Box::Intelligence, "능력치", 2, {490, 132, 60, 24}, "지력"},
    {Box::Politics, "능력치", 3, {560, 132, 60, 24}, "정치력"},
    {Box::Charm, "능력치", 4, {630, 132, 60, 24}, "매력"},
    {Box::WarExp, "경험치", 1, {420, 164, 60, 24}, "무력경험치"},
    {Box::IntelligenceExp, "경험치", 2, {490, 164, 60, 24}, "지력경험치"},
    {Box::PoliticsExp, "경험치", 3, {560, 164, 60, 24}, "정치력경험치"},
    {Box::CharmExp, "경험치", 4, {630, 164, 60, 24}, "매력경험치"},
};

struct Caption {
  const char* text;
  QRect rect;
  bool soft;
};
const Caption kCaptions[] = {
    {"무력", {420, 110, 60, 20}, false},   {"지력", {490, 110, 60, 20}, false},
    {"정치력", {560, 110, 60, 20}, false}, {"매력", {630, 110, 60, 20}, false},
    {"능력치", {344, 132, 70, 24}, false}, {"경험치", {344, 164, 70, 24}, false},
    {"0~100", {700, 132, 70, 24}, true},  {"0~100", {700, 164, 70, 24}, true},
    {"신장수 100~255", {676, 76, 104, 24}, true},
    {"성·이름·자는 두 글자(4바이트)까지 저장됩니다", {344, 200, 420, 20}, true},
};

// Face-move buttons in their on-screen order (index into 얼굴이동 1..8).
constexpr int kFaceMoveOrder[] = {4, 3, 2, 1, 5, 6, 7, 8};

void paintBackground(QPainter& p) {
  for (const auto& g : kGroups) theme::drawGroup(p, g.rect, QString::fromUtf8(g.caption));
  for (const auto& c : kCaptions)
    theme::drawText(p, c.rect, QString::fromUtf8(c.text), c.soft ? 11 : 13, !c.soft,
                    c.soft ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter),
                    c.soft ? theme::color::inkSoft : theme::color::ink);
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
}

}  // namespace

NewGeneralWindow::NewGeneralWindow(ui::AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("신장수대화상자");
  setWindowTitle(QStringLiteral("신장수 편집"));
  setModal(true);
  setFixedSize(kWidth, kHeight);
  theme::installBackground(this, QStringLiteral("신장수 편집"), paintBackground);
  theme::applyStyle(this);
  ui::enableBackgroundDrag(this);

  editor_ = std::make_unique<NewGeneralEditor>(EditorSetup{ctx_.folder(), &ctx_.lists});
  helper_ = new ui::EditorWindowHelper(this, *editor_, QStringLiteral("신장수 편집"));
  helper_->setSavedNotePlace({360, 578, 200, 24});
  buildControls();

  // Opening: the main window loses its open save (this window changes the
  // game's own files), then the list and entry 0.
  ctx_.dropOpenSlot();
  const Status opened = editor_->open();
  fillList();
  showState();
  if (!opened) openError_ = opened.error();
}

void NewGeneralWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A failed first load is told once the window stands; the window stays, as
  // the other table may still be edited.
  if (openError_) {
    const Error error = *openError_;
    openError_.reset();
    QTimer::singleShot(0, this, [this, error] { helper_->showError(error); });
  }
}

NewGeneralWindow::~NewGeneralWindow() = default;

void NewGeneralWindow::buildControls() {
  저장_업다운 = theme::iconButton(theme::Icon::Save, {100, 36}, QStringLiteral("저장"));
  닫음_업다운 = theme::iconButton(theme::Icon::Close, {100, 36}, QStringLiteral("닫기"));

  auto makeButton = [&](const QString& text, const char* name, QRect r) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setAutoDefault(false);  // Enter in a value box must not press a button
    b->setFont(theme::font(12, true));
    b->setStyleSheet(QStringLiteral("padding: 0px 2px;"));
    return b;
  };

  장수리스트_콤보 = new QComboBox(this);
  장수리스트_콤보->setObjectName("장수리스트_콤보");
  장수리스트_콤보->setGeometry(28, 56, 276, 26);
  장수리스트_콤보->setFont(theme::font(12));
  장수리스트_콤보->setEditable(true);
  장수리스트_콤보->setInsertPolicy(QComboBox::NoInsert);
  장수리스트_콤보->setCompleter(nullptr);  // typed text is searched on Enter
  장수리스트_콤보->setMaxVisibleItems(20);
  장수리스트_콤보->setToolTip(QStringLiteral("이름 일부를 입력하고 Enter를 누르면 찾습니다"));
  장수리스트_콤보->lineEdit()->installEventFilter(this);
  connect(장수리스트_콤보, &QComboBox::activated, this, [this](int entry) { listActivated(entry); });

  장수이름 = new QLabel(this);
  장수이름->setObjectName("장수이름");
  장수이름->setGeometry(28, 86, 276, 26);
  장수이름->setFont(theme::titleFont(17));

  장수번호 = new QLineEdit(this);
  장수번호->setObjectName("장수번호");
  장수번호->setReadOnly(true);
  장수번호->hide();

  레코드_라벨 = new QLabel(this);
  레코드_라벨->setObjectName("레코드_라벨");
  레코드_라벨->setGeometry(28, 114, 276, 18);
  레코드_라벨->setFont(theme::font(11));
  레코드_라벨->setStyleSheet(QStringLiteral("color: #6a5238; background: transparent;"));

  사진 = new QLabel(this);
  사진->setObjectName("사진");
  사진->setGeometry(kPictureRect);
  사진->setAlignment(Qt::AlignCenter);
  사진->setStyleSheet(QStringLiteral("background: #2a1c12;"));

  얼굴번호 = new QLineEdit(this);
  얼굴번호->setObjectName("얼굴번호");
  얼굴번호->setReadOnly(true);
  얼굴번호->hide();

  임시얼굴번호_라벨 = new QLabel(QStringLiteral("얼굴"), this);
  임시얼굴번호_라벨->setObjectName("임시얼굴번호_라벨");
  임시얼굴번호_라벨->setGeometry(166, 138, 140, 20);
  임시얼굴번호_라벨->setFont(theme::font(12, true));
  임시얼굴번호_라벨->setToolTip(QStringLiteral("저장할 얼굴 번호 (%1~%2)").arg(gamefiles::kMinFace).arg(kMaxFace));

  복구 = makeButton(QStringLiteral("얼굴 복구"), "복구", {166, 164, 130, 28});
  복구->setToolTip(QStringLiteral("저장된 얼굴 번호로 되돌립니다"));
  connect(복구, &QPushButton::clicked, this, [this] {
    editor_->restoreFace();
    showFace();
  });
  얼굴편집 = makeButton(QStringLiteral("얼굴 편집"), "얼굴편집", {166, 198, 130, 28});
  얼굴편집->setToolTip(QStringLiteral("불러온 얼굴 번호의 그림을 BMP나 GIF로 바꿉니다"));
  connect(얼굴편집, &QPushButton::clicked, this, [this] { faceEditClicked(); });

  for (int pos = 0; pos < 8; ++pos) {
    const int i = kFaceMoveOrder[pos];
    auto* b = makeButton(qs(kFaceMoveCaptions[i - 1]), "얼굴이동", {28 + pos * 34, 306, 32, 26});
    b->setProperty("index", i);
    b->setFont(theme::font(11, true));
    얼굴이동[i - 1] = b;
    connect(b, &QPushButton::clicked, this, [this, i] {
      editor_->moveFace(i);
      showFace();
    });
  }

  const char* nameCaptions[3] = {"성", "이름", "자"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(nameCaptions[i]), this);
    l->setObjectName("라벨글");
    l->setProperty("index", i + 1);
    l->setGeometry(344 + i * 80, 54, 70, 20);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(theme::font(13, true));
    라벨글[i] = l;
  }
  출생_라벨 = new QLabel(QStringLiteral("출생"), this);
  출생_라벨->setObjectName("출생_라벨");
  출생_라벨->setGeometry(600, 54, 70, 20);
  출생_라벨->setAlignment(Qt::AlignCenter);
  출생_라벨->setFont(theme::font(13, true));

  for (const auto& place : kBoxPlaces) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(place.name);
    if (place.index) edit->setProperty("index", place.index);
    edit->setGeometry(place.rect);
    edit->setAlignment(isNameBox(place.box) ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(theme::font(12, true));
    edit->setToolTip(QString::fromUtf8(place.tooltip));
    const Box b = place.box;
    boxes_[static_cast<int>(b)] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, b, edit](const QString& t) { boxTextChanged(b, edit, t); });
    helper_->watchValueBox(edit, [this, b](editing::Key key) { return editor_->keyPressed(b, key); });
  }

  skills_ = new ui::SkillTacticButtons(this, {.skillOrigin = {28, 368},
                                              .tacticOrigin = {28, 466},
                                              .allSkills = {722, 380, 54, 28},
                                              .allTactics = {722, 478, 54, 28}});
  connect(skills_, &ui::SkillTacticButtons::skillClicked, this, [this](int i) {
    editor_->toggleSkill(i);
    skills_->showSkill(i, editor_->skills()[i]);
  });
  connect(skills_, &ui::SkillTacticButtons::tacticLevelClicked, this, [this](int t) {
    editor_->raiseTactic(t);
    skills_->showTactic(t, editor_->tactics()[t]);
  });
  connect(skills_, &ui::SkillTacticButtons::allSkillsClicked, this, [this] {
    editor_->learnAllSkills();
    skills_->showSkills(editor_->skills());
  });
  connect(skills_, &ui::SkillTacticButtons::allTacticsClicked, this, [this] {
    editor_->learnAllTactics();
    skills_->showTactics(editor_->tactics());
  });

  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(kNotices[i]), this);
    l->setObjectName("Label1");
    l->setProperty("index", i + 1);
    l->setGeometry(342, 258 + i * 22, 430, i == 2 ? 40 : 22);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(theme::font(12, i == 0));
    l->setStyleSheet(i == 0 ? QStringLiteral("color: #b02e1f; background: transparent;")
                            : QStringLiteral("color: #2a1c12; background: transparent;"));
    Label1[i] = l;
  }

  아이템편집 = makeButton(QStringLiteral("아이템 편집"), "아이템편집", {24, 570, 130, 36});
  아이템편집->setToolTip(QStringLiteral("시나리오의 아이템 정의를 고칩니다"));
  connect(아이템편집, &QPushButton::clicked, this, [this] { itemEditClicked(); });

  저장_버튼 = new ui::PictureButton(this);
  저장_버튼->setObjectName("저장_버튼");
  저장_버튼->setGeometry(572, 570, 100, 36);
  저장_버튼->setToolTip(QStringLiteral("저장"));
  저장_버튼->setImages(저장_업다운);
  connect(저장_버튼, &ui::PictureButton::clicked, this, [this] { saveClicked(); });
  닫음_버튼 = new ui::PictureButton(this);
  닫음_버튼->setObjectName("닫음_버튼");
  닫음_버튼->setGeometry(680, 570, 100, 36);
  닫음_버튼->setToolTip(QStringLiteral("닫기"));
  닫음_버튼->setImages(닫음_업다운);
  connect(닫음_버튼, &ui::PictureButton::clicked, this, [this] { closeClicked(); });
}

void NewGeneralWindow::fillList() {
  QSignalBlocker b(장수리스트_콤보);
  장수리스트_콤보->clear();
  for (const auto& e : editor_->list()) 장수리스트_콤보->addItem(qs(e.name), e.position);
}

void NewGeneralWindow::SinJangsuListRtn() {
  editor_->SinJangsuListRtn();
  fillList();
  showState();
}

void NewGeneralWindow::showState() {
  const auto& ed = *editor_;
  const int shown = ed.shownPosition();
  {
    QSignalBlocker b(장수리스트_콤보);
    if (shown >= 0 && shown < 장수리스트_콤보->count()) {
      장수리스트_콤보->setItemText(shown, qs(ed.list()[shown].name));
      장수리스트_콤보->setCurrentIndex(shown);
    }
  }
  장수번호->setText(shown >= 0 ? QString::number(shown) : QString());
  장수이름->setText(qs(ed.shownName()));
  const ListEntry* e = ed.shownEntry();
  if (!e) 레코드_라벨->clear();
  else if (e->isSeparator()) 레코드_라벨->setText(QStringLiteral("구분선입니다 (장수가 아닙니다)"));
  else if (e->table == Table::System)
    레코드_라벨->setText(QStringLiteral("신장수 %1번 레코드 (svd_sys.sav)").arg(e->record));
  else
    레코드_라벨->setText(QStringLiteral("시나리오 장수 %1번 (D_sce.s8)").arg(e->record));

  const bool editable = e && !e->isSeparator();
  for (int i = 0; i < kBoxCount; ++i) {
    QLineEdit* edit = boxes_[i];
    const QString text = qs(ed.boxText(static_cast<Box>(i)));
    if (edit->text() != text) {
      QSignalBlocker b(edit);
      edit->setText(text);
    }
    const Box bx = static_cast<Box>(i);
    const bool experience = bx >= Box::WarExp;
    edit->setEnabled(editable && (!experience || ed.experienceShown()));
  }
  skills_->showSkills(ed.skills());
  skills_->showTactics(ed.tactics());
  for (int i = 0; i < gamefiles::kSkillCount; ++i) skills_->skillButton(i)->setEnabled(editable);
  for (int t = 0; t < gamefiles::kTacticCount; ++t) skills_->tacticLevel(t)->setEnabled(editable);
  skills_->allSkillsButton()->setEnabled(editable);
  skills_->allTacticsButton()->setEnabled(editable);
  for (auto* b : 얼굴이동) b->setEnabled(editable);
  복구->setEnabled(editable);
  얼굴편집->setEnabled(editable);
  저장_버튼->setEnabled(editable);
  얼굴번호->setText(QString::number(ed.얼굴번호()));
  showFace();
}

void NewGeneralWindow::showFace() {
  임시얼굴번호_라벨->setText(QStringLiteral("얼굴 %1").arg(editor_->Ch_FaceNo()));
  BmpMake(editor_->Ch_FaceNo());
}

void NewGeneralWindow::BmpMake(int face) {
  QPixmap shown;
  if (ctx_.pictureService && face >= 0 && face <= kMaxFace) {
    auto picture = ctx_.pictureService->load(pictures::Kind::SmallFace, face, pictures::kFacePaletteIndex);
    if (picture) {
      const QImage image = pictures::toQImage(*picture);
      shown = QPixmap::fromImage(image.scaled(kPictureRect.size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    }
  }
  사진->setPixmap(shown);
}

void NewGeneralWindow::faceWritten(int face) {
  editor_->faceWritten(face);
  showFace();
}

void NewGeneralWindow::SinDataLoadtRtn(int position) {
  if (auto st = editor_->SinDataLoadtRtn(position); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::OrgDataLoadtRtn(int position) {
  if (auto st = editor_->OrgDataLoadtRtn(position); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::SaveSinJangsuRTN(int position) {
  helper_->save([&] { return editor_->SaveSinJangsuRTN(position); });
  showState();
  장수리스트_콤보->setFocus();
}

void NewGeneralWindow::SaveOrgJangsuRTN(int position) {
  helper_->save([&] { return editor_->SaveOrgJangsuRTN(position); });
  showState();
  장수리스트_콤보->setFocus();
}

void NewGeneralWindow::listActivated(int entry) {
  if (helper_->busy()) return;
  if (editor_->mustAskBeforeLeaving()) {
    const auto answer = ui::askLeave(this);
    const auto result = editor_->leave(answer);
    if (result.error) helper_->showError(*result.error);
    // After 예 the saved entry stays the one on show; after 취소 or a failed
    // save the changed values stay.
    if (!result.left || answer == editing::LeaveAnswer::Save) {
      showState();
      return;
    }
  }
  if (auto st = editor_->select(entry); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::searchTyped() {
  const auto found = editor_->searchList(장수리스트_콤보->currentText().toStdString());
  if (!found) return;
  {
    QSignalBlocker b(장수리스트_콤보);
    장수리스트_콤보->setCurrentIndex(*found);
  }
  listActivated(*found);
}

void NewGeneralWindow::boxTextChanged(Box b, QLineEdit* edit, const QString& text) {
  const QString ruled = qs(editor_->setBoxText(b, text.toStdString()));
  if (ruled != text) {
    QSignalBlocker blocker(edit);
    edit->setText(ruled);
    if (ruled == QStringLiteral("0")) edit->selectAll();  // the next key types over it
  }
}

bool NewGeneralWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched == 장수리스트_콤보->lineEdit()) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      searchTyped();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void NewGeneralWindow::saveClicked() {
  const int position = editor_->shownPosition();
  if (position < 0) return;
  if (position >= kFirstSystemPosition) SaveSinJangsuRTN(position);
  else SaveOrgJangsuRTN(position);
}

void NewGeneralWindow::closeClicked() {
  if (!helper_->mayClose()) {
    showState();
    return;
  }
  closing_ = true;
  QDialog::reject();  // hidden, not discarded: the main window keeps it
  closing_ = false;
  showState();
}

void NewGeneralWindow::reject() {
  // Escape and the window's close box go through the same question as 닫기.
  if (closing_) {
    QDialog::reject();
    return;
  }
  closeClicked();
}

void NewGeneralWindow::faceEditClicked() {
  auto* window = new FaceWindow(ctx_, *this, this);
  window->exec();
  delete window;
}

void NewGeneralWindow::itemEditClicked() {
  auto* window = new items::ItemDefinitionWindow(ctx_, this);
  window->exec();
  delete window;
}

}  // namespace ternolk::newgenerals
