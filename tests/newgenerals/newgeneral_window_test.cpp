// 신장수대화상자 and 고칠얼굴대화상자 driven by objectName, asserted on the game files.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "gamefiles/name_lists.h"
#include "generals/face_fixture.h"
#include "newgeneral_fixture.h"
#include "newgenerals/face_window.h"
#include "newgenerals/newgeneral_window.h"
#include "support/modal_answerer.h"
#include "support/window_test.h"
#include "ui/app_context.h"
#include "ui/file_picker.h"
#include "ui/picture_button.h"

using namespace ternolk;
using newgenerals::FaceWindow;
using newgenerals::NewGeneralWindow;
using namespace ternolk::testing;
using newgenerals::testfx::systemOffset;

class NewGeneralWindowTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<testing::FixtureFolder> fx;
  std::unique_ptr<ui::AppContext> ctx;
  // Counts calls of openSlotChanged since the end of init().
  int slotChanges = 0;

  static QLineEdit* box(QWidget& w, const char* name, int index = -1) { return control<QLineEdit>(w, name, index); }
  static QPushButton* button(QWidget& w, const char* name, int index = -1) {
    return control<QPushButton>(w, name, index);
  }
  static QComboBox* list(QWidget& w) { return control<QComboBox>(w, "장수리스트_콤보"); }
  static QString faceLabel(QWidget& w) { return control<QLabel>(w, "임시얼굴번호_라벨")->text(); }
  Bytes sys() const { return testing::readFile(fx->file("svd_sys.sav")); }
  Bytes pictureFile() const { return testing::readFile(fx->file("G_MAINDY.S8")); }

  std::unique_ptr<NewGeneralWindow> open() {
    auto w = std::make_unique<NewGeneralWindow>(*ctx);
    w->show();
    return w;
  }

  // A picture file of the given size in the game folder.
  QString writePicture(const char* name, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QString::fromStdString(fx->file(name).string());
    image.save(path);
    return path;
  }
  // Selects the file as a user would. The click goes to the viewport because a Qt item view takes
  // its mouse events there, and the item's rectangle is given in viewport coordinates.
  static void pickFile(FaceWindow& w, const QString& name) {
    QListWidget* files = w.picker()->fileList();
    const auto found = files->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
  }

  // A picture of the small face's size, saved into the shown folder while the
  // face window is open (listed at once) and picked there.
  void pickSmallFacePicture(FaceWindow& face) {
    writePicture("small.bmp", 64, 80, QColor(250, 250, 250));
    // The list is refreshed through the event loop, so the test waits for the name before clicking
    // it.
    QTRY_VERIFY(face.picker()->fileNames().contains(QStringLiteral("small.bmp")));
    pickFile(face, QStringLiteral("small.bmp"));
  }

