#include "newgenerals/newgeneral_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "cards/card_import_window.h"
#include "cards/card_picture.h"
#include "gamefiles/game_files.h"
#include "newgenerals/face_window.h"
#include "records/codings.h"
#include "ui/cp949_field_validator.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/search_combo.h"
#include "ui/skill_tactic_buttons.h"
#include "ui/theme.h"
#include "ui/qt_text.h"

namespace ternolk::newgenerals {

namespace theme = ui::theme;
using ui::qs;

namespace {

const QString kTitle = QStringLiteral("신장수 편집");
const QRect kPictureRect(28, 138, 128, 160);

struct Group {
  QRect rect;
  const char* caption;
};
const Group kGroups[] = {
    {{16, 40, 300, 300}, "장수"}, {{328, 40, 456, 190}, "이름과 능력"}, {{328, 240, 456, 100}, "알림"},
    {{16, 352, 768, 86}, "특기"}, {{16, 450, 768, 86}, "전법"},
};

// Value boxes: object name, index in its control array, place, tool tip.
struct BoxPlace {
  NewGeneralRow box;
  const char* name;
  // Zero means the control stands alone and gets no "index" property, as with the birth year box.
  int index;
  QRect rect;
  const char* tooltip;
};
const BoxPlace kBoxPlaces[] = {
    {newGeneralRow("surname"), "바꿀이름", 1, {344, 76, 70, 24}, "성 (두 글자까지)"},
    {newGeneralRow("given_name"), "바꿀이름", 2, {424, 76, 70, 24}, "이름 (두 글자까지)"},
    {newGeneralRow("courtesy_name"), "바꿀이름", 3, {504, 76, 70, 24}, "자 (두 글자까지)"},
    {newGeneralRow("birth_year"), "출생", 0, {600, 76, 70, 24}, "태어난 해"},
    {newGeneralRow("war"), "능력치", 1, {420, 132, 60, 24}, "무력"},
    {newGeneralRow("intelligence"), "능력치", 2, {490, 132, 60, 24}, "지력"},
    {newGeneralRow("politics"), "능력치", 3, {560, 132, 60, 24}, "정치력"},
    {newGeneralRow("charm"), "능력치", 4, {630, 132, 60, 24}, "매력"},
    {newGeneralRow("war_exp"), "경험치", 1, {420, 164, 60, 24}, "무력 경험치"},
    {newGeneralRow("intelligence_exp"), "경험치", 2, {490, 164, 60, 24}, "지력 경험치"},
    {newGeneralRow("politics_exp"), "경험치", 3, {560, 164, 60, 24}, "정치력 경험치"},
    {newGeneralRow("charm_exp"), "경험치", 4, {630, 164, 60, 24}, "매력 경험치"},
};

// Captions and range hints: the ability captions and ranges are the new-general
// record's field table (the system table, whose ranges the boxes follow).
struct Caption {
  QString text;
  QRect rect;
  bool soft;
};
QString label(NewGeneralRow p) { return qs(keyRow(p).label); }
QString range(NewGeneralRow p) { return qs(records::rangeText(*fieldOf(Table::System, p))); }

void paintBackground(QPainter& p) {
  static const Caption captions[] = {
      {label(newGeneralRow("war")), {420, 110, 60, 20}, false},
      {label(newGeneralRow("intelligence")), {490, 110, 60, 20}, false},
      {label(newGeneralRow("politics")), {560, 110, 60, 20}, false},
      {label(newGeneralRow("charm")), {630, 110, 60, 20}, false},
      {QStringLiteral("능력치"), {344, 132, 70, 24}, false},
      {QStringLiteral("경험치"), {344, 164, 70, 24}, false},
      {range(newGeneralRow("war")), {700, 132, 70, 24}, true},
      {range(newGeneralRow("war_exp")), {700, 164, 70, 24}, true},
      {QStringLiteral("신장수 ") + range(newGeneralRow("birth_year")), {676, 76, 104, 24}, true},
      {QStringLiteral("성·이름·자는 두 글자(4바이트)까지 저장됩니다"), {344, 200, 420, 20}, true},
  };
  for (const auto& g : kGroups) theme::drawGroup(p, g.rect, QString::fromUtf8(g.caption));
  for (const auto& c : captions)
    theme::drawText(p, c.rect, c.text, c.soft ? 11 : 13, !c.soft,
                    c.soft ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter),
                    c.soft ? theme::color::inkSoft : theme::color::ink);
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
}

}  // namespace

