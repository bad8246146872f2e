#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "ui/app_context.h"
#include "cities/city_map_art.h"
#include "cities/city_map_button.h"
#include "cities/city_window.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"

using namespace ternolk;
using cities::CityMapButton;
using cities::CityRow;
using cities::cityRow;
using cities::CityWindow;
using ternolk::testing::ModalAnswerer;
using ternolk::testing::typeInto;
using ternolk::testing::typeText;
namespace save = gamefiles::save;

namespace {

// File digits count from 0 and slots from 1, so digit 3 is svd_03.sav and the window shows it as
// 4.
constexpr int kDigit = 3;  // slot 4

}  // namespace

class CityWindowTest : public QObject {
  Q_OBJECT

private:
  // Declared before ctx and reset after it, because ctx holds the path of this folder and must not
  // outlive it.
  std::unique_ptr<testing::FixtureFolder> fx;
  std::unique_ptr<ui::AppContext> ctx;

  std::filesystem::path saveFile() const { return fx->file(gamefiles::slotFileName(kDigit)); }

  std::unique_ptr<CityWindow> open() {
    auto w = std::make_unique<CityWindow>(*ctx);
    w->show();
    return w;
  }
  static CityMapButton* mapButton(CityWindow& w, int n) {
    for (auto* b : w.findChildren<CityMapButton*>("도시버튼"))
      if (b->property("index").toInt() == n) return b;
    return nullptr;
  }
  static QLineEdit* field(CityWindow& w, const char* name, int index = 0) {
    for (auto* e : w.findChildren<QLineEdit*>(name))
      if (index == 0 || e->property("index").toInt() == index) return e;
    return nullptr;
  }
  static void hover(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(8, 8), w->mapToGlobal(QPointF(8, 8)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  void setCityRecord(int n, CityRow f, std::uint32_t stored) {
    cities::CityRecord r{};
    auto bytes = testing::readFile(saveFile());
    std::copy_n(bytes.begin() + save::cityOffset(n), r.size(), r.begin());
    putStoredValue(r, f, stored);
    testing::patchFile(saveFile(), save::cityOffset(n), Bytes(r.begin(), r.end()));
  }
  void setOwner(int city, int owner, int force) {
    testing::patchFile(saveFile(), save::cityOffset(city), Bytes{static_cast<std::uint8_t>(owner)});
    testing::patchFile(saveFile(), save::ownerEntryOffset(owner) + 3, Bytes{static_cast<std::uint8_t>(force)});
  }
  static testing::Range fieldRange(int city, CityRow f) {
    const auto off = save::cityOffset(city) + cities::fieldSpec(f).offset;
    return {off, off + static_cast<std::uint64_t>(cities::fieldSpec(f).width)};
  }

private slots:
  void init() {
    fx = std::make_unique<testing::FixtureFolder>();
    fx->writeSave(kDigit);
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = fx->path().string();
    ctx->오픈파일번호 = std::to_string(kDigit);
    for (int n = 1; n <= 50; ++n) ctx->lists.도시이름.push_back("도시" + std::to_string(n));
    ctx->lists.도시이름[6] = "진양";
    ctx->lists.도시이름[19] = "양평";
    setCityRecord(1, cityRow("gold"), 1234);
    setCityRecord(2, cityRow("gold"), 5678);
  }
  void cleanup() {
    ctx.reset();
    fx.reset();
  }

  // City 2 must be white although its force 2 paints city 1 red, because owner 68 stands for no
  // owner. Cities 3 and 4 have forces 25 and 23, which share one colour.
  void openingShowsCityOneWithTheSelectionMarkerAndForceColours() {
    setOwner(1, 4, 2);
    setOwner(2, 68, 2);
    setOwner(3, 7, 25);
    setOwner(4, 9, 23);
    setOwner(5, 10, 40);
    auto w = open();
    QCOMPARE(w->objectName(), QString("도시대화상자"));
    QCOMPARE(w->size(), QSize(608, 500));
    QCOMPARE(w->currentCity(), 1);
    QCOMPARE(mapButton(*w, 1)->marker(), CityMapButton::Marker::Selection);
    for (int n = 2; n <= 50; ++n) QCOMPARE(mapButton(*w, n)->marker(), CityMapButton::Marker::None);
    QCOMPARE(w->findChild<QLabel*>("파일번호")->text(), QString("4"));
    QCOMPARE(w->findChild<QLabel*>("Label1")->text(), QString("번 세이브 파일입니다."));
    // The name label follows the mouse and not the selection, so it stays empty until a city is
    // hovered.
    QCOMPARE(w->findChild<QLabel*>("임시도시이름")->text(), QString());
    QCOMPARE(field(*w, "금")->text(), QString("1234"));
    QCOMPARE(mapButton(*w, 1)->fill(), QColor(200, 0, 0));
    QCOMPARE(mapButton(*w, 2)->fill(), QColor(255, 255, 255));
    QCOMPARE(mapButton(*w, 3)->fill(), mapButton(*w, 4)->fill());
    QCOMPARE(mapButton(*w, 3)->fill(), QColor(72, 175, 152));
    QCOMPARE(mapButton(*w, 7)->toolTip(), QString("진양"));
    auto* list = w->findChild<QComboBox*>("도시이름_콤보");
    QCOMPARE(list->count(), 50);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(w->findChild<QPushButton*>("민심_버튼")->text(), QString("선택장수 민심 최고(31)"));
    QCOMPARE(w->findChild<QWidget*>("저장_버튼")->toolTip(), QString("저장"));
    QCOMPARE(w->findChild<QWidget*>("닫음_버튼")->toolTip(), QString("닫기"));
  }

  void everyControlStandsAtItsPlace() {
    auto w = open();
    const struct {
      const char* name;
      int index;
      QRect rect;
    } places[] = {
        {"임시도시이름", 0, {30, 61, 70, 20}},    {"민심_버튼", 0, {439, 54, 148, 28}},
        {"도시이름_콤보", 0, {439, 85, 147, 24}}, {"도시인구", 0, {490, 118, 88, 18}},
        {"내정", 1, {504, 181, 69, 18}},          {"내정", 2, {504, 205, 69, 18}},
        {"내정", 5, {504, 229, 69, 18}},          {"내정", 4, {504, 253, 69, 18}},
        {"내정", 3, {504, 277, 69, 18}},          {"금", 0, {490, 336, 88, 18}},
        {"군량", 0, {490, 360, 88, 18}},          {"병사", 0, {490, 383, 88, 18}},
        {"파일번호", 0, {15, 422, 32, 44}},       {"Label1", 0, {52, 447, 165, 17}},
        {"저장_버튼", 0, {426, 429, 70, 39}},     {"닫음_버튼", 0, {517, 429, 70, 39}},
    };
    for (const auto& place : places) {
      QWidget* found = nullptr;
      for (auto* c : w->findChildren<QWidget*>(place.name))
        if (place.index == 0 || c->property("index").toInt() == place.index) found = c;
      QVERIFY2(found, place.name);
      QCOMPARE(found->geometry(), place.rect);
    }
    const std::pair<int, QPoint> spots[] = {{1, {367, 64}},   {10, {338, 134}}, {18, {205, 183}}, {29, {376, 269}},
                                            {42, {126, 215}}, {49, {28, 338}},  {50, {46, 379}}};
    for (const auto& [n, at] : spots) QCOMPARE(mapButton(*w, n)->geometry(), QRect(at, QSize(16, 16)));
    QCOMPARE(w->findChildren<CityMapButton*>("도시버튼").size(), qsizetype(50));
    for (const char* name : {"도시인구", "금", "군량", "병사"}) QVERIFY(field(*w, name)->alignment() & Qt::AlignRight);
  }

  // Along one axis of the 14 pixels, 0 and 13 are the coloured frame, 1, 2 and 12 belong to the
  // white ring, and 3 to 10 form the coloured inner square of 8 by 8.
  void markerImagesHaveFrameRingAndInnerSquare() {
    const QImage img = cities::markerImage(QColor(255, 0, 0));
    QCOMPARE(img.size(), QSize(14, 14));
    const QColor red(255, 0, 0), white(255, 255, 255);
    for (int i = 0; i < 14; ++i) {
      QCOMPARE(img.pixelColor(i, 0), red);
      QCOMPARE(img.pixelColor(13, i), red);
    }
    for (int i = 1; i <= 12; ++i) {
      QCOMPARE(img.pixelColor(i, 1), white);
      QCOMPARE(img.pixelColor(i, 2), white);
      QCOMPARE(img.pixelColor(12, i), white);
    }
    for (int y = 3; y <= 10; ++y)
      for (int x = 3; x <= 10; ++x) QCOMPARE(img.pixelColor(x, y), red);
  }

  void hoveringMovesTheHoverMarkerAndKeepsTheSelection() {
    auto w = open();
    hover(mapButton(*w, 5));
    QCOMPARE(w->findChild<QLabel*>("임시도시이름")->text(), QString("도시5"));
    QCOMPARE(mapButton(*w, 5)->marker(), CityMapButton::Marker::Hover);
    QCOMPARE(mapButton(*w, 1)->marker(), CityMapButton::Marker::Selection);
    hover(mapButton(*w, 7));
    QCOMPARE(mapButton(*w, 5)->marker(), CityMapButton::Marker::None);
    QCOMPARE(mapButton(*w, 7)->marker(), CityMapButton::Marker::Hover);
    // The selected city keeps its selection marker even under the mouse, while the label still
    // changes to its name and the previous hover marker goes away.
    hover(mapButton(*w, 1));
    QCOMPARE(mapButton(*w, 1)->marker(), CityMapButton::Marker::Selection);
    QCOMPARE(mapButton(*w, 7)->marker(), CityMapButton::Marker::None);
    QCOMPARE(w->findChild<QLabel*>("임시도시이름")->text(), QString("도시1"));

    // Hovering has not changed the current city; the click does. The point (8, 8) is the middle of
    // a 16 by 16 button.
    QTest::mouseClick(mapButton(*w, 9), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(w->currentCity(), 9);
    QCOMPARE(mapButton(*w, 9)->marker(), CityMapButton::Marker::Selection);
    QCOMPARE(mapButton(*w, 1)->marker(), CityMapButton::Marker::None);
  }

  void typedValueAndAnotherCityAsksAndYesSavesTheOldCity() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    typeInto(field(*w, "금"), "777");
    QCOMPARE(w->editor().changed(), true);
    {
      ModalAnswerer answer("OKButton");
      QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
      QCOMPARE(answer.questions, 1);
    }
    QCOMPARE(w->currentCity(), 2);
    QCOMPARE(field(*w, "금")->text(), QString("5678"));
    QCOMPARE(w->editor().changed(), false);
    const Bytes after = testing::readFile(saveFile());
    const auto off = save::cityOffset(1) + 36;
    QCOMPARE(Bytes(after.begin() + off, after.begin() + off + 4), (Bytes{0x09, 0x03, 0, 0}));
    QVERIFY(testing::changesOnlyWithin(before, after, {fieldRange(1, cityRow("gold"))}));
  }

  void answeringCancelStaysOnTheCityWithTheTypedValues() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    typeInto(field(*w, "금"), "777");
    {
      ModalAnswerer answer("취소_버튼");
      QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
      QCOMPARE(answer.questions, 1);
    }
    QCOMPARE(w->currentCity(), 1);
    // The list has to agree with the city on show, so a cancelled switch must leave it at index 0,
    // which is city 1.
    QCOMPARE(w->findChild<QComboBox*>("도시이름_콤보")->currentIndex(), 0);
    QCOMPARE(field(*w, "금")->text(), QString("777"));
    QCOMPARE(w->editor().changed(), true);
    {
      // The same answer to the question asked on closing must keep the window open.
      ModalAnswerer answer("취소_버튼");
      QTest::mouseClick(w->findChild<QWidget*>("닫음_버튼"), Qt::LeftButton);
      QCOMPARE(answer.questions, 1);
    }
    QVERIFY(w->isVisible());
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  void aSaveShowsAFadingNoteAndAFailedSaveOnlyItsMessage() {
    auto w = open();
    auto* note = w->findChild<QLabel*>("저장알림_라벨");
    QVERIFY(note);
    QVERIFY(!note->isVisible());
    typeInto(field(*w, "금"), "9");
    {
      ModalAnswerer answer;
      QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
      QVERIFY(answer.messages.isEmpty());
    }
    QVERIFY(note->isVisible());
    QVERIFY2(QRegularExpression(QStringLiteral("^저장했습니다 \\d\\d:\\d\\d:\\d\\d$")).match(note->text()).hasMatch(),
             qPrintable(note->text()));
    // The note has to be gone before the second half begins, or its absence after the failed save
    // would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 8000);

    // With no further argument, permissions() replaces the whole mode, which leaves the file
    // without any write permission.
    std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read);
    typeInto(field(*w, "금"), "8");
    ModalAnswerer answer;
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    QCOMPARE(answer.messages.size(), 1);
    QVERIFY(!note->isVisible());
  }

  void answeringNoLosesTheTypedValues() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    typeInto(field(*w, "금"), "777");
    {
      ModalAnswerer answer("CancelButton");
      QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
      QCOMPARE(answer.questions, 1);
    }
    QCOMPARE(w->currentCity(), 2);
    QCOMPARE(w->editor().changed(), false);
    QCOMPARE(testing::readFile(saveFile()), before);
    // The list returns to city 1 without a question: nothing was typed since.
    ModalAnswerer answer;
    auto* list = w->findChild<QComboBox*>("도시이름_콤보");
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself to act as that choice.
    list->setCurrentIndex(0);
    emit list->activated(0);
    QCOMPARE(answer.questions, 0);
    QCOMPARE(field(*w, "금")->text(), QString("1234"));
  }

