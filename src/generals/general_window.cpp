#include "generals/general_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>

#include "ui/search_combo.h"
#include "ui/skill_tactic_buttons.h"
#include "ui/theme.h"

namespace ternolk::generals {

namespace theme = ui::theme;
using ui::qs;

namespace {

const QString kTitle = QStringLiteral("장수정보");

// Groups drawn on the background, with their captions.
struct Group {
  QRect rect;
  const char* caption;
};
const Group kGroups[] = {
    {{16, 40, 262, 302}, "장수"},
    {{290, 40, 240, 176}, "소속"},
    {{290, 226, 240, 116}, "능력"},
    {{542, 40, 242, 186}, "상태"},
    {{542, 236, 242, 106}, "참고 (저장되지 않음)"},
    {{16, 354, 768, 86}, "특기"},
    {{16, 452, 768, 86}, "전법"},
};
const QRect kPictureRect(28, 108, 128, 160);

// Value boxes: object name, index in a control array (0 when single), place, tooltip.
struct BoxPlace {
  GeneralRow box;
  const char* name;
  // Four boxes share the name 능력치 and four share 경험치, so the object name alone does not identify a
  // box; buildControls stores this number as the "index" property.
  int index;
  QRect rect;
  const char* tooltip;
};
const BoxPlace kBoxPlaces[] = {
    {generalRow("war"), "능력치", 1, {372, 252, 64, 20}, "무력"},
    {generalRow("intelligence"), "능력치", 2, {372, 274, 64, 20}, "지력"},
    {generalRow("politics"), "능력치", 3, {372, 296, 64, 20}, "정치력"},
    {generalRow("charm"), "능력치", 4, {372, 318, 64, 20}, "매력"},
    {generalRow("war_exp"), "경험치", 1, {446, 252, 64, 20}, "무력 경험치"},
    {generalRow("intelligence_exp"), "경험치", 2, {446, 274, 64, 20}, "지력 경험치"},
    {generalRow("politics_exp"), "경험치", 3, {446, 296, 64, 20}, "정치력 경험치"},
    {generalRow("charm_exp"), "경험치", 4, {446, 318, 64, 20}, "매력 경험치"},
    {generalRow("loyalty"), "충성_값", 0, {620, 54, 90, 22}, "충성"},
    {generalRow("action"), "행동력_값", 0, {620, 82, 90, 22}, "행동력"},
    {generalRow("salary"), "봉록_값", 0, {620, 110, 90, 22}, "봉록"},
    {generalRow("merit"), "공적_값", 0, {620, 138, 90, 22}, "공적"},
    {generalRow("fame"), "명성_값", 0, {620, 166, 90, 22}, "명성"},
    {generalRow("money"), "소지금_값", 0, {620, 194, 90, 22}, "소지금"},
    {generalRow("years_in_service"), "임관_값", 0, {352, 176, 64, 24}, "임관한 지 몇 년째인지"},
    {generalRow("birth_year"), "출생", 0, {206, 214, 60, 22}, "태어난 해"},
};

// Static labels of the background: text and place.
struct Caption {
  const char* text;
  QRect rect;
  bool soft;
};
const Caption kCaptions[] = {
    {"세력", {302, 56, 48, 24}, false},   {"소재", {302, 86, 48, 24}, false},   {"신분", {302, 116, 48, 24}, false},
    {"직위", {302, 146, 48, 24}, false},  {"임관", {302, 176, 48, 24}, false},  {"년째", {422, 176, 60, 24}, true},
    {"능력치", {372, 234, 64, 16}, true}, {"경험치", {446, 234, 64, 16}, true}, {"친밀", {556, 252, 34, 22}, false},
    {"건강", {556, 280, 34, 22}, false},  {"성별", {556, 308, 34, 22}, false},  {"군단", {672, 252, 34, 22}, false},
    {"실행", {672, 280, 34, 22}, false},
};

// Captions of the plain fields, and the range hints beside the boxes on the
// right: both are the field table's label and range.
struct PlainPlace {
  GeneralRow plain;
  QRect rect;
};
const PlainPlace kPlainCaptions[] = {
    {generalRow("war"), {302, 252, 64, 20}},      {generalRow("intelligence"), {302, 274, 64, 20}},
    {generalRow("politics"), {302, 296, 64, 20}}, {generalRow("charm"), {302, 318, 64, 20}},
    {generalRow("loyalty"), {556, 54, 60, 22}},   {generalRow("action"), {556, 82, 60, 22}},
    {generalRow("salary"), {556, 110, 60, 22}},   {generalRow("merit"), {556, 138, 60, 22}},
    {generalRow("fame"), {556, 166, 60, 22}},     {generalRow("money"), {556, 194, 60, 22}},
};
const PlainPlace kRangeHints[] = {
    {generalRow("loyalty"), {716, 54, 64, 22}}, {generalRow("action"), {716, 82, 64, 22}},
    {generalRow("salary"), {716, 110, 64, 22}}, {generalRow("merit"), {716, 138, 64, 22}},
    {generalRow("fame"), {716, 166, 64, 22}},   {generalRow("money"), {716, 194, 64, 22}},
};

// A combo box that reports the opening of its list.
class PopupCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  // May be left empty; showPopup tests it first, because calling an empty std::function throws.
  std::function<void()> onPopup;
  void showPopup() override {
    // Runs before the base class opens the list, so the handler can still act on the state the
    // list is opened with.
    if (onPopup) onPopup();
    QComboBox::showPopup();
  }
};

void paintBackground(QPainter& p) {
  for (const auto& g : kGroups) theme::drawGroup(p, g.rect, QString::fromUtf8(g.caption));
  for (const auto& c : kCaptions)
    theme::drawText(p, c.rect, QString::fromUtf8(c.text), c.soft ? 11 : 13, !c.soft, Qt::AlignLeft | Qt::AlignVCenter,
                    c.soft ? theme::color::inkSoft : theme::color::ink);
  for (const auto& c : kPlainCaptions)
    theme::drawText(p, c.rect, qs(keyRow(c.plain).label), 13, true, Qt::AlignLeft | Qt::AlignVCenter,
                    theme::color::ink);
  for (const auto& h : kRangeHints)
    theme::drawText(p, h.rect, qs(records::rangeText(*keyRow(h.plain).plain)), 11, false,
                    Qt::AlignLeft | Qt::AlignVCenter, theme::color::inkSoft);
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
}

}  // namespace