NewGeneralWindow::NewGeneralWindow(ui::AppContext& context, QWidget* parent)
    : EditorDialog(context, {"신장수대화상자", kTitle, {800, 624}, paintBackground}, parent) {
  // The editor has to exist before the controls are filled, since fillList and showState read
  // everything from it. It gets the address of the shared lists, not a copy, so names read anew
  // there reach it.
  editor_ = std::make_unique<NewGeneralEditor>(EditorSetup{ctx_.folder(), &ctx_.lists});
  attach(*editor_);
  // After 예 in the question before another entry, the saved entry stays on show.
  helper_->setStayOnSavedRecord(true);
  buildControls();

  // Opening: the main window loses its open save (this window changes the
  // game's own files), then the list and entry 0.
  ctx_.dropOpenSlot();
  // The result is kept until the list and the boxes are filled, so that a failure is reported over
  // a complete window.
  const Status opened = editor_->open();
  fillList();
  showState();
  // The window stays after a failed first load: the other table may still be edited.
  if (!opened) helper_->reportOnShow(opened.error());
}

NewGeneralWindow::~NewGeneralWindow() = default;

void NewGeneralWindow::buildControls() {
  auto makeButton = [this](const QString& text, const char* name, QRect r) {
    return ui::pushButton(this, text, name, r);
  };

  장수리스트_콤보 = new ui::SearchCombo(this, "장수리스트_콤보", {28, 56, 276, 26});
  장수리스트_콤보->setFont(theme::font(12));
  connect(장수리스트_콤보, &ui::SearchCombo::entryChosen, this, [this](int entry) { listActivated(entry); });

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
  레코드_라벨->setStyleSheet(theme::labelStyle(theme::color::inkSoft));

  사진 = new QLabel(this);
  사진->setObjectName("사진");
  사진->setGeometry(kPictureRect);
  사진->setAlignment(Qt::AlignCenter);
  사진->setStyleSheet(theme::pictureWellStyle());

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
  카드로내보내기 = makeButton(QStringLiteral("카드로 내보내기"), "카드로내보내기", {166, 232, 130, 28});
  카드로내보내기->setToolTip(QStringLiteral("이 장수를 얼굴과 값을 담은 PNG 카드로 씁니다"));
  connect(카드로내보내기, &QPushButton::clicked, this, [this] {
    const QString path = ui::chooseFileToSave(this, QStringLiteral("카드로 내보내기"),
                                              QStringLiteral("장수 카드 (*.png)"), QStringLiteral("Cards"));
    if (!path.isEmpty()) exportCard(path);
  });
  카드가져오기 = makeButton(QStringLiteral("카드 가져오기"), "카드가져오기", {166, 266, 130, 28});
  카드가져오기->setToolTip(QStringLiteral("카드의 값과 얼굴 그림을 이 장수에 씁니다 (쓰기 전에 보여 줍니다)"));
  connect(카드가져오기, &QPushButton::clicked, this, [this] {
    const QString path = ui::chooseFileToOpen(this, QStringLiteral("카드 가져오기"),
                                              QStringLiteral("장수 카드 (*.png)"), QStringLiteral("Cards"));
    if (!path.isEmpty()) importCard(path);
  });

  얼굴이동 = ui::faceMoveButtons(this, {28, 306}, 34, {32, 26});
  for (int i = 1; i <= 8; ++i)
    connect(얼굴이동[i - 1], &QPushButton::clicked, this, [this, i] {
      editor_->moveFace(i);
      showFace();
    });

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
    if (isNameBox(place.box)) edit->setValidator(new ui::Cp949FieldValidator(records::kNamePartSize, edit));
    const NewGeneralRow b = place.box;
    boxes_[b.index] = edit;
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
    l->setStyleSheet(theme::labelStyle(i == 0 ? theme::color::seal : theme::color::ink));
    Label1[i] = l;
  }

  아이템편집 = makeButton(QStringLiteral("아이템 편집"), "아이템편집", {24, 570, 130, 36});
  아이템편집->setToolTip(QStringLiteral("시나리오의 아이템 정의를 고칩니다"));
  connect(아이템편집, &QPushButton::clicked, this, [this] { itemEditClicked(); });

  addSaveClose({572, 570, 100, 36}, {680, 570, 100, 36}, {360, 578, 200, 24}, [this] { saveClicked(); });
}