  // Delete enters no character, so a window that watched only for typed characters would miss this
  // edit and switch cities without asking.
  void deleteKeyEditsAlsoCountAsChanges() {
    auto w = open();
    auto* box = field(*w, "병사");
    box->setFocus();
    box->end(false);
    // Delete removes the character after the cursor; at the end of the text it would remove
    // nothing, so the cursor goes to the front first.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(w->editor().changed(), true);
    ModalAnswerer answer("CancelButton");
    QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(answer.questions, 1);
  }

  // The switch is not a typed value, so changed() stays false. The second click must bring back
  // the original bytes and not some fixed value, which the save and the comparison of the whole
  // file prove.
  void supportButtonTwiceRestoresTheBytesAndTheFirstCaption() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    auto* support = w->findChild<QPushButton*>("민심_버튼");
    QTest::mouseClick(support, Qt::LeftButton);
    QCOMPARE(support->text(), QString("선택장수 민심 복구"));
    QCOMPARE(w->editor().changed(), false);
    QTest::mouseClick(support, Qt::LeftButton);
    QCOMPARE(support->text(), QString("선택장수 민심 최고(31)"));
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  void supportButtonThenSaveWritesTheMaximumIntoEverySupportByte() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("민심_버튼"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    const Bytes after = testing::readFile(saveFile());
    std::vector<testing::Range> blocks;
    for (int k = 1; k <= 8; ++k) {
      const auto b = save::supportBlockOffset(k);
      // The support values fill 8 separate blocks of 188 bytes. Each byte in them must become 255,
      // and the check after the loop makes sure that nothing outside the blocks moved.
      blocks.push_back({b, b + 188});
      for (auto off = b; off < b + 188; ++off) QCOMPARE(int(after[off]), 255);
    }
    QVERIFY(testing::changesOnlyWithin(before, after, blocks));
  }