private slots:
  void init() {
    fx = std::make_unique<testing::FixtureFolder>();
    fx->writeScenario();
    newgenerals::testfx::writeEmptySys(*fx);
    newgenerals::testfx::setSystemName(*fx, 2, "조", "운", "자룡");  // records 0, 1 empty
    newgenerals::testfx::setSystemBytes(*fx, 2, 48, {40, 0});        // face 40
    generals::testfx::writeFacePictures(*fx, {0, 7, 40, 41, 745});
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = fx->path().string();
    QVERIFY(gamefiles::JangsuListRtn(ctx->folder(), ctx->lists));
    ctx->pictureService = std::make_unique<pictures::PictureService>(ctx->folder());
    ctx->openSlotFile(2, 5, 190);
    slotChanges = 0;
    ctx->openSlotChanged = [this] { ++slotChanges; };
  }

  void openingDropsTheOpenSlotAndShowsEntryZero() {
    auto w = open();
    QCOMPARE(QString::fromStdString(ctx->오픈파일번호), QStringLiteral("X"));
    QVERIFY(!ctx->openSlot());
    QCOMPARE(slotChanges, 1);
    QCOMPARE(list(*w)->count(), 601);
    QCOMPARE(list(*w)->currentIndex(), 0);
    QCOMPARE(box(*w, "장수번호")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), QStringLiteral("장0"));
    // The three notices, exactly.
    QStringList notices;
    for (int i = 1; i <= 3; ++i) notices << control<QLabel>(*w, "Label1", i)->text();
    QCOMPARE(notices,
             (QStringList{QStringLiteral("삼국지 원본파일이 변경됩니다."),
                          QStringLiteral("G_maindy.s8 , D_Sce.s8 파일을 백업 해 두십시오"),
                          QStringLiteral(
                              "초기설정으로 되돌아간 후 다시 로드하세요  세이브파일의 신장수는 변경되지 않습니다.")}));
  }

  void closingAndShowingAgainKeepsTheEntry() {
    auto w = open();
    choose(list(*w), 600);
    // An unsaved change, without which closing would have no question to ask.
    typeInto(box(*w, "능력치", 2), QStringLiteral("61"));
    {
      // Must exist before the click, because the question is modal and the click would otherwise
      // wait for an answer.
      ModalAnswerer answer("CancelButton");  // 아니오: the change is dropped
      click(control<ui::PictureButton>(*w, "닫음_버튼"));
      QTRY_VERIFY(!w->isVisible());
      QCOMPARE(answer.questions, 1);
    }
    // A record named meanwhile does not appear: the list is not rebuilt.
    newgenerals::testfx::setSystemName(*fx, 5, "마", "초", "");
    w->show();
    QCOMPARE(list(*w)->count(), 601);
    QCOMPARE(list(*w)->currentIndex(), 600);
    QCOMPARE(box(*w, "바꿀이름", 3)->text(), QStringLiteral("자룡"));
    // Showing the window again does not drop the slot a second time.
    QCOMPARE(slotChanges, 1);
  }

  // Yes saves the edited entry and cancels the move: the list returns to 600 instead of going on
  // to the chosen entry 5.
  void yesInTheQuestionKeepsTheSavedEntrySelected() {
    auto w = open();
    choose(list(*w), 600);
    const Bytes before = sys();
    typeInto(box(*w, "능력치", 1), QStringLiteral("88"));
    QVERIFY(w->SinJangsuEditing() == 1);
    {
      ModalAnswerer answer("OKButton");
      choose(list(*w), 5);
      QTRY_COMPARE(answer.questions, 1);
    }
    QCOMPARE(list(*w)->currentIndex(), 600);
    QCOMPARE(box(*w, "장수번호")->text(), QStringLiteral("600"));
    QCOMPARE(w->SinJangsuEditing(), 0);
    const Bytes after = sys();
    const auto r2 = systemOffset(2);
    // Nothing outside the 148 bytes of record 2 may change.
    QVERIFY(testing::changesOnlyWithin(before, after, {{r2, r2 + 148}}));
    // Both copies of the ability have to be written, the one at 62 and the one at 37.
    QCOMPARE(int(after[r2 + 62]), 88);
    QCOMPARE(int(after[r2 + 37]), 88);
  }

  // Another program writes 지력 between the store's read and its write: 저장
  // asks, naming 지력 with the file's value and the typed one; 아니오 writes nothing.
  void aSaveNamesAFieldWrittenUnderTheWrite() {
    auto w = open();
    choose(list(*w), 600);
    typeInto(box(*w, "능력치", 2), QStringLiteral("61"));
    const auto at = systemOffset(2) + 63;
    Bytes theirs = sys();
    QVERIFY(theirs[at] != 12);
    theirs[at] = 12;
    {
      WriteUnderTheSave other(fx->file("svd_sys.sav"), at, Bytes{12});
      ModalAnswerer no;
      click(control<ui::PictureButton>(*w, "저장_버튼"));
      QTRY_COMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("신장수 2 지력: 파일 12, 고친 값 61")),
               qPrintable(no.messages[0]));
    }
    QCOMPARE(sys(), theirs);
  }

  // Another program changes 무력 and 지력 of the record on show while the user
  // types 지력: 저장 asks about 지력 alone; 아니오 writes nothing, 예 writes
  // 지력 (and its second copy) over the record as the file holds it, so the
  // other program's 무력 stays.
  void aSaveKeepsAnotherProgramsFieldAndAsksAboutTheOneTyped() {
    auto w = open();
    choose(list(*w), 600);
    typeInto(box(*w, "능력치", 2), QStringLiteral("61"));
    const auto r2 = systemOffset(2);
    newgenerals::testfx::setSystemBytes(*fx, 2, 62, {11, 12});  // another program: 무력, 지력
    const Bytes theirs = sys();
    {
      ModalAnswerer no;
      click(control<ui::PictureButton>(*w, "저장_버튼"));
      QTRY_COMPARE(no.messages.size(), 1);
      QVERIFY2(no.messages[0].contains(QStringLiteral("신장수 2 지력: 파일 12, 고친 값 61")),
               qPrintable(no.messages[0]));
      QVERIFY(!no.messages[0].contains(QStringLiteral("무력")));
    }
    QCOMPARE(sys(), theirs);
    {
      ModalAnswerer yes;
      yes.yes = true;
      click(control<ui::PictureButton>(*w, "저장_버튼"));
      QTRY_COMPARE(yes.messages.size(), 1);
    }
    Bytes expected = theirs;
    expected[r2 + 63] = 61;
    expected[r2 + 38] = 61;
    QCOMPARE(sys(), expected);
    QCOMPARE(box(*w, "능력치", 1)->text(), QStringLiteral("11"));
  }

  // Entry 0 is a scenario general. A number above the limit is cut to 100 as it is typed, and text
  // that is no number becomes 0.
  void valueBoxesFollowTheirRules() {
    auto w = open();
    typeInto(box(*w, "능력치", 1), QStringLiteral("150"));
    QCOMPARE(box(*w, "능력치", 1)->text(), QStringLiteral("100"));
    typeInto(box(*w, "출생"), QStringLiteral("abc"));
    QCOMPARE(box(*w, "출생")->text(), QStringLiteral("0"));
    // Scenario generals have no experience.
    QVERIFY(!box(*w, "경험치", 1)->isEnabled());
  }

  void faceMovesAtTheBoundsAndRestore() {
    auto w = open();
    choose(list(*w), 600);
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 40"));
    // The step back would pass the lower end, so it stops at face 0.
    click(button(*w, "얼굴이동", 3));  // <<< at 40
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 0"));
    click(button(*w, "얼굴이동", 8));
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 745"));
    // A step forward at the last face stays there and does not wrap round to 0.
    click(button(*w, "얼굴이동", 7));
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 745"));
    // Moving the face counts as an unsaved change, which is why the reload below asks a question.
    QCOMPARE(w->SinJangsuEditing(), 1);
    {
      ModalAnswerer answer("CancelButton");
      // Choosing the entry that is already selected loads it again from the file, which brings
      // face 40 back.
      choose(list(*w), 600);  // reload, dropping the change
    }
    click(button(*w, "얼굴이동", 5));
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 41"));
    // Restore returns to the face stored in the record, here from 41 to 40.
    click(button(*w, "복구"));
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 40"));
    QVERIFY(!control<QLabel>(*w, "사진")->pixmap().isNull());
  }

  // 자룡 is only the courtesy part of the name, so a match on part of an entry is enough. Both Enter
  // keys start the search.
  void enterSearchesTheList() {
    auto w = open();
    QLineEdit* typed = list(*w)->lineEdit();
    typed->setFocus();
    typed->setText(QStringLiteral("자룡"));
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(list(*w)->currentIndex(), 600);
    QCOMPARE(box(*w, "장수번호")->text(), QStringLiteral("600"));
    typed->setText(QStringLiteral("="));
    QTest::keyClick(typed, Qt::Key_Enter);
    // The search started from entry 600, so it is able to find an entry before the current one.
    QCOMPARE(list(*w)->currentIndex(), 598);  // the separators come before the new generals
    typed->setText(QStringLiteral("없는 이름"));
    {
      ModalAnswerer answers;
      QTest::keyClick(typed, Qt::Key_Return);
      QCOMPARE(answers.messages, QStringList{QStringLiteral("‘없는 이름’을 찾지 못했습니다.")});
    }
    QCOMPARE(box(*w, "장수번호")->text(), QStringLiteral("598"));
    // After a failed search the typed text is replaced by the name of the entry still selected.
    QCOMPARE(typed->text(), list(*w)->itemText(598));
  }

  // A separator has no record behind it, so the boxes and the save button are off and the face
  // falls back to 0.
  void separatorShowsAnEmptyFormThatCannotBeSaved() {
    auto w = open();
    choose(list(*w), 598);
    QCOMPARE(box(*w, "바꿀이름", 1)->text(), QString());
    QVERIFY(!box(*w, "능력치", 1)->isEnabled());
    QVERIFY(!control<ui::PictureButton>(*w, "저장_버튼")->isEnabled());
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 0"));
  }

  void scenarioSaveRenamesTheMainList() {
    auto w = open();
    choose(list(*w), 3);
    typeInto(box(*w, "바꿀이름", 1), QStringLiteral("관"));
    typeInto(box(*w, "바꿀이름", 2), QStringLiteral("우"));
    typeInto(box(*w, "바꿀이름", 3), QStringLiteral("운장"));
    click(control<ui::PictureButton>(*w, "저장_버튼"));
    // Surname and given name are joined, and the courtesy name follows after a space.
    QCOMPARE(list(*w)->itemText(3), QStringLiteral("관우 운장"));
    // The list shared through the context has to change too, since other windows take their names
    // from there.
    QCOMPARE(QString::fromStdString(ctx->lists.장수이름[3]), QStringLiteral("관우 운장"));
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), QStringLiteral("관우 운장"));
  }

  void faceEditorRefusesAWrongSizeAndConvertsTheRightOne() {
    auto w = open();
    choose(list(*w), 600);
    FaceWindow face(*ctx, *w);
    face.show();
    pickSmallFacePicture(face);
    auto* large = control<ui::PictureBox>(face, "큰사진");
    auto* small = control<ui::PictureBox>(face, "작은사진");
    // The picked file is 64 by 80: it fits the small face, and the large one, 160 by 180, is
    // crossed out.
    QVERIFY(large->crossed());
    QVERIFY(!small->crossed());
    {
      ModalAnswerer answer;
      // Button 2 imports the large face and button 1 the small one, so this file is refused here
      // and accepted below.
      click(button(face, "BMP가져오기2"));
      QTRY_COMPARE(answer.messages.size(), 1);
      QCOMPARE(answer.messages.first(), QStringLiteral("이미지사이즈가 다르거나 경로가 잘못되었습니다."));
    }
    // A refused import must not count as a change, or closing would ask about nothing.
    QCOMPARE(face.FaceEditing(), 0);
    click(button(face, "BMP가져오기1"));
    QCOMPARE(face.FaceEditing(), 1);
    QVERIFY(control<QLabel>(face, "처리중")->text().isEmpty());

    // 아니오 on close: G_MAINDY.S8 stays as it was.
    const Bytes before = pictureFile();
    {
      ModalAnswerer answer("CancelButton");
      click(control<ui::PictureButton>(face, "닫음_버튼"));
      QTRY_VERIFY(!face.isVisible());
      QCOMPARE(answer.questions, 1);
    }
    QVERIFY(pictureFile() == before);
  }

  // A file that fits one face crosses the other; once the converted face is
  // saved, both faces on show are the saved ones and neither stays crossed.
  void faceEditorDropsTheCrossAfterASave() {
    auto w = open();
    choose(list(*w), 600);
    FaceWindow face(*ctx, *w);
    face.show();
    pickSmallFacePicture(face);
    auto* large = control<ui::PictureBox>(face, "큰사진");
    auto* small = control<ui::PictureBox>(face, "작은사진");
    QVERIFY(large->crossed());
    QVERIFY(!small->crossed());
    click(button(face, "BMP가져오기1"));
    // Saving turns the editing state off and replaces the pictures on show, so the cross that
    // belonged to the picked file has to go.
    click(control<ui::PictureButton>(face, "저장_버튼"));
    QCOMPARE(face.FaceEditing(), 0);
    QVERIFY(!large->crossed());
    QVERIFY(!small->crossed());
  }

  // A scratch bitmap that is no file of its own (here a link onto SAM8.EXE):
  // the face window says so naming it, still shows both faces and stays open;
  // a conversion and a save are refused with the same words, and no file of
  // the folder changes.
  void faceEditorSaysAScratchBitmapItCannotWriteAndChangesNothing() {
    testing::writeFile(fx->file("SAM8.EXE"), Bytes(99, 0x4D));
#ifndef _WIN32  // symbolic links need privileges there
    std::filesystem::create_symlink("SAM8.EXE", fx->file("_pic1_.bmp"));
#else
    std::filesystem::create_hard_link(fx->file("SAM8.EXE"), fx->file("_pic1_.bmp"));
#endif
    auto w = open();
    choose(list(*w), 600);
    const Bytes exe = testing::readFile(fx->file("SAM8.EXE")), pictures = pictureFile();
    FaceWindow face(*ctx, *w);
    {
      ModalAnswerer answer;
      face.show();
      QTRY_COMPARE(answer.messages.size(), 1);
      QVERIFY2(answer.messages.first().contains(QStringLiteral("그림 임시 파일을 쓸 수 없습니다")),
               qPrintable(answer.messages.first()));
      QVERIFY(answer.messages.first().contains(QStringLiteral("_pic1_.bmp")));
    }
    QVERIFY(face.isVisible());
    QVERIFY(!control<ui::PictureBox>(face, "작은사진")->image().isNull());
    QVERIFY(!control<ui::PictureBox>(face, "큰사진")->image().isNull());
    pickSmallFacePicture(face);
    {
      ModalAnswerer answer;
      click(button(face, "BMP가져오기1"));
      QTRY_COMPARE(answer.messages.size(), 1);
      QVERIFY(answer.messages.first().contains(QStringLiteral("_pic1_.bmp")));
    }
    QCOMPARE(face.FaceEditing(), 0);
    QVERIFY(face.isVisible());
    QVERIFY(testing::readFile(fx->file("SAM8.EXE")) == exe);
    QVERIFY(pictureFile() == pictures);
    // Still one file with SAM8.EXE, not replaced by one of its own: a byte
    // written through one name reads through the other.
    testing::patchFile(fx->file("SAM8.EXE"), 0, Bytes{0x5A});
    QCOMPARE(testing::readFile(fx->file("_pic1_.bmp")).front(), std::uint8_t{0x5A});
  }

  void faceEditorYesWritesBothFaces() {
    // Written before the face window opens, so it is in the first listing and needs no wait.
    writePicture("large.bmp", 160, 180, QColor(10, 10, 10));
    auto w = open();
    choose(list(*w), 600);
    // The unsaved move sets the working face to 41 while the record still says 40.
    click(button(*w, "얼굴이동", 5));  // the working face moves; the editor still works on 40
    FaceWindow face(*ctx, *w);
    face.show();
    pickFile(face, QStringLiteral("large.bmp"));
    click(button(face, "BMP가져오기2"));
    QCOMPARE(face.FaceEditing(), 1);
    const Bytes before = pictureFile();
    {
      ModalAnswerer answer("OKButton");
      click(control<ui::PictureButton>(face, "닫음_버튼"));
      QTRY_VERIFY(!face.isVisible());
    }
    const Bytes after = pictureFile();
    const auto largeAt = pictures::pictureOffset(pictures::Kind::LargeFace, 40);
    const auto smallAt = pictures::pictureOffset(pictures::Kind::SmallFace, 40);
    // Faces are stored with one byte per pixel, 28800 bytes for the large one and 5120 for the
    // small one. Any change outside these two blocks would damage another picture.
    QVERIFY(testing::changesOnlyWithin(before, after, {{largeAt, largeAt + 160 * 180}, {smallAt, smallAt + 64 * 80}}));
    // One pixel is enough to show that the block was replaced.
    QVERIFY(after[largeAt] != before[largeAt]);  // the converted large face
    // The small face went back as it was; the editor's working face is the edited number.
    QVERIFY(std::equal(after.begin() + smallAt, after.begin() + smallAt + 64 * 80, before.begin() + smallAt));
    // Saving brings the working face from 41 back to the edited number, so the entry shows the
    // face that was just changed.
    QCOMPARE(w->Ch_FaceNo(), 40);
    QCOMPARE(faceLabel(*w), QStringLiteral("얼굴 40"));
  }
};

QTEST_MAIN(NewGeneralWindowTest)
#include "newgeneral_window_test.moc"