void NewGeneralWindow::fillList() {
  // Clearing and refilling a combo box changes its current entry; without the blocker that could
  // pass for a choice by the user.
  QSignalBlocker b(장수리스트_콤보);
  장수리스트_콤보->clear();
  // Positions run without gaps from 0, so an entry's position is also its row in the combo box.
  // showState relies on this when it selects a row by position.
  for (const auto& e : editor_->list()) 장수리스트_콤보->addItem(qs(e.name), e.position);
}

// Rebuilds the editor's list before the combo box, which is filled from it; showState then selects
// the shown entry again, as refilling has lost the selection.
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
  else 레코드_라벨->setText(QStringLiteral("시나리오 장수 %1번 (D_sce.s8)").arg(e->record));

  const bool editable = e && !e->isSeparator();
  for (const auto& place : kBoxPlaces) {
    QLineEdit* edit = box(place.box);
    const QString text = qs(ed.boxText(place.box));
    if (edit->text() != text) {
      QSignalBlocker b(edit);
      edit->setText(text);
    }
    // Experience: a field only the system record holds.
    const bool experience = keyRow(place.box).plain && !hasField(Table::Scenario, place.box);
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
  카드로내보내기->setEnabled(editable);
  카드가져오기->setEnabled(editable);
  저장_버튼->setEnabled(editable);
  얼굴번호->setText(QString::number(ed.얼굴번호()));
  showFace();
}

// Label and picture follow Ch_FaceNo, the number moved and restored by the face buttons; the
// hidden 얼굴번호 box is filled separately in showState.
void NewGeneralWindow::showFace() {
  임시얼굴번호_라벨->setText(QStringLiteral("얼굴 %1").arg(editor_->Ch_FaceNo()));
  BmpMake(editor_->Ch_FaceNo());
}

void NewGeneralWindow::BmpMake(int face) {
  // A number outside kMinFace to kMaxFace has no picture to look up, so an empty pixmap clears the
  // one shown before.
  const bool known = face >= gamefiles::kMinFace && face <= kMaxFace;
  사진->setPixmap(known ? smallFacePixmap(face, kPictureRect.size()) : QPixmap());
}

// Called with the number of a face whose picture was written; the picture is fetched again even
// when the shown number stays the same.
void NewGeneralWindow::faceWritten(int face) {
  editor_->faceWritten(face);
  showFace();
}