GeneralWindow::GeneralWindow(ui::AppContext& context, QWidget* parent)
    : EditorDialog(context, {"장수대화상자", kTitle, {800, 604}, paintBackground}, parent) {
  EditorSetup setup;
  setup.folder = ctx_.folder();
  setup.lists = &ctx_.lists;
  // Without an open slot the editor still gets a default Slot, so it can be built; openWindow asks
  // openSlot() again and reports the error instead of loading.
  setup.slot = ctx_.openSlot().value_or(gamefiles::Slot());
  setup.curYear = ctx_.CurYear;
  // The editor must exist before buildControls and openWindow: the handlers connected there call
  // it through editor_, and openWindow reads its lists at once.
  editor_ = std::make_unique<GeneralEditor>(std::move(setup));
  attach(*editor_);

  buildControls();
  openWindow();
}

GeneralWindow::~GeneralWindow() = default;

void GeneralWindow::buildControls() {
  // The controls take their font from the window: a font set on each combo box
  // would build its popup at once, which made opening the window slow.
  setFont(theme::font(12));

  auto makeCombo = [&](const char* name, QRect r) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setGeometry(r);
    return c;
  };
  auto makeButton = [this](const QString& text, const char* name, QRect r) {
    return ui::pushButton(this, text, name, r);
  };

  // General list and the general on show.
  장수리스트_콤보 = new ui::SearchCombo(this, "장수리스트_콤보", {28, 54, 238, 26});
  connect(장수리스트_콤보, &ui::SearchCombo::entryChosen, this, [this](int entry) { listActivated(entry); });

  장수번호 = new QLineEdit(this);
  장수번호->setObjectName("장수번호");
  장수번호->hide();

  파일번호 = new QLabel(this);
  파일번호->setObjectName("파일번호");
  파일번호->setGeometry(28, 84, 18, 18);
  파일번호->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  파일번호->setFont(theme::font(12, true));
  Label1 = new QLabel(QStringLiteral("번 세이브 파일입니다."), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(47, 84, 200, 18);
  Label1->setFont(theme::font(12));

  사진 = new QLabel(this);
  사진->setObjectName("사진");
  사진->setGeometry(kPictureRect);
  사진->setAlignment(Qt::AlignCenter);
  사진->setStyleSheet(theme::pictureWellStyle());

  장수이름 = new QLabel(this);
  장수이름->setObjectName("장수이름");
  장수이름->setGeometry(166, 108, 104, 40);
  장수이름->setFont(theme::titleFont(17));
  장수이름->setWordWrap(true);
  장수이름->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  임시얼굴번호_라벨 = new QLabel(QStringLiteral("얼굴"), this);
  임시얼굴번호_라벨->setObjectName("임시얼굴번호_라벨");
  임시얼굴번호_라벨->setGeometry(166, 152, 104, 18);
  임시얼굴번호_라벨->setFont(theme::font(12, true));
  임시얼굴번호_라벨->setToolTip(QStringLiteral("얼굴 번호 (%1~%2)").arg(gamefiles::kMinFace).arg(kMaxFace));

  복구 = makeButton(QStringLiteral("얼굴 복구"), "복구", {166, 174, 100, 26});
  복구->setToolTip(QStringLiteral("저장된 얼굴 번호로 되돌립니다"));
  connect(복구, &QPushButton::clicked, this, [this] {
    editor_->restoreFace();
    showFace();
  });

  얼굴이동 = ui::faceMoveButtons(this, {28, 276}, 30, {27, 24});
  for (int i = 1; i <= 8; ++i)
    connect(얼굴이동[i - 1], &QPushButton::clicked, this, [this, i] {
      editor_->moveFace(i);
      showFace();
    });

  faceHint_ = new QLabel(QStringLiteral("얼굴은 신장수만 바꿀 수 있습니다."), this);
  faceHint_->setGeometry(28, 278, 240, 20);
  faceHint_->setFont(theme::font(11));
  faceHint_->setStyleSheet(theme::labelStyle(theme::color::inkSoft));

  출생_라벨 = new QLabel(QStringLiteral("출생"), this);
  출생_라벨->setObjectName("출생_라벨");
  출생_라벨->setGeometry(166, 214, 40, 22);
  출생_라벨->setFont(theme::font(13, true));

  // Affiliation.
  세력_콤보 = makeCombo("세력_콤보", {352, 56, 166, 24});
  소재_콤보 = makeCombo("소재_콤보", {352, 86, 166, 24});
  신분_콤보 = makeCombo("신분_콤보", {352, 116, 166, 24});
  auto* office = new PopupCombo(this);
  office->setObjectName("직위_콤보");
  office->setGeometry(352, 146, 166, 24);
  office->onPopup = [this] { editor_->dropDownOffice(); };
  직위_콤보 = office;
  소재_콤보->setMaxVisibleItems(20);
  connect(세력_콤보, &QComboBox::activated, this, [this](int e) {
    editor_->clickForce(e);
    showState();
  });
  connect(소재_콤보, &QComboBox::activated, this, [this](int e) {
    editor_->clickLocation(e);
    showState();
  });
  connect(신분_콤보, &QComboBox::activated, this, [this](int e) {
    editor_->clickStatus(e);
    showState();
  });
  connect(직위_콤보, &QComboBox::activated, this, [this](int e) {
    editor_->clickOffice(e);
    showState();
  });

  // Value boxes.
  for (const auto& place : kBoxPlaces) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(place.name);
    if (place.index) edit->setProperty("index", place.index);
    edit->setGeometry(place.rect);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(theme::font(12, true));
    edit->setToolTip(QString::fromUtf8(place.tooltip));
    const GeneralRow b = place.box;
    boxes_[b.index] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this, b, edit](const QString& t) { boxTextChanged(b, edit, t); });
    helper_->watchValueBox(
        edit, [this, b](editing::Key key) { return editor_->keyPressed(b, key); },
        [this, b] { editor_->textEdited(b); });
  }

  // Skills and tactics: the kit's button set, shared with the new-general editor.
  skillButtons_ = new ui::SkillTacticButtons(this, {.skillOrigin = {28, 370},
                                                    .tacticOrigin = {28, 468},
                                                    .allSkills = {722, 382, 54, 28},
                                                    .allTactics = {722, 480, 54, 28}});
  connect(skillButtons_, &ui::SkillTacticButtons::skillClicked, this, [this](int i) {
    editor_->toggleSkill(i);
    showSkill(i);
  });
  connect(skillButtons_, &ui::SkillTacticButtons::tacticLevelClicked, this, [this](int t) {
    editor_->raiseTactic(t);
    showTactic(t);
  });
  connect(skillButtons_, &ui::SkillTacticButtons::allSkillsClicked, this, [this] {
    editor_->learnAllSkills();
    for (int i = 0; i < gamefiles::kSkillCount; ++i) showSkill(i);
  });
  connect(skillButtons_, &ui::SkillTacticButtons::allTacticsClicked, this, [this] {
    editor_->learnAllTactics();
    for (int t = 0; t < gamefiles::kTacticCount; ++t) showTactic(t);
  });

  // Combo boxes that are shown but belong to no record field.
  친밀_콤보 = makeCombo("친밀_콤보", {590, 252, 74, 22});
  건강_콤보 = makeCombo("건강_콤보", {590, 280, 74, 22});
  건강_콤보->addItems({QStringLiteral("양호"), QStringLiteral("중사")});
  성별_콤보 = makeCombo("성별_콤보", {590, 308, 74, 22});
  군단_콤보 = makeCombo("군단_콤보", {706, 252, 70, 22});
  실행_콤보 = makeCombo("실행_콤보", {706, 280, 70, 22});
  for (auto* c : {친밀_콤보, 건강_콤보, 성별_콤보, 군단_콤보, 실행_콤보}) c->setCurrentIndex(-1);

  // Bottom bar.
  아이템레벨 = makeButton(QStringLiteral("ITEM 사기"), "아이템레벨", {24, 554, 120, 34});
  아이템레벨->setToolTip(QStringLiteral("보이는 장수를 아이템의 주인으로 합니다"));
  connect(아이템레벨, &QPushButton::clicked, this, [this] {
    ctx_.openEditorWindow({ui::Editor::Item, editor_->shownGeneral()}, this);
  });

  addSaveClose({572, 552, 100, 36}, {680, 552, 100, 36}, {400, 560, 164, 22}, [this] { saveClicked(); });
}