  // Raising the support is kept in memory until 저장 is pressed. As it does not count as a typed
  // value, closing drops it without a question.
  void supportButtonThenCloseAsksNothingAndWritesNothing() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("민심_버튼"), Qt::LeftButton);
    ModalAnswerer answer;
    QTest::mouseClick(w->findChild<QWidget*>("닫음_버튼"), Qt::LeftButton);
    QCOMPARE(answer.questions, 0);
    QVERIFY(!w->isVisible());
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  void closingWithTypedValuesAsksFirst() {
    auto w = open();
    typeInto(field(*w, "내정", 2), "42");
    {
      ModalAnswerer answer("OKButton");
      QTest::mouseClick(w->findChild<QWidget*>("닫음_버튼"), Qt::LeftButton);
      QCOMPARE(answer.questions, 1);
    }
    QVERIFY(!w->isVisible());
    const Bytes after = testing::readFile(saveFile());
    // The second 내정 value takes the two bytes at offset 10, lowest first, so 42 is stored as 42
    // and 0.
    QCOMPARE(int(after[save::cityOffset(1) + 10]), 42);
    QCOMPARE(int(after[save::cityOffset(1) + 11]), 0);
  }

  // The boxes correct themselves during typing, before any save: a value above the limit turns
  // into the limit and letters turn into 0. The population limit of 6553500 is stored as 65535,
  // hence two bytes of 0xFF at offset 6.
  void populationFieldCorrectsItsText() {
    auto w = open();
    auto* population = field(*w, "도시인구");
    typeInto(population, "7000000");
    QCOMPARE(population->text(), QString("6553500"));
    typeInto(population, "abc");
    QCOMPARE(population->text(), QString("0"));
    typeInto(field(*w, "내정", 1), "70000");
    QCOMPARE(field(*w, "내정", 1)->text(), QString("65535"));
    typeInto(field(*w, "군량"), "123456789");
    QCOMPARE(field(*w, "군량")->text(), QString("9999999"));
    typeInto(population, "6553500");
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    const Bytes after = testing::readFile(saveFile());
    QCOMPARE(int(after[save::cityOffset(1) + 6]), 0xFF);
    QCOMPARE(int(after[save::cityOffset(1) + 7]), 0xFF);
  }

  void enterInTheListSelectsTheFirstCityContainingTheText() {
    setCityRecord(7, cityRow("soldiers"), 4321);
    auto w = open();
    auto* list = w->findChild<QComboBox*>("도시이름_콤보");
    auto* edit = list->lineEdit();
    // As a user types: into the widget that has the focus, Enter on the keypad.
    w->activateWindow();
    list->setFocus();
    edit->selectAll();
    typeText(w->focusWidget(), "양");
    QTest::keyClick(w->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w->currentCity(), 7);
    QCOMPARE(w->findChild<QComboBox*>("도시이름_콤보")->currentIndex(), 6);
    QCOMPARE(field(*w, "병사")->text(), QString("4321"));
    QCOMPARE(mapButton(*w, 7)->marker(), CityMapButton::Marker::Selection);

    // No city holds it: said so, and the box names the city on show again.
    edit->selectAll();
    typeText(edit, "낙");
    {
      ModalAnswerer answers;
      QTest::keyClick(edit, Qt::Key_Return);
      QCOMPARE(answers.messages, QStringList{QStringLiteral("‘낙’을 찾지 못했습니다.")});
    }
    QCOMPARE(w->currentCity(), 7);
    QCOMPARE(list->currentText(), list->itemText(6));
  }

  void storedValuesBeyondTheFieldLimitAreShownAndKept() {
    setCityRecord(1, cityRow("gold"), 3000000000u);
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    QCOMPARE(field(*w, "금")->text(), QString("3000000000"));
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  void aNegativeValueIsRefusedAndTheCityStays() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    auto* gold = field(*w, "금");
    typeInto(gold, "5");
    // Puts the sign in front of the digit. The typing rule lets -5 stand, so the refusal has to
    // come from the save.
    QTest::keyClick(gold, Qt::Key_Home);
    QTest::keyClicks(gold, "-");
    QCOMPARE(gold->text(), QString("-5"));
    {
      ModalAnswerer answer;
      QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
      QCOMPARE(answer.messages.size(), 1);
      QVERIFY(answer.messages[0].contains("금"));
    }
    {
      // Answering yes starts a save, which fails on -5: one question, then one message. The failed
      // save must also stop the switch, or the typed text would be lost.
      ModalAnswerer answer("OKButton");
      QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
      QCOMPARE(answer.questions, 1);
      QCOMPARE(answer.messages.size(), 1);
    }
    QCOMPARE(w->currentCity(), 1);
    QCOMPARE(w->findChild<QComboBox*>("도시이름_콤보")->currentIndex(), 0);
    QCOMPARE(gold->text(), QString("-5"));
    QCOMPARE(testing::readFile(saveFile()), before);
    {
      // Dropping the value needs no save, so this answer is the way on to city 2 with the file
      // untouched.
      ModalAnswerer answer("CancelButton");
      QTest::mouseClick(mapButton(*w, 2), Qt::LeftButton, {}, QPoint(8, 8));
    }
    QCOMPARE(w->currentCity(), 2);
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  void aMissingSaveFileGivesAMessageAndClosesTheWindow() {
    std::filesystem::remove(saveFile());
    // Set up before open(), because the message can appear while the window is still opening.
    ModalAnswerer answer;
    auto w = open();
    // Waits with the event loop running, since the window may close a little after open() has
    // returned.
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(answer.messages.size(), 1);
    QVERIFY(answer.messages[0].contains("svd_03.sav"));
    // The file must not be created again by an attempt to open it for writing.
    QVERIFY(!std::filesystem::exists(saveFile()));
  }

  void aReadOnlySaveFileGivesAMessageAndWritesNothing() {
    const Bytes before = testing::readFile(saveFile());
    auto w = open();
    std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read);
    typeInto(field(*w, "금"), "1");
    ModalAnswerer answer;
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    QCOMPARE(answer.messages.size(), 1);
    QVERIFY(answer.messages[0].contains("svd_03.sav"));
    // After a failed save the value still counts as unsaved, so closing or switching would ask
    // about it again.
    QCOMPARE(w->editor().changed(), true);
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  // Another program changed 금 and 군량 while the window showed them and the
  // user typed 금: 저장 asks, naming 금 with both values; 아니오 keeps the
  // other program's bytes, 예 writes 금 alone and keeps its 군량.
  void aSaveOverBytesAnotherProgramChangedAsksFirst() {
    auto w = open();
    typeInto(field(*w, "금"), "9");
    setCityRecord(1, cityRow("gold"), 4321);  // another program
    setCityRecord(1, cityRow("food"), 777);
    const Bytes theirs = testing::readFile(saveFile());
    {
      ModalAnswerer answer;  // the question is answered without 예
      QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
      QCOMPARE(answer.messages.size(), 1);
      QVERIFY2(answer.messages[0].contains(QStringLiteral("다른 프로그램이 svd_03.sav")),
               qPrintable(answer.messages[0]));
      QVERIFY2(answer.messages[0].contains(QStringLiteral("도시 1 금: 파일 4321, 고친 값 9")),
               qPrintable(answer.messages[0]));
      QVERIFY(!answer.messages[0].contains(QStringLiteral("군량")));
    }
    QCOMPARE(testing::readFile(saveFile()), theirs);
    {
      ModalAnswerer answer;
      answer.yes = true;
      QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
      QCOMPARE(answer.messages.size(), 1);
    }
    Bytes expected = theirs;
    putU32(expected, save::cityOffset(1) + cities::fieldSpec(cityRow("gold")).offset, 9);
    QCOMPARE(testing::readFile(saveFile()), expected);
    QCOMPARE(field(*w, "군량")->text(), QString("777"));
  }

  // A field only another program changed is kept without a question, and the
  // support blocks the button did not touch are not written back.
  void aFieldOnlyAnotherProgramChangedIsKeptSilently() {
    auto w = open();
    typeInto(field(*w, "병사"), "5");
    setCityRecord(1, cityRow("food"), 777);  // another program
    testing::patchFile(saveFile(), save::supportBlockOffset(2), Bytes{3, 4});
    const Bytes theirs = testing::readFile(saveFile());
    ModalAnswerer answer;
    QTest::mouseClick(w->findChild<QWidget*>("저장_버튼"), Qt::LeftButton);
    QCOMPARE(answer.messages, QStringList{});
    Bytes expected = theirs;
    putU32(expected, save::cityOffset(1) + cities::fieldSpec(cityRow("soldiers")).offset, 5);
    QCOMPARE(testing::readFile(saveFile()), expected);
  }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class with Q_OBJECT
// is defined in this source file, so its moc output has to be included below.
QTEST_MAIN(CityWindowTest)
#include "city_window_test.moc"