void NewGeneralWindow::SinDataLoadtRtn(int position) {
  // The error is shown first and the window drawn afterwards in either case, so the controls match
  // whatever the editor holds after a failed load.
  if (auto st = editor_->SinDataLoadtRtn(position); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::OrgDataLoadtRtn(int position) {
  if (auto st = editor_->OrgDataLoadtRtn(position); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::SaveSinJangsuRTN(int position) {
  // The helper runs the editor's save of the same name. The redraw afterwards picks up a changed
  // name for the list, and the focus returns to the list for the next choice.
  helper_->save([&] { return editor_->SaveSinJangsuRTN(position); });
  showState();
  장수리스트_콤보->setFocus();
}

void NewGeneralWindow::SaveOrgJangsuRTN(int position) {
  helper_->save([&] { return editor_->SaveOrgJangsuRTN(position); });
  showState();
  장수리스트_콤보->setFocus();
}

// Selects the shown entry again in the editor. Unlike the load methods it hands the error to the
// caller instead of showing it, and with nothing on show it succeeds without work.
Status NewGeneralWindow::reloadShown() {
  if (editor_->shownPosition() < 0) return Status::success();
  Status st = editor_->select(editor_->shownPosition());
  showState();
  return st;
}

// Both files are named whichever entry is on show, because the list mixes entries of the two
// tables.
QStringList NewGeneralWindow::shownFiles() const {
  return {QString::fromLatin1(gamefiles::sysfile::kFile), QString::fromLatin1(gamefiles::scenario::kFile)};
}

void NewGeneralWindow::listActivated(int entry) {
  // While the helper is busy the choice is dropped without a question or a redraw.
  if (helper_->busy()) return;
  // After 예 the saved entry stays the one on show; after 취소 or a failed
  // save the changed values stay.
  if (!helper_->confirmSwitch()) {
    // The combo box already stands on the newly chosen row; this puts it back on the entry still
    // on show.
    showState();
    return;
  }
  if (auto st = editor_->select(entry); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::boxTextChanged(NewGeneralRow b, QLineEdit* edit, const QString& text) {
  const QString ruled = qs(editor_->setBoxText(b, text.toStdString()));
  if (ruled != text) {
    QSignalBlocker blocker(edit);
    edit->setText(ruled);
    if (ruled == QStringLiteral("0")) edit->selectAll();  // the next key types over it
  }
}

void NewGeneralWindow::saveClicked() {
  const int position = editor_->shownPosition();
  if (position < 0) return;
  // Position 600 and above goes to the system table. The separators 598 and 599 would take the
  // other branch, but showState disables the save button while one is on show.
  if (position >= kFirstSystemPosition) SaveSinJangsuRTN(position);
  else SaveOrgJangsuRTN(position);
}

void NewGeneralWindow::faceEditClicked() {
  auto* window = new FaceWindow(ctx_, *this, this);
  // exec returns only when the face window is closed. It is deleted at once, since as a child it
  // would otherwise live on until this window goes.
  window->exec();
  delete window;
}

// Loads without asking about unsaved values, unlike listActivated; a negative position does
// nothing.
void NewGeneralWindow::showRecord(int position) {
  if (position >= kFirstSystemPosition) SinDataLoadtRtn(position);
  else if (position >= 0) OrgDataLoadtRtn(position);
}

bool NewGeneralWindow::exportCard(const QString& path) {
  const auto folder = ctx_.folder();
  auto fail = [this](const Error& e) {
    ui::showMessage(this, QStringLiteral("카드로 내보내기"), QString::fromStdString(e.message));
    return false;
  };
  auto source = cards::cardOfGeneral(folder, editor_->shownPosition());
  if (!source) return fail(source.error());
  auto palette = cards::readFacePalette(folder);
  if (!palette) return fail(palette.error());
  auto png = cards::cardPng(source->card, *palette);
  if (!png) return fail(png.error());
  if (auto s = cards::writeCardFile(ui::toPath(path), *png, folder); !s) return fail(s.error());
  return true;
}

void NewGeneralWindow::importCard(const QString& path) {
  const int position = editor_->shownPosition();
  // Unsaved values go first, as before showing another general.
  if (helper_->busy() || !helper_->confirmSwitch()) {
    showState();
    return;
  }
  auto card = cards::readCardFile(ui::toPath(path));
  if (!card) {
    ui::showMessage(this, QStringLiteral("카드 가져오기"), QString::fromStdString(card.error().message));
    return;
  }
  cards::CardImportWindow window(ctx_, position, std::move(*card), this);
  if (window.exec() != QDialog::Accepted) return;
  const auto folder = ctx_.folder();
  // A scenario general's name and face read anew everywhere. The routine
  // appends, so it fills lists of its own that replace the old ones whole.
  gamefiles::NameLists fresh;
  if (gamefiles::JangsuListRtn(folder, fresh)) {
    ctx_.lists.장수이름 = std::move(fresh.장수이름);
    ctx_.lists.장수얼굴번호 = std::move(fresh.장수얼굴번호);
  }
  editor_->SinJangsuListRtn();
  fillList();
  if (auto st = editor_->select(position); !st) helper_->showError(st.error());
  showState();
}

void NewGeneralWindow::itemEditClicked() { ctx_.openEditorWindow({ui::Editor::ItemDefinition}, this); }

}  // namespace ternolk::newgenerals