// Fills the fixed lists, loads the chosen general, then fills the lists that come from the editor
// and draws. A failed load does not end the function: the window still comes up with whatever the
// editor holds.
void GeneralWindow::openWindow() {
  {
    QSignalBlocker b1(소재_콤보), b2(직위_콤보), b3(실행_콤보), b4(장수리스트_콤보);
    for (const auto& city : editor_->cityNames()) 소재_콤보->addItem(QString::fromStdString(city));
    for (auto name : kOfficeNames) 직위_콤보->addItem(qs(name));
    // Added last, so its entry number equals the number of office names. Entry numbers pass
    // unchanged between this box and the editor, so the order here must match what officeEntry and
    // clickOffice use.
    직위_콤보->addItem(qs(kNoOffice));
    실행_콤보->addItems({QStringLiteral("--"), QStringLiteral("미"), QStringLiteral("완")});
    실행_콤보->setCurrentIndex(-1);
  }
  if (!ctx_.openSlot()) {
    helper_->setLoadError(Error{ErrorKind::Other, "열린 세이브 파일이 없습니다."});
  } else if (auto st = editor_->open(ctx_.선택장수); !st) {
    helper_->setLoadError(st.error());
  }
  {
    QSignalBlocker b(장수리스트_콤보);
    // Added in the order of generalList, because listActivated later passes a position in this
    // list to chooseGeneral.
    for (const auto& e : editor_->generalList()) 장수리스트_콤보->addItem(QString::fromStdString(e.name), e.general);
  }
  {
    QSignalBlocker b(세력_콤보);
    for (const auto& t : editor_->forceTexts()) 세력_콤보->addItem(QString::fromStdString(t));
  }
  파일번호->setText(QString::number(editor_->slot().number()));
  showState();
  // General 0 is a valid number and a negative one means that none is shown, so the test is >= 0.
  저장_버튼->setEnabled(editor_->shownGeneral() >= 0);
}

