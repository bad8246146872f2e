#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "item_fixture.h"
#include "pictures/gif_writer.h"
#include "app/editor_table.h"
#include "generals/general_window.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "support/modal_answerer.h"
#include "support/window_test.h"
#include "ui/app_context.h"
#include "ui/file_picker.h"
#include "ui/picture_button.h"

using namespace ternolk;
using namespace ternolk::items;
using gamefiles::scenario::itemOffset;
using items::testing::ItemFolder;
using ternolk::testing::changedOffsets;
using ternolk::testing::changesOnlyWithin;
using ternolk::testing::choose;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::ModalAnswerer;
using ternolk::testing::readFile;
using ternolk::testing::typeInto;
using ternolk::testing::typeText;
namespace fs = std::filesystem;

class ItemWindowTest : public QObject {
  Q_OBJECT

private:
  // Declared before the context, so on destruction the context goes first and the folder it points
  // at goes last.
  std::unique_ptr<ItemFolder> fx;
  std::unique_ptr<ui::AppContext> ctx;

  // Places of the controls: name, index (-1 for none), x, y, w, h.
  struct Place {
    const char* name;
    int index;
    QRect rect;
  };
  // The checks return from this helper only, so after a mismatch the failure is recorded but the
  // calling test runs on. Geometry is relative to the parent widget, not the screen.
  static void checkPlaces(QWidget& w, std::initializer_list<Place> places) {
    for (const auto& p : places) {
      auto* c = control(w, p.name, p.index);
      QVERIFY2(c, p.name);
      QCOMPARE(c->geometry(), p.rect);
    }
  }
  std::size_t pictureDigest() const { return fx->pictureDigest(); }
  // A 120 × 120 (or other size) picture file in the fixture folder.
  QString writeImage(const QString& name, int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    // At 120 × 120 red and green reach 238 and blue 238 as well, so no channel wraps and
    // neighbouring pixels differ.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    const QString path = QString::fromStdString((fx->path() / "pics" / name.toStdString()).string());
    fs::create_directories(fx->path() / "pics");
    // Wrapped in QByteArray so that the text is compared; two plain char pointers would compare
    // addresses.
    if (QByteArray(format) == "GIF") {
      // Qt reads GIF but cannot write it.
      std::array<std::array<std::uint8_t, 3>, 256> colours{};
      // Blue is cut to eight bits, so entry 100 gets 300 - 256 = 44. Red equals the index, which
      // keeps all 256 colours distinct.
      for (int i = 0; i < 256; ++i) colours[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3)};
      Bytes indices(static_cast<std::size_t>(w * h));
      // Row plus column: with w = 120, pixel 121 is row 1, column 1 and gets index 2.
      for (int i = 0; i < w * h; ++i) indices[i] = static_cast<std::uint8_t>((i / w + i % w) % 256);
      ternolk::testing::writeFile(path.toStdString(), pictures::testing::gifBytes(w, h, colours, indices));
    } else {
      img.save(path, format);
    }
    return path;
  }
  std::unique_ptr<ItemDefinitionWindow> openDefinitions() {
    auto w = std::make_unique<ItemDefinitionWindow>(*ctx);
    w->show();
    return w;
  }
  // Needs an earlier writeImage call, which creates the pics folder. A failed check here leaves
  // only this helper, so callers test currentTestFailed() before they go on.
  void chooseFile(ItemDefinitionWindow& w, const QString& name) {
    QVERIFY(w.picker()->showFolder(QString::fromStdString((fx->path() / "pics").string())));
    auto* files = control<QListWidget>(w, "파일");
    QVERIFY(files);
    const auto found = files->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates too.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
    // Proves that the click reached the window's picker and did not merely highlight a row.
    QCOMPARE(w.picker()->selectedFile(), name);
  }

