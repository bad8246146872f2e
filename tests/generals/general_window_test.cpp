#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "ui/app_context.h"
#include "ui/picture_button.h"
#include "face_fixture.h"
#include "general_fixture.h"
#include "generals/general_window.h"
#include "support/modal_answerer.h"
#include "support/window_test.h"

using namespace ternolk;
using namespace ternolk::testing;
using generals::GeneralWindow;
using generals::testfx::GeneralFixture;
using ui::PictureButton;
namespace save = gamefiles::save;

class GeneralWindowTest : public QObject {
  Q_OBJECT

private:
  // The context is filled from the fixture's folder, so the fixture is declared first and outlives
  // it; cleanup keeps the same order.
  std::unique_ptr<GeneralFixture> g;
  std::unique_ptr<ui::AppContext> ctx;

  std::unique_ptr<GeneralWindow> open(int selected) {
    ctx->선택장수 = selected;
    auto w = std::make_unique<GeneralWindow>(*ctx);
    w->show();
    return w;
  }
  static QLineEdit* box(GeneralWindow& w, const char* name, int index = -1) {
    return control<QLineEdit>(w, name, index);
  }
  static QComboBox* combo(GeneralWindow& w, const char* name) { return control<QComboBox>(w, name); }
  Bytes saveBytes() const { return testing::readFile(g->saveFile()); }

private slots:
  void init() {
    g = std::make_unique<GeneralFixture>();
    g->setGeneral({.number = 10, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 4});  // 태수 of force 7
    g->setGeneral(
        {.number = 11, .force = 12, .statusClass = 0, .statusCode = 0, .officeGrade = 6});  // 군주 of force 12
    g->setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});  // 재야, no force
    g->setGeneral({.number = 42,
                   .force = 12,
                   .statusClass = 1,
                   .statusCode = 0,
                   .officeGrade = 5,
                   .location = 18});  // 일반 of force 12
    g->addNewGeneral(0, "일", 100);
    g->addNewGeneral(5, "오", 200, 70);  // blocks 1..4 stay empty
    g->setGeneral({.number = 605, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 2});
    generals::testfx::writeFacePictures(g->fx, {42, 200, 201});
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = g->fx.path().string();
    ctx->lists = g->lists();
    ctx->오픈파일번호 = std::to_string(generals::testfx::kDigit);
    ctx->CurYear = generals::testfx::kCurYear;
    ctx->pictureService = std::make_unique<pictures::PictureService>(ctx->folder());
  }
  void cleanup() {
    ctx.reset();
    g.reset();
  }

  void openingShowsThePlayersGeneral() {
    auto w = open(42);
    QCOMPARE(w->objectName(), QString("장수대화상자"));
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), QString("장42"));
    QCOMPARE(control<QLabel>(*w, "파일번호")->text(), QString("3"));
    QCOMPARE(control<QLabel>(*w, "Label1")->text(), QString("번 세이브 파일입니다."));
    QCOMPARE(box(*w, "장수번호")->text(), QString("42"));
    QCOMPARE(combo(*w, "장수리스트_콤보")->count(), 602);
    QCOMPARE(combo(*w, "장수리스트_콤보")->itemText(601), QString("신오"));
    QCOMPARE(combo(*w, "세력_콤보")->currentText(), QString("12 · 장11"));  // its ruler, general 11
    QCOMPARE(combo(*w, "소재_콤보")->currentText(), QString("도시19"));
    QCOMPARE(combo(*w, "신분_콤보")->currentText(), QString("일반"));
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("사품관"));
    QCOMPARE(box(*w, "능력치", 1)->text(), QString("42"));
    QCOMPARE(box(*w, "능력치", 1)->toolTip(), QString("무력"));
    QCOMPARE(box(*w, "경험치", 4)->toolTip(), QString("매력 경험치"));
    QCOMPARE(box(*w, "임관_값")->text(), QString("11"));
    QCOMPARE(combo(*w, "실행_콤보")->count(), 3);
    QCOMPARE(combo(*w, "건강_콤보")->itemText(1), QString("중사"));
    for (const char* name : {"친밀_콤보", "성별_콤보", "군단_콤보"}) QVERIFY(combo(*w, name));
    QCOMPARE(w->findChildren<PictureButton*>("특기_버튼").size(), 26);
    QCOMPARE(w->findChildren<PictureButton*>("전법_레벨").size(), 15);
    QCOMPARE(w->findChildren<QLabel*>("전법_버튼").size(), 15);
    QCOMPARE(control<PictureButton>(*w, "전법_레벨", 4)->toolTip(), QString("기술"));
    QCOMPARE(control<QPushButton>(*w, "전체특기")->toolTip(), QString("모든 특기를 배움"));
    QCOMPARE(control<QPushButton>(*w, "전체전법")->toolTip(), QString("모든 전법을 배움"));
    QCOMPARE(control<QPushButton>(*w, "아이템레벨")->text(), QString("ITEM 사기"));
    QCOMPARE(control<PictureButton>(*w, "저장_버튼")->toolTip(), QString("저장"));
    QCOMPARE(control<PictureButton>(*w, "닫음_버튼")->toolTip(), QString("닫기"));
    // A scenario general: no face moves, no restore, no face number, no birth year.
    QVERIFY(!control<QPushButton>(*w, "얼굴이동", 1)->isVisible());
    QVERIFY(!control<QPushButton>(*w, "복구")->isVisible());
    QVERIFY(!control<QLabel>(*w, "임시얼굴번호_라벨")->isVisible());
    QVERIFY(!box(*w, "출생")->isEnabled());
    QCOMPARE(box(*w, "출생")->text(), QString("----"));
    // The face comes from the picture service.
    QVERIFY(!control<QLabel>(*w, "사진")->pixmap().isNull());
    QCOMPARE(w->JangsuEditing(), 0);
  }

  void valueBoxesCorrectThemselves() {
    auto w = open(42);
    auto* loyalty = box(*w, "충성_값");
    typeInto(loyalty, "abc");
    QCOMPARE(loyalty->text(), QString("0"));
    QCOMPARE(w->JangsuEditing(), 1);
    typeInto(loyalty, "150");
    QCOMPARE(loyalty->text(), QString("100"));
    typeInto(loyalty, "-5");
    // A negative number is left standing in the box; the range check on saving is what refuses it,
    // as refusedSaveShowsTheFieldAndWritesNothing shows.
    QCOMPARE(loyalty->text(), QString("-5"));
    auto* money = box(*w, "소지금_값");
    typeInto(money, "10000");
    QCOMPARE(money->text(), QString("10000"));
    typeInto(money, "10001");
    QCOMPARE(money->text(), QString("9999"));
    auto* years = box(*w, "임관_값");
    // 90 is the most that 190 allows, stored as 1. One more year would need stored 0, which reads
    // as no service.
    typeInto(years, "90");
    QCOMPARE(years->text(), QString("90"));
    typeInto(years, "91");
    QCOMPARE(years->text(), QString("0"));
    // Backspace alone counts as a change.
    auto w2 = open(42);
    // End puts the cursor behind the last digit so that Backspace has something to delete. Moving
    // the cursor is no change in itself.
    QTest::keyClick(box(*w2, "행동력_값"), Qt::Key_End);
    QCOMPARE(w2->JangsuEditing(), 0);
    QTest::keyClick(box(*w2, "행동력_값"), Qt::Key_Backspace);
    QCOMPARE(w2->JangsuEditing(), 1);
  }

  // The choice of force decides which status list is offered, and the status in turn decides
  // whether an office can be held. Changing the force must therefore refill and reselect both
  // boxes, in either direction.
  void forceAndStatusCascades() {
    auto w = open(12);
    QCOMPARE(combo(*w, "세력_콤보")->currentText(), QString("없음"));
    QCOMPARE(combo(*w, "신분_콤보")->itemText(0), QString("두령"));
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("------"));
    QVERIFY(!combo(*w, "직위_콤보")->isEnabled());
    choose(combo(*w, "세력_콤보"), 0);
    QCOMPARE(combo(*w, "세력_콤보")->currentText(), QString("12 · 장11"));  // its ruler, general 11
    QCOMPARE(combo(*w, "신분_콤보")->currentText(), QString("일반"));
    QCOMPARE(combo(*w, "신분_콤보")->itemText(0), QString("군주"));
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("구품관"));
    QVERIFY(combo(*w, "직위_콤보")->isEnabled());
    QCOMPARE(w->JangsuEditing(), 1);
    // Back to no force: 재야 and a disabled "------".
    choose(combo(*w, "세력_콤보"), combo(*w, "세력_콤보")->count() - 1);
    QCOMPARE(combo(*w, "신분_콤보")->currentText(), QString("재야"));
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("------"));
    QVERIFY(!combo(*w, "직위_콤보")->isEnabled());
  }

  void unlistedForceIsShownPlainlyAndKept() {
    auto r = g->record(20);
    r[0] = 99;
    g->setRecord(20, r);
    auto w = open(10);  // force 7 first, so a stale force would show
    // Nothing has been edited yet, so this switch raises no question and needs no answerer.
    choose(combo(*w, "장수리스트_콤보"), 20);
    auto* force = combo(*w, "세력_콤보");
    QCOMPARE(force->currentIndex(), -1);
    QCOMPARE(force->placeholderText(), QString("99 (목록 밖)"));
    typeInto(box(*w, "능력치", 1), "12");
    click(control<PictureButton>(*w, "저장_버튼"));
    // With no row selected the box has no force to offer, so saving must keep the byte already in
    // the record while still writing the edited ability.
    QCOMPARE(int(g->record(20)[0]), 99);
    QCOMPARE(int(g->record(20)[2]), 12);
  }

  void rulerShowsNoOfficeUntilMadeGovernor() {
    auto w = open(11);
    QCOMPARE(combo(*w, "신분_콤보")->currentText(), QString("군주"));
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("------"));
    QVERIFY(!combo(*w, "직위_콤보")->isEnabled());
    choose(combo(*w, "신분_콤보"), 2);
    // Record 11 holds grade 6, yet the box starts at 구품관, as it does for general 12 on joining a
    // force.
    QCOMPARE(combo(*w, "직위_콤보")->currentText(), QString("구품관"));
    QVERIFY(combo(*w, "직위_콤보")->isEnabled());
    // Moving a 태수 makes it 일반.
    choose(combo(*w, "소재_콤보"), 30);
    QCOMPARE(combo(*w, "신분_콤보")->currentText(), QString("일반"));
  }

  void skillAndTacticClicksCycle() {
    auto w = open(42);
    // Widget indexes count from 1 and tactics() from 0, so this is tactics()[2]. It is the low
    // nibble of byte 61, which the fixture sets to 12, level 5.
    auto* level = control<PictureButton>(*w, "전법_레벨", 3);
    auto* name = control<QLabel>(*w, "전법_버튼", 3);
    const QImage startLevel = level->pixmap().toImage(), startName = name->pixmap().toImage();
    click(level);  // level 5 -> 6 (완)
    QVERIFY(level->pixmap().toImage() != startLevel);
    // The cycle has seven steps, 0 to 6. With the first click these six make 6, 0, 1, 2, 3, 4, 5,
    // back at the start.
    for (int i = 0; i < 6; ++i) click(level);
    QCOMPARE(level->pixmap().toImage(), startLevel);
    QCOMPARE(name->pixmap().toImage(), startName);
    QCOMPARE(w->editor().tactics()[2], 5);
    // The flag stays set although the level is 5 again: it records that something was clicked, not
    // that a value differs.
    QCOMPARE(w->JangsuEditing(), 1);

    auto* skill = control<PictureButton>(*w, "특기_버튼", 19);  // 용맹
    // The starting state comes from the fixture's byte pattern, so the test compares with the
    // first picture instead of assuming on or off.
    const QImage startSkill = skill->pixmap().toImage();
    click(skill);
    QVERIFY(skill->pixmap().toImage() != startSkill);
    click(skill);
    QCOMPARE(skill->pixmap().toImage(), startSkill);

    click(control<QPushButton>(*w, "전체전법"));
    click(control<QPushButton>(*w, "전체특기"));
    // Learning everything stops at level 6, the top of the click cycle, although nibbles 14 and 15
    // decode to 7 and 8.
    for (int t : w->editor().tactics()) QCOMPARE(t, 6);
    for (bool s : w->editor().skills()) QVERIFY(s);
  }

  // Cancel drops the edit and still moves on to the chosen general; it does not stay. OK first
  // writes the general being left, then moves on.
  void switchingAsksTheQuestion() {
    const Bytes original = saveBytes();
    auto w = open(42);
    typeInto(box(*w, "능력치", 1), "77");
    {
      ModalAnswerer no("CancelButton");
      choose(combo(*w, "장수리스트_콤보"), 10);
      QCOMPARE(no.questions, 1);
    }
    QCOMPARE(box(*w, "장수번호")->text(), QString("10"));
    QCOMPARE(saveBytes(), original);
    QCOMPARE(w->JangsuEditing(), 0);

    typeInto(box(*w, "능력치", 2), "88");
    {
      ModalAnswerer yes("OKButton");
      choose(combo(*w, "장수리스트_콤보"), 42);
      QCOMPARE(yes.questions, 1);
    }
    QCOMPARE(box(*w, "장수번호")->text(), QString("42"));
    QCOMPARE(g->record(10)[3], 88);  // written to the general that was on show
    // A save may touch the general's 88-byte record and its 4-byte location entry. A stray write
    // anywhere else in the file fails here.
    QVERIFY(testing::changesOnlyWithin(original, saveBytes(),
                                       {{save::generalOffset(10), save::generalOffset(10) + 88},
                                        {save::locationOffset(10), save::locationOffset(10) + 4}}));
    // Without a change nothing is asked.
    ModalAnswerer none;
    choose(combo(*w, "장수리스트_콤보"), 11);
    QCOMPARE(none.questions, 0);
  }

  // As a user types: the keys go to the widget that has the focus once the
  // list is clicked, Enter from the main keyboard or the keypad.
  void enterSearchesTheList_data() {
    QTest::addColumn<int>("enterKey");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }
  void enterSearchesTheList() {
    QFETCH(int, enterKey);
    QFETCH(int, modifiers);
    // The names are changed in the context alone, not on disk, and before open, because the window
    // takes its list from there.
    ctx->lists.장수이름[7] = "조조 맹덕";
    ctx->lists.장수이름[30] = "조운";
    auto w = open(42);
    auto* list = combo(*w, "장수리스트_콤보");
    w->activateWindow();
    list->setFocus();
    // Focus may rest on the combo box or on its line edit. Sending the keys to whichever holds it
    // follows the path of real typing, where Enter could be swallowed on the way.
    QWidget* typed = w->focusWidget();
    QVERIFY(typed == list || typed == list->lineEdit());
    auto search = [&](const QString& text) {
      // Selecting the old text makes the typed text replace it instead of adding to it.
      list->lineEdit()->selectAll();
      typeText(typed, text);
      QTest::keyClick(typed, Qt::Key(enterKey), Qt::KeyboardModifiers(modifiers));
    };
    search("조");
    QCOMPARE(box(*w, "장수번호")->text(), QString("7"));
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), QString("조조 맹덕"));
    QCOMPARE(list->currentIndex(), 7);
    // The match may lie inside a name: 운 finds 조운.
    search("운");
    QCOMPARE(box(*w, "장수번호")->text(), QString("30"));
    {
      ModalAnswerer answers;  // "찾지 못했습니다"
      search("없는이름");
      QCOMPARE(answers.messages.size(), 1);
    }
    QCOMPARE(box(*w, "장수번호")->text(), QString("30"));
    // After a failed search the box must show the current general again, not the text that was
    // typed.
    QCOMPARE(list->currentText(), list->itemText(30));
    QCOMPARE(w->JangsuEditing(), 0);
  }

  void savingGeneral42ChangesOnlyItsAreas() {
    const Bytes before = saveBytes();
    const int hadSkill = g->record(42)[56] & 0x80;
    auto w = open(42);
    typeInto(box(*w, "능력치", 3), "99");
    typeInto(box(*w, "충성_값", 0), "150");
    typeInto(box(*w, "소지금_값"), "-250");
    typeInto(box(*w, "공적_값"), "65535");
    click(control<PictureButton>(*w, "특기_버튼", 1));
    click(control<PictureButton>(*w, "전법_레벨", 15));
    choose(combo(*w, "직위_콤보"), 8);
    choose(combo(*w, "소재_콤보"), 4);
    {
      ModalAnswerer answers;
      click(control<PictureButton>(*w, "저장_버튼"));
      QCOMPARE(answers.questions, 0);  // saving asks nothing
      QVERIFY(answers.messages.isEmpty());
    }
    QCOMPARE(w->JangsuEditing(), 0);
    const Bytes after = saveBytes();
    const auto rec = save::generalOffset(42), loc = save::locationOffset(42);
    QCOMPARE(rec, std::uint64_t(6668));
    QVERIFY(testing::changesOnlyWithin(before, after, {{rec, rec + 88}, {loc, loc + 4}}));
    const auto r = g->record(42);
    QCOMPARE(int(r[4]), 99);
    QCOMPARE(int(r[10]), 100);
    QCOMPARE(int(getI16(r, 80)), -250);
    QCOMPARE(int(getU16(r, 34)), 65535);
    QCOMPARE(int(r[56] & 0x80), hadSkill ^ 0x80);  // 귀모 toggled
    QCOMPARE(int(r[67] & 0x0F), 13);               // level 5 raised to 6
    QCOMPARE(generals::officeGrade(r), 8);
    QCOMPARE(generals::locationIndex(g->location(42)), 4);
  }

  void savingGeneral605WritesItsBlockAndFace() {
    const Bytes before = saveBytes();
    auto w = open(605);
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), QString("신오"));
    QVERIFY(control<QPushButton>(*w, "얼굴이동", 5)->isVisible());
    QCOMPARE(control<QLabel>(*w, "임시얼굴번호_라벨")->text(), QString("얼굴 200"));
    QVERIFY(box(*w, "출생")->isEnabled());
    QCOMPARE(box(*w, "출생")->text(), QString("170"));
    click(control<QPushButton>(*w, "얼굴이동", 5));  // ">"
    QCOMPARE(control<QLabel>(*w, "임시얼굴번호_라벨")->text(), QString("얼굴 201"));
    typeInto(box(*w, "출생"), "185");
    QCOMPARE(w->JangsuEditing(), 1);
    typeInto(box(*w, "경험치", 2), "33");
    click(control<PictureButton>(*w, "저장_버튼"));
    const Bytes after = saveBytes();
    const auto rec = save::generalOffset(605), loc = save::locationOffset(605), blk = save::newGeneralBlockOffset(5);
    QCOMPARE(blk, std::uint64_t(67672));
    QVERIFY(testing::changesOnlyWithin(before, after, {{rec, rec + 88}, {loc, loc + 4}, {blk, blk + 60}}));
    // 185 is stored as 185 - 100 = 85.
    QCOMPARE(int(after[blk + 36]), 85);
    QCOMPARE(int(getI16(std::span(after).subspan(blk + 48, 2), 0)), 201);
    QCOMPARE(int(g->record(605)[7]), 33);
    // Saving must also refresh the lists in the context, or code that reads them would go on
    // showing face 200.
    QCOMPARE(ctx->lists.newGeneral(generals::testfx::kSlot, 5)->face, 201);
    // Restore now goes back to the saved face.
    click(control<QPushButton>(*w, "얼굴이동", 8));
    QCOMPARE(control<QLabel>(*w, "임시얼굴번호_라벨")->text(), QString("얼굴 745"));
    click(control<QPushButton>(*w, "복구"));
    QCOMPARE(control<QLabel>(*w, "임시얼굴번호_라벨")->text(), QString("얼굴 201"));
  }

  void refusedSaveShowsTheFieldAndWritesNothing() {
    const Bytes before = saveBytes();
    auto w = open(605);
    typeInto(box(*w, "능력치", 1), "-5");
    {
      ModalAnswerer answers;
      click(control<PictureButton>(*w, "저장_버튼"));
      QCOMPARE(answers.messages, QStringList{"무력 값이 범위(0~100)를 벗어났습니다: -5"});
    }
    QCOMPARE(saveBytes(), before);
    // A refused save keeps the edit pending, so the value can still be corrected and leaving still
    // asks.
    QCOMPARE(w->JangsuEditing(), 1);
    // Leaving with "예" fails the same way and keeps the general on show.
    ModalAnswerer yes("OKButton");
    // One question, then one message from the failed save. The switch must be called off, or the
    // edit would be lost without having been written.
    choose(combo(*w, "장수리스트_콤보"), 3);
    QCOMPARE(yes.questions, 1);
    QCOMPARE(yes.messages.size(), 1);
    QCOMPARE(box(*w, "장수번호")->text(), QString("605"));
    QCOMPARE(saveBytes(), before);
  }

  // Another program sets 충성 and 명성 while 충성 is typed: Ctrl+S asks, naming
  // 충성 with the file's value and the typed one; 아니오 writes nothing, 예
  // writes 충성 alone and keeps the other program's 명성.
  void aSaveKeepsAnotherProgramsFieldAndAsksAboutTheOneTyped() {
    auto w = open(42);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    typeInto(box(*w, "충성_값"), "70");
    const auto at = save::generalOffset(42);
    patchFile(g->saveFile(), at + 10, Bytes{10});    // 충성 (another program)
    patchFile(g->saveFile(), at + 38, Bytes{1, 0});  // 명성
    const Bytes theirs = saveBytes();
    {
      ModalAnswerer no;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("장수 42 충성: 파일 10, 고친 값 70")),
               qPrintable(no.messages[0]));
      QVERIFY(!no.messages[0].contains(QStringLiteral("명성")));
    }
    QCOMPARE(saveBytes(), theirs);
    // The question closed: a window manager gives the window back its activation, the offscreen platform does not.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(QApplication::focusWidget());
    {
      ModalAnswerer yes;
      yes.yes = true;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(yes.messages.size(), 1);
    }
    Bytes expected = theirs;
    expected[at + 10] = 70;
    QCOMPARE(saveBytes(), expected);
    // The window shows what the file holds now.
    QCOMPARE(box(*w, "명성_값")->text(), QString("1"));
    QCOMPARE(w->JangsuEditing(), 0);
  }

  // A field only another program changed is kept without a question.
  void aFieldOnlyAnotherProgramChangedIsKeptSilently() {
    auto w = open(605);
    typeInto(box(*w, "출생"), "180");
    const auto at = save::generalOffset(605);
    patchFile(g->saveFile(), at + 38, Bytes{1, 0});                                                  // 명성
    patchFile(g->saveFile(), save::newGeneralBlockOffset(5) + save::kBlockFace, Bytes{0x2c, 0x01});  // 얼굴 300
    const Bytes theirs = saveBytes();
    ModalAnswerer answers;
    click(control<PictureButton>(*w, "저장_버튼"));
    QCOMPARE(answers.messages, QStringList{});
    Bytes expected = theirs;
    expected[save::newGeneralBlockOffset(5) + save::kBlockBirth] = 80;
    QCOMPARE(saveBytes(), expected);
  }

  void closingAsksAndHides() {
    auto w = open(42);
    typeInto(box(*w, "봉록_값"), "1");
    ModalAnswerer no("CancelButton");
    click(control<PictureButton>(*w, "닫음_버튼"));
    QCOMPARE(no.questions, 1);
    QVERIFY(!w->isVisible());
    // The fixture's salary of 200 is still in the file, so Cancel on closing discards the edit.
    QCOMPARE(int(g->record(42)[12]), 200);
  }

  void fileProblemsGiveAMessage() {
    {
      auto w = open(42);
      typeInto(box(*w, "능력치", 1), "60");
      const Bytes before = saveBytes();
      // Taking away write permission makes the save fail. This needs an account bound by
      // permission bits; root would write regardless.
      std::filesystem::permissions(g->saveFile(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
      ModalAnswerer answers;
      click(control<PictureButton>(*w, "저장_버튼"));
      QCOMPARE(answers.messages.size(), 1);
      QVERIFY(answers.messages[0].contains("svd_02.sav"));
      // Write permission has to come back before the block ends, whatever the save did, so that
      // the file is left as it was found.
      std::filesystem::permissions(g->saveFile(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      QCOMPARE(saveBytes(), before);
    }
    std::filesystem::remove(g->saveFile());
    ModalAnswerer answers;
    auto w = open(42);
    // The message may appear only once the event loop runs, after open has returned, so the test
    // keeps retrying for a while instead of checking once.
    QTRY_COMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages[0].contains("svd_02.sav"));
    QVERIFY(!control<PictureButton>(*w, "저장_버튼")->isEnabled());
  }
};

// Supplies main with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GeneralWindowTest)
#include "general_window_test.moc"