void GeneralWindow::showState() {
  const auto& ed = *editor_;
  const int shown = ed.shownGeneral();
  장수리스트_콤보->showEntry(ed.listEntryOf(shown));
  장수번호->setText(shown >= 0 ? QString::number(shown) : QString());
  장수이름->setText(QString::fromStdString(ed.shownName()));

  {
    QSignalBlocker b(세력_콤보);
    세력_콤보->setCurrentIndex(ed.forceEntry());
    세력_콤보->setPlaceholderText(
        ed.forceEntry() < 0 && shown >= 0 ? QStringLiteral("%1 (목록 밖)").arg(ed.storedForce()) : QString());
  }
  {
    QSignalBlocker b(소재_콤보);
    소재_콤보->setCurrentIndex(ed.locationEntry());
    소재_콤보->setPlaceholderText(ed.locationEntry() < 0 && shown >= 0
                                      ? QStringLiteral("%1번 (목록 밖)").arg(ed.storedLocation() + 1)
                                      : QString());
  }
  {
    QSignalBlocker b(신분_콤보);
    신분_콤보->clear();
    for (auto s : ed.statuses()) 신분_콤보->addItem(qs(s));
    신분_콤보->setCurrentIndex(ed.statusEntry());
    신분_콤보->setPlaceholderText(shown >= 0 ? QStringLiteral("목록 밖 신분") : QString());
  }
  {
    QSignalBlocker b(직위_콤보);
    직위_콤보->setCurrentIndex(ed.officeEntry());
    직위_콤보->setPlaceholderText(ed.officeEntry() < 0 && shown >= 0
                                      ? QStringLiteral("%1등급 (목록 밖)").arg(ed.storedOfficeGrade())
                                      : QString());
    직위_콤보->setEnabled(ed.officeEnabled());
  }

  for (const auto& place : kBoxPlaces) {
    QLineEdit* edit = box(place.box);
    const QString text = QString::fromStdString(ed.boxText(place.box));
    if (edit->text() != text) {
      QSignalBlocker b(edit);
      edit->setText(text);
    }
  }
  box(kBirthBox)->setEnabled(ed.birthEnabled());

  for (int i = 0; i < gamefiles::kSkillCount; ++i) showSkill(i);
  for (int t = 0; t < gamefiles::kTacticCount; ++t) showTactic(t);
  showFace();
}