private slots:
  void init() {
    fx = std::make_unique<ItemFolder>();
    fx->writeAll();
    fx->writePictures();
    fx->setItem(0, {0, "청룡도", 1, 5, 201, 7, 0, 202, 203});
    fx->setOwner(0, 42);
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = fx->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->openSlotFile(items::testing::kDigit, 3, 200);
    ctx->pictureService = std::make_unique<pictures::PictureService>(ctx->folder());
  }

  // Another window (일람, the comparison) asks for an item by its list position.
  void definitionEditorShowsTheItemAskedFor() {
    fx->setItem(4, {4, "구슬", 13, 81, 0, 60, 40, 0, 0});
    auto w = openDefinitions();
    w->showRecord(4);
    QCOMPARE(w->editor().shownPosition(), 4);
    QCOMPARE(w->editor().shown().name(), std::string("구슬"));
  }

  // ---- 아이템대화상자

  void itemWindowOpensOnItemZeroWithItsControlsInPlace() {
    ItemWindow w(*ctx, 77);
    w.show();
    QCOMPARE(w.objectName(), QStringLiteral("아이템대화상자"));
    QCOMPARE(w.size(), QSize(336, 237));
    checkPlaces(w, {{"아이템리스트_콤보", -1, {197, 58, 122, 21}},
                    {"아이템사진", -1, {24, 65, 120, 120}},
                    {"아이템종류", -1, {159, 90, 40, 19}},
                    {"파워", -1, {203, 91, 71, 18}},
                    {"특기", -1, {281, 90, 38, 22}},
                    {"소유장수", -1, {160, 133, 88, 21}},
                    {"Label2", -1, {253, 132, 70, 24}},
                    {"저장_버튼", -1, {165, 160, 70, 39}},
                    {"닫음_버튼", -1, {242, 161, 70, 39}}});
    auto* list = control<QComboBox>(w, "아이템리스트_콤보");
    QCOMPARE(list->count(), 255);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(control<QLabel>(w, "아이템종류")->text(), QStringLiteral("무기"));
    QCOMPARE(control<QLabel>(w, "파워")->text(), QStringLiteral("무력 +7"));
    QCOMPARE(control<QLabel>(w, "소유장수")->text(), QStringLiteral("장42"));
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("소유의 아이템을 삽니다"));
    QVERIFY(!control<QLabel>(w, "특기")->pixmap().isNull());
    QVERIFY(!control<QLabel>(w, "아이템사진")->pixmap().isNull());
    QCOMPARE(control<QLineEdit>(w, "몰라1")->text(), QStringLiteral("201"));
    QCOMPARE(control<QLineEdit>(w, "아이템번호")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>(w, "그림번호")->text(), QStringLiteral("5"));
  }

  void itemWindowShowsKindsWithoutPowerMerchantsAndNoSkill() {
    // Power 60 is not zero, so the empty power text must come from kind 2. Skill 255 means none.
    fx->setItem(3, {3, "지도", 2, 3, 0, 60, 255, 0, 0});
    fx->setOwner(3, -1);
    // Each value is just out of reach: kinds run 0 to 11, the fixture's pictures 0 to 79 and its
    // skills 0 to 25.
    fx->setItem(4, {4, "구슬", 13, 81, 0, 60, 40, 0, 0});
    ItemWindow w(*ctx, 77);
    w.show();
    auto* list = control<QComboBox>(w, "아이템리스트_콤보");
    choose(list, 3);
    QCOMPARE(control<QLabel>(w, "파워")->text(), QString());
    QCOMPARE(control<QLabel>(w, "소유장수")->text(), QStringLiteral("상인"));
    QVERIFY(control<QLabel>(w, "특기")->pixmap().isNull());
    // Kind 13, picture 81: shown as unknown, with a note instead of the picture.
    choose(list, 4);
    QCOMPARE(control<QLabel>(w, "아이템종류")->text(), QStringLiteral("알 수 없음 (13)"));
    QVERIFY(control<QLabel>(w, "아이템사진")->pixmap().isNull());
    QVERIFY(control<QLabel>(w, "아이템사진")->text().contains(QStringLiteral("팔레트")));
    // The search reaches the last item.
    ternolk::testing::searchList(list, QStringLiteral("보물254"));
    QCOMPARE(list->currentIndex(), 254);
  }

  void itemWindowSaveMakesTheGeneralTheOwnerOfTheItemsNumber() {
    fx->setItem(10, {90, "단검", 1, 3, 0, 2, 255, 0, 0});
    fx->setOwner(90, 300);
    const Bytes save = readFile(fx->saveFile()), scenario = readFile(fx->scenarioFile());
    ItemWindow w(*ctx, 77);
    w.show();
    choose(control<QComboBox>(w, "아이템리스트_콤보"), 10);
    QCOMPARE(control<QLabel>(w, "소유장수")->text(),
             QString::fromStdString(ctx->lists.generalName(*gamefiles::Slot::fromNumber(3), 300)));
    click(control(w, "저장_버튼"));
    const auto off = gamefiles::save::itemOwnerOffset(90);
    QCOMPARE(changedOffsets(save, readFile(fx->saveFile())), (std::vector<std::uint64_t>{off, off + 1}));
    QCOMPARE(fx->owner(90), 77);
    QCOMPARE(readFile(fx->scenarioFile()), scenario);
    QCOMPARE(control<QLabel>(w, "소유장수")->text(), QStringLiteral("장77"));
    ModalAnswerer answerer;
    click(control(w, "닫음_버튼"));
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(answerer.questions, 0);
  }

  // Another program gives item 90 to someone else, and item 91 too, while the
  // window shows item 90: 저장 asks, naming the owner with both values; 아니오
  // writes nothing, 예 writes item 90's owner alone and keeps item 91's.
  void itemWindowAsksAboutAnOwnerAnotherProgramChanged() {
    fx->setItem(10, {90, "단검", 1, 3, 0, 2, 255, 0, 0});
    fx->setOwner(90, 300);
    ItemWindow w(*ctx, 77);
    w.show();
    choose(control<QComboBox>(w, "아이템리스트_콤보"), 10);
    fx->setOwner(90, 5);  // another program
    fx->setOwner(91, 6);
    const Bytes theirs = readFile(fx->saveFile());
    {
      ModalAnswerer no;
      click(control(w, "저장_버튼"));
      QTRY_COMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("아이템 90 소유: 파일 5, 고친 값 77")),
               qPrintable(no.messages[0]));
    }
    QCOMPARE(readFile(fx->saveFile()), theirs);
    {
      ModalAnswerer yes;
      yes.yes = true;
      click(control(w, "저장_버튼"));
      QTRY_COMPARE(yes.messages.size(), 1);
    }
    Bytes expected = theirs;
    putI16(expected, gamefiles::save::itemOwnerOffset(90), 77);
    QCOMPARE(readFile(fx->saveFile()), expected);
  }

  // Another program writes the power between the store's read and its write:
  // 저장 asks, naming 능력 with the file's value and the typed one, as when it
  // wrote before the save; 아니오 writes nothing.
  void definitionSaveNamesAFieldWrittenUnderTheWrite() {
    auto w = openDefinitions();
    typeInto(control<QLineEdit>(*w, "아이템파워"), QStringLiteral("9"));
    const auto at = itemOffset(0) + kPowerOffset;
    Bytes theirs = readFile(fx->scenarioFile());
    QVERIFY(theirs[at] != 44);
    theirs[at] = 44;
    {
      ternolk::testing::WriteUnderTheSave other(fx->scenarioFile(), at, Bytes{44});
      ModalAnswerer no;
      click(control(*w, "저장_버튼"));
      QTRY_COMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("아이템 0 능력: 파일 44, 고친 값 9")),
               qPrintable(no.messages[0]));
    }
    QCOMPARE(readFile(fx->scenarioFile()), theirs);
  }

  void itemWindowReportsAReadOnlySaveAndWritesNothing() {
    const Bytes save = readFile(fx->saveFile());
    ItemWindow w(*ctx, 77);
    w.show();
    // Made read-only once the window is open, and writable again right after the click, before any
    // check can end the test early.
    fs::permissions(fx->saveFile(), fs::perms::owner_read);
    ModalAnswerer answerer;
    click(control(w, "저장_버튼"));
    fs::permissions(fx->saveFile(), fs::perms::owner_read | fs::perms::owner_write);
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(answerer.messages.first().contains(QStringLiteral("svd_02.sav")));
    QCOMPARE(readFile(fx->saveFile()), save);
    // The label still names the old owner: a failed write must not show 77.
    QCOMPARE(control<QLabel>(w, "소유장수")->text(), QStringLiteral("장42"));
  }

  void generalEditorOpensTheItemEditorForItsGeneral() {
    app::registerEditors(*ctx);  // the main window's table, which the general editor asks
    ctx->선택장수 = 12;
    generals::GeneralWindow general(*ctx);
    general.show();
    auto* button = control<QPushButton>(general, "아이템레벨");
    QVERIFY(button && button->isEnabled());
    const int shown = general.editor().shownGeneral();
    QVERIFY(shown >= 0);
    bool opened = false;
    // Queued before the click because the click does not return until the modal item window
    // closes. The timer fires inside that window's event loop, saves and closes it.
    QTimer::singleShot(0, this, [&] {
      auto* w = qobject_cast<ItemWindow*>(QApplication::activeModalWidget());
      if (!w) return;
      opened = true;
      click(control(*w, "저장_버튼"));
      click(control(*w, "닫음_버튼"));
    });
    click(button);
    QVERIFY(opened);
    // Compared with the general the editor really shows, which need not be taken for granted from
    // the number selected above.
    QCOMPARE(fx->owner(0), shown);
  }

  // ---- 고칠아이템대화상자

  void definitionWindowControlsInPlace() {
    auto w = openDefinitions();
    QCOMPARE(w->objectName(), QStringLiteral("고칠아이템대화상자"));
    QCOMPARE(w->size(), QSize(504, 331));
    checkPlaces(*w, {{"드라이브", -1, {19, 44, 192, 20}},
                     {"폴더", -1, {19, 64, 192, 76}},
                     {"파일", -1, {19, 143, 192, 114}},
                     {"아이템사진", -1, {234, 64, 120, 120}},
                     {"처리중", -1, {226, 221, 137, 21}},
                     {"Label4", -1, {20, 285, 276, 15}},
                     {"아이템리스트_콤보", -1, {367, 56, 114, 21}},
                     {"아이템이름", -1, {367, 108, 114, 18}},
                     {"아이템종류_콤보", -1, {401, 134, 80, 20}},
                     {"아이템파워", -1, {401, 162, 79, 18}},
                     {"특기_콤보", -1, {400, 187, 80, 20}},
                     {"BMP가져오기", -1, {368, 216, 113, 35}},
                     {"저장_버튼", -1, {312, 260, 70, 39}},
                     {"닫음_버튼", -1, {411, 260, 70, 39}}});
    QCOMPARE(control<QComboBox>(*w, "특기_콤보")->count(), 27);
    QCOMPARE(control<QComboBox>(*w, "특기_콤보")->itemText(26), QStringLiteral("없음"));
    QCOMPARE(control<QComboBox>(*w, "아이템종류_콤보")->count(), 12);
    QCOMPARE(control<QPushButton>(*w, "BMP가져오기")->text(), QStringLiteral("BMP파일 가져오기  (120X120)"));
    QCOMPARE(control<QLineEdit>(*w, "아이템이름")->text(), QStringLiteral("청룡도"));
    QCOMPARE(control<QLineEdit>(*w, "아이템파워")->text(), QStringLiteral("7"));
    for (int i = 0; i < 4; ++i) QVERIFY(control<QLabel>(*w, "라벨", i));
    QCOMPARE(control<QLabel>(*w, "라벨", 0)->text(), QStringLiteral("새로운 아이템이름"));
  }

  void powerBoxRule() {
    auto w = openDefinitions();
    auto* power = control<QLineEdit>(*w, "아이템파워");
    // Too large a value is cut to 100 and text that is no number becomes 0, both in the box
    // itself; a negative one stays until the save refuses it.
    typeInto(power, QStringLiteral("150"));
    QCOMPARE(power->text(), QStringLiteral("100"));
    QCOMPARE(w->GochilItemEditing(), 1);
    typeInto(power, QStringLiteral("abc"));
    QCOMPARE(power->text(), QStringLiteral("0"));
    // A negative power is refused by the save; nothing is written.
    const Bytes scenario = readFile(fx->scenarioFile());
    typeInto(power, QStringLiteral("-4"));
    ModalAnswerer answerer;
    click(control(*w, "저장_버튼"));
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(answerer.messages.first().contains(QStringLiteral("능력")));
    QCOMPARE(readFile(fx->scenarioFile()), scenario);
  }

  // Another program changes the power and the name of the item on show while
  // the user types a power: 저장 asks about 능력 alone; 예 writes the power
  // over the record as the file holds it, so the other program's name stays.
  void definitionSaveKeepsAnotherProgramsFieldAndAsksAboutTheOneTyped() {
    auto w = openDefinitions();
    typeInto(control<QLineEdit>(*w, "아이템파워"), QStringLiteral("9"));
    const auto at = itemOffset(0);
    ternolk::testing::patchFile(fx->scenarioFile(), at + kPowerOffset, Bytes{44});  // another program
    ternolk::testing::patchFile(fx->scenarioFile(), at + kNameOffset, Bytes{'A', 'x', 0});
    const Bytes theirs = readFile(fx->scenarioFile());
    {
      ModalAnswerer no;
      click(control(*w, "저장_버튼"));
      QTRY_COMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("아이템 0 능력: 파일 44, 고친 값 9")),
               qPrintable(no.messages[0]));
      QVERIFY(!no.messages[0].contains(QStringLiteral("이름")));
    }
    QCOMPARE(readFile(fx->scenarioFile()), theirs);
    {
      ModalAnswerer yes;
      yes.yes = true;
      click(control(*w, "저장_버튼"));
      QTRY_COMPARE(yes.messages.size(), 1);
    }
    Bytes expected = theirs;
    expected[at + kPowerOffset] = 9;
    QCOMPARE(readFile(fx->scenarioFile()), expected);
    QCOMPARE(control<QLineEdit>(*w, "아이템이름")->text(), QStringLiteral("Ax"));
  }

  void unchangedItemClosesWithoutAQuestion() {
    auto w = openDefinitions();
    // Choosing an item fills the boxes from its record, which must not count as an edit, or
    // closing would ask a question.
    choose(control<QComboBox>(*w, "아이템리스트_콤보"), 12);
    QCOMPARE(w->GochilItemEditing(), 0);
    ModalAnswerer answerer;
    click(control(*w, "닫음_버튼"));
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(answerer.questions, 0);
  }

  void importThenAnotherItemAndNoLeavesTheFilesUnchanged() {
    writeImage(QStringLiteral("good.bmp"), 120, 120, "BMP");
    const Bytes scenario = readFile(fx->scenarioFile());
    const auto pictures = pictureDigest();
    auto w = openDefinitions();
    chooseFile(*w, QStringLiteral("good.bmp"));
    if (QTest::currentTestFailed()) return;
    // The cast is unchecked, so the control of this name has to be a PictureBox.
    auto* box = static_cast<ui::PictureBox*>(control(*w, "아이템사진"));
    QVERIFY(!box->crossed());
    click(control(*w, "BMP가져오기"));
    QCOMPARE(w->GochilItemEditing(), 1);
    QVERIFY(w->editor().pictureImported());
    QTRY_VERIFY(control<QLabel>(*w, "처리중")->text().isEmpty());

    // Installed only now, so it counts just the question raised by leaving the edited item.
    ModalAnswerer answerer("CancelButton");  // 아니오
    choose(control<QComboBox>(*w, "아이템리스트_콤보"), 6);
    QCOMPARE(answerer.questions, 1);
    QCOMPARE(control<QLineEdit>(*w, "아이템이름")->text(), QStringLiteral("보물6"));
    QCOMPARE(w->GochilItemEditing(), 0);
    QCOMPARE(readFile(fx->scenarioFile()), scenario);
    QCOMPARE(pictureDigest(), pictures);
  }

  void importAndSaveWritesThePictureAndRecordOnly() {
    writeImage(QStringLiteral("good.gif"), 120, 120, "GIF");
    fx->setItem(20, {90, "보물20", 8, 20, 220, 20, 20, 106, 152});
    const Bytes scenario = readFile(fx->scenarioFile());
    auto w = openDefinitions();
    choose(control<QComboBox>(*w, "아이템리스트_콤보"), 20);
    chooseFile(*w, QStringLiteral("good.gif"));
    if (QTest::currentTestFailed()) return;
    ModalAnswerer answerer;  // a refusal would otherwise wait for a click
    click(control(*w, "BMP가져오기"));
    QVERIFY(w->editor().pictureImported());
    const Bytes converted = w->editor().picture()->pixels;
    auto* name = control<QLineEdit>(*w, "아이템이름");
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    typeText(name, QStringLiteral("방천화극이다더"));  // seven typed, six kept
    QCOMPARE(name->text(), QStringLiteral("방천화극이다"));
    choose(control<QComboBox>(*w, "아이템종류_콤보"), 1);
    choose(control<QComboBox>(*w, "특기_콤보"), 26);
    click(control(*w, "저장_버튼"));
    QCOMPARE(w->GochilItemEditing(), 0);
    QCOMPARE(answerer.messages.size(), 0);

    QCOMPARE(fx->picture(20), converted);
    ItemRecord expected = items::testing::recordOf({90, "", 1, 20, 220, 20, 255, 106, 152});
    auto field = *encodeName("방천화극이다");
    std::copy(field.begin(), field.end(), expected.begin() + kNameOffset);
    QCOMPARE(fx->record(20), Bytes(expected.begin(), expected.end()));
    QVERIFY(changesOnlyWithin(scenario, readFile(fx->scenarioFile()), {{itemOffset(20), itemOffset(21)}}));
    // The list reads the stored name at once, and its search finds it.
    auto* list = control<QComboBox>(*w, "아이템리스트_콤보");
    QCOMPARE(list->itemText(20), QStringLiteral("방천화극이다"));
    QCOMPARE(list->currentIndex(), 20);
    choose(list, 3);
    ternolk::testing::searchList(list, QStringLiteral("화극"));
    QCOMPARE(list->currentIndex(), 20);
    QCOMPARE(name->text(), QStringLiteral("방천화극이다"));
  }

  // Item pictures are shown through _pic3_.bmp; one marked read-only (the
  // suite runs as root) is said in place of the picture, naming it, in both
  // windows, an import is refused with the same words, and no file changes.
  void aScratchBitmapThatCannotBeWrittenIsSaidAndChangesNothing() {
    writeImage(QStringLiteral("good.bmp"), 120, 120, "BMP");
    const fs::path scratch = fx->path() / "_pic3_.bmp";
    ternolk::testing::writeFile(scratch, Bytes(54, 7));
    fs::permissions(scratch, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes scenario = readFile(fx->scenarioFile());
    const auto pictures = pictureDigest();
    {
      ItemWindow w(*ctx, 77);
      w.show();
      auto* shown = control<QLabel>(w, "아이템사진");
      QVERIFY(shown->pixmap().isNull());
      QVERIFY2(shown->text().contains(QStringLiteral("그림 임시 파일을 쓸 수 없습니다")), qPrintable(shown->text()));
      QVERIFY(shown->text().contains(QStringLiteral("_pic3_.bmp")));
    }
    auto w = openDefinitions();
    QVERIFY(QString::fromStdString(w->editor().pictureNote()).contains(QStringLiteral("_pic3_.bmp")));
    chooseFile(*w, QStringLiteral("good.bmp"));
    if (QTest::currentTestFailed()) return;
    {
      ModalAnswerer answerer;
      click(control(*w, "BMP가져오기"));
      QTRY_COMPARE(answerer.messages.size(), 1);
      QVERIFY2(answerer.messages.first().contains(QStringLiteral("_pic3_.bmp")), qPrintable(answerer.messages.first()));
    }
    QCOMPARE(w->GochilItemEditing(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(readFile(scratch), Bytes(54, 7));
    QCOMPARE(readFile(fx->scenarioFile()), scenario);
    QCOMPARE(pictureDigest(), pictures);
    fs::permissions(scratch, fs::perms::owner_write, fs::perm_options::add);
  }

  void wrongSizeOrNoFileIsRefusedAndChangesNothing() {
    writeImage(QStringLiteral("small.bmp"), 100, 100, "BMP");
    const auto pictures = pictureDigest();
    auto w = openDefinitions();
    ModalAnswerer answerer;
    click(control(*w, "BMP가져오기"));  // no file chosen yet
    QTRY_COMPARE(answerer.messages.size(), 1);
    QCOMPARE(answerer.messages.last(), QString::fromUtf8(ui::kImportRefused));

    chooseFile(*w, QStringLiteral("small.bmp"));
    if (QTest::currentTestFailed()) return;
    auto* box = static_cast<ui::PictureBox*>(control(*w, "아이템사진"));
    QVERIFY(box->crossed());
    QCOMPARE(box->image().size(), QSize(120, 120));  // the item's own picture under the line
    click(control(*w, "BMP가져오기"));
    // The answerer keeps earlier messages, so the second refusal makes the count 2.
    QTRY_COMPARE(answerer.messages.size(), 2);
    QCOMPARE(answerer.messages.last(), QString::fromUtf8(ui::kImportRefused));
    QCOMPARE(w->GochilItemEditing(), 0);
    QVERIFY(!w->editor().pictureImported());
    QCOMPARE(pictureDigest(), pictures);
  }

  void missingScenarioFileIsReportedAndTheWindowCloses() {
    fs::remove(fx->scenarioFile());
    // Must exist before the window opens, because opening it is what raises the message.
    ModalAnswerer answerer;
    auto w = openDefinitions();
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(answerer.messages.first().contains(QStringLiteral("D_sce.s8")));
    QTRY_VERIFY(!w->isVisible());
  }
};

// Supplies main with a QApplication and runs the tests. The moc include is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(ItemWindowTest)
#include "item_window_test.moc"