void GeneralWindow::showFace() {
  const bool visible = editor_->faceControlsVisible();
  for (auto* b : 얼굴이동) b->setVisible(visible);
  복구->setVisible(visible);
  임시얼굴번호_라벨->setVisible(visible);
  // Three cases: move buttons when the face can be changed, the hint when a general is shown but
  // its face cannot, and neither when no general is shown.
  faceHint_->setVisible(!visible && editor_->shownGeneral() >= 0);
  임시얼굴번호_라벨->setText(QStringLiteral("얼굴 %1").arg(editor_->Ch_FaceNo()));
  BmpMake(editor_->Ch_FaceNo());
}

void GeneralWindow::showSkill(int index) { skillButtons_->showSkill(index, editor_->skills()[index]); }

void GeneralWindow::showTactic(int index) { skillButtons_->showTactic(index, editor_->tactics()[index]); }

void GeneralWindow::BmpMake(int face) {
  // Both limits are included. A number outside them clears the picture instead of leaving the
  // previous face on show.
  const bool known = face >= gamefiles::kMinFace && face <= kMaxFace;
  사진->setPixmap(known ? smallFacePixmap(face, kPictureRect.size()) : QPixmap());
}

void GeneralWindow::DataLoadtRtn(int n) {
  // The redraw follows a failure too, so the window matches what the editor holds after the
  // attempt.
  if (auto st = editor_->DataLoadtRtn(n); !st) showError(st.error());
  showState();
}

void GeneralWindow::SaveJangsuRTN(int n) {
  // A saved general is shown as the file holds it, another program's changes included.
  if (helper_->save([&] { return editor_->SaveJangsuRTN(n); })) showState();
}

void GeneralWindow::SearukLoadtRtn() {
  // Leaving here on an error keeps the combo box's present list, as clear() has not run yet.
  if (auto st = editor_->SearukLoadtRtn(); !st) {
    showError(st.error());
    return;
  }
  // Lives to the end of the function and so covers the clearing, the refill and the index.
  QSignalBlocker b(세력_콤보);
  세력_콤보->clear();
  for (const auto& t : editor_->forceTexts()) 세력_콤보->addItem(QString::fromStdString(t));
  세력_콤보->setCurrentIndex(editor_->forceEntry());
}

void GeneralWindow::ChoiseSosok(GeneralEditor::SosokStep step) {
  editor_->ChoiseSosok(step);
  showState();
}

void GeneralWindow::listActivated(int entry) {
  if (helper_->busy()) return;
  // Asked before chooseGeneral, because loading another general would replace the values being
  // edited.
  if (!helper_->confirmLeave()) {
    showState();  // the list goes back to the general on show
    return;
  }
  // On failure the redraw below also moves the list back to the general the editor still reports.
  if (auto st = editor_->chooseGeneral(entry); !st) showError(st.error());
  showState();
}

void GeneralWindow::boxTextChanged(GeneralRow b, QLineEdit* edit, const QString& text) {
  const QString ruled = QString::fromStdString(editor_->setBoxText(b, text.toStdString()));
  if (ruled != text) {
    QSignalBlocker blocker(edit);
    edit->setText(ruled);
    // A replaced text is selected, so the next key types over it.
    if (ruled == QStringLiteral("0")) edit->selectAll();
  }
}

void GeneralWindow::saveClicked() {
  // The general on show, whatever the list's box holds.
  if (editor_->shownGeneral() < 0) return;
  SaveJangsuRTN(editor_->shownGeneral());
  장수리스트_콤보->setFocus();
}

void GeneralWindow::showError(const Error& error) { helper_->showError(error); }

// Unlike DataLoadtRtn, this hands an error to the caller instead of showing it, and still redraws
// first. With no general on show there is nothing to reload, which counts as success.
Status GeneralWindow::reloadShown() {
  if (editor_->shownGeneral() < 0) return Status::success();
  Status st = editor_->DataLoadtRtn(editor_->shownGeneral());
  showState();
  return st;
}

QList<QRect> GeneralWindow::tabGroups() const {
  QList<QRect> groups;
  for (const auto& g : kGroups) groups << g.rect;
  return groups;
}

QStringList GeneralWindow::shownFiles() const { return {QString::fromStdString(editor_->slot().fileName())}; }

}  // namespace ternolk::generals
