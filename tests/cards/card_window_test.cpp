// The new-general editor's card buttons and 카드가져오기대화상자, by objectName,
// asserted on the game files.
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "cards/card_store.h"
#include "demo/demo_game.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_window.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "ui/app_context.h"
#include "ui/window_memory.h"

using namespace ternolk;
using namespace ternolk::testing;
namespace fs = std::filesystem;

class CardWindowTest : public QObject {
  Q_OBJECT

private:
  // The source folder lives as long as the class and is only read by the tests; init replaces the
  // other two before each test.
  std::unique_ptr<TempDir> from, into, files;
  std::unique_ptr<ui::AppContext> ctx;

  static void load(newgenerals::NewGeneralWindow& w, int position) {
    if (position >= 600) w.SinDataLoadtRtn(position);
    else w.OrgDataLoadtRtn(position);
  }
  static Bytes read(const TempDir& d, const char* name) { return readFile(d.path() / name); }
  std::unique_ptr<newgenerals::NewGeneralWindow> openAt(int position) {
    auto w = std::make_unique<newgenerals::NewGeneralWindow>(*ctx);
    w->show();
    load(*w, position);
    return w;
  }
  // A card of `position` in the source folder, exported through its own window.
  QString cardOf(int position) {
    ui::AppContext source;
    source.SamPath = from->path().string();
    source.lists = gamefiles::loadNameLists(source.folder());
    source.pictureService = std::make_unique<pictures::PictureService>(source.folder());
    newgenerals::NewGeneralWindow w(source);
    w.show();
    load(w, position);
    const QString path =
        QString::fromStdString((files->path() / ("card" + std::to_string(position) + ".png")).string());
    if (!w.exportCard(path)) return {};
    return path;
  }

private slots:
  void initTestCase() {
    from = std::make_unique<TempDir>();
    QVERIFY(demo::writeDemoFolder(from->path()));
  }
  void init() {
    into = std::make_unique<TempDir>();
    files = std::make_unique<TempDir>();
    for (const auto& e : fs::directory_iterator(from->path()))
      fs::copy_file(e.path(), into->path() / e.path().filename());
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = into->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->pictureService = std::make_unique<pictures::PictureService>(ctx->folder());
  }

  // The card goes into the shown general only after 가져오기: its values, and
  // its pictures as the face chosen in the window.
  void importWritesOnlyWhenAccepted() {
    const QString card = cardOf(600);
    QVERIFY(!card.isEmpty());
    auto w = openAt(601);
    const Bytes sysBefore = read(*into, "svd_sys.sav"), picturesBefore = read(*into, "G_MAINDY.S8");
    // Asked for before the import, because afterwards this face has a user and the search would
    // give a different number.
    const auto unused = **cards::firstUnusedFace(ctx->folder());

    // 취소 writes nothing.
    onModal("카드가져오기대화상자", [](QWidget* d) { click(control<QPushButton>(d, "취소")); });
    QVERIFY(control<QPushButton>(*w, "카드가져오기")->isEnabled());
    w->importCard(card);
    QCOMPARE(read(*into, "svd_sys.sav"), sysBefore);
    QCOMPARE(read(*into, "G_MAINDY.S8"), picturesBefore);

    // A failed QVERIFY or QCOMPARE leaves only the handler, not the test. The flag is set near the
    // handler's end, so it shows that the dialog opened and that the checks were all reached.
    bool seen = false;
    onModal("카드가져오기대화상자", [&](QWidget* d) {
      auto* faces = control<QComboBox>(d, "얼굴번호_콤보");
      QCOMPARE(faces->count(), 2);  // the record's own face and the first face no general uses
      QVERIFY(faces->itemText(0).contains(QStringLiteral("지금 얼굴")));
      QCOMPARE(faces->itemData(1).toInt(), unused);
      QVERIFY(!control<QLabel>(d, "카드그림")->pixmap().isNull());
      auto* values = control<QTreeWidget>(d, "값비교");
      QVERIFY(values->topLevelItemCount() > 10);
      // No general uses this face, so the warning has to stay empty while column 2 of the
      // comparison takes the new number.
      choose(faces, 1);
      QCOMPARE(control<QLabel>(d, "얼굴경고_라벨")->text(), QString());
      QCOMPARE(values->findItems(QStringLiteral("얼굴"), Qt::MatchExactly).front()->text(2), QString::number(unused));
      seen = true;
      click(control<QPushButton>(d, "가져오기"));
    });
    w->importCard(card);
    QVERIFY(seen);

    // Fresh GameFolder objects on both folders, so the comparison rests on what was written and
    // not on what the window holds.
    const gamefiles::GameFolder a(from->path()), b(into->path());
    auto source = cards::cardOfGeneral(a, 600);
    auto entry = cards::listEntry(b, 601);
    auto got = cards::readValues(b, *entry);
    QVERIFY(source && got);
    QCOMPARE(got->names, source->card.values.names);
    QCOMPARE(got->abilities, source->card.values.abilities);
    QCOMPARE(got->experience, source->card.values.experience);
    QCOMPARE(got->face, unused);
    QCOMPARE(*cards::readFacePixels(b, pictures::Kind::LargeFace, unused), source->card.largeFace);
    QCOMPARE(*cards::readFacePixels(b, pictures::Kind::SmallFace, unused), source->card.smallFace);
    // The window shows the general as written.
    QCOMPARE(control<QLabel>(*w, "임시얼굴번호_라벨")->text(), QStringLiteral("얼굴 %1").arg(unused));
    QCOMPARE(control<QLineEdit>(*w, "바꿀이름", 1)->text(), QString::fromStdString(source->card.values.names[0]));
  }

  // Another program writes the general between the window's read and
  // 가져오기: a value the card changes too is asked about by name (아니오
  // writes nothing), one the card leaves alone is kept when 예 writes.
  void importAsksAboutAFieldAnotherProgramChanged() {
    const QString card = cardOf(600);
    QVERIFY(!card.isEmpty());
    const gamefiles::GameFolder a(from->path()), b(into->path());
    auto source = cards::cardOfGeneral(a, 600);
    auto entry = cards::listEntry(b, 601);
    QVERIFY(source && entry);
    const auto sysFile = into->path() / "svd_sys.sav";
    const std::uint64_t rec = gamefiles::sysfile::kRecords + gamefiles::sysfile::kRecordSize * entry->record;
    const auto cardWar = static_cast<std::uint8_t>(source->card.values.abilities[0]);
    const auto cardIntelligence = static_cast<std::uint8_t>(source->card.values.abilities[1]);
    // The general holds the card's 지력 already (the card leaves it alone) and another 무력.
    patchFile(sysFile, rec + 62, Bytes{static_cast<std::uint8_t>(cardWar == 50 ? 51 : 50), cardIntelligence});
    patchFile(sysFile, rec + 37, Bytes{static_cast<std::uint8_t>(cardWar == 50 ? 51 : 50), cardIntelligence});
    auto w = openAt(601);
    Bytes theirs;
    bool seen = false;
    onModal("카드가져오기대화상자", [&](QWidget* d) {
      patchFile(sysFile, rec + 62,
                Bytes{7, static_cast<std::uint8_t>(cardIntelligence == 9 ? 8 : 9)});  // another program
      theirs = readFile(sysFile);
      {
        ModalAnswerer no;
        click(control<QPushButton>(d, "가져오기"));
        QTRY_COMPARE(no.messages.size(), 1);
        QVERIFY2(no.messages[0].contains(QStringLiteral("무력: 파일 7, 고친 값 %1").arg(cardWar)),
                 qPrintable(no.messages[0]));
        QVERIFY(!no.messages[0].contains(QStringLiteral("지력")));
      }
      QCOMPARE(readFile(sysFile), theirs);
      QVERIFY(d->isVisible());
      ModalAnswerer yes;
      yes.yes = true;
      click(control<QPushButton>(d, "가져오기"));
      QTRY_COMPARE(yes.messages.size(), 1);
      seen = true;
    });
    w->importCard(card);
    QVERIFY(seen);
    const Bytes after = readFile(sysFile);
    QCOMPARE(int(after[rec + 62]), int(cardWar));
    QCOMPARE(int(after[rec + 63]), int(theirs[rec + 63]));  // the other program's 지력 stays
  }

  // A face other generals use is named before anything is written.
  void sharedFaceIsNamed() {
    const QString card = cardOf(5);
    auto w = openAt(7);  // a scenario general
    // The face number and the name come from the same index of the lists, so the warning for this
    // face must contain this name.
    const int face6 = ctx->lists.장수얼굴번호[6];
    const QString other = QString::fromStdString(ctx->lists.장수이름[6]);
    const Bytes before = read(*into, "G_MAINDY.S8");
    onModal("카드가져오기대화상자", [&](QWidget* d) {
      auto* faces = control<QComboBox>(d, "얼굴번호_콤보");
      faces->setFocus();
      // With everything selected, the typed number replaces the current text instead of being
      // added to it.
      faces->lineEdit()->selectAll();
      typeText(faces->lineEdit(), QString::number(face6));
      QTest::keyClick(faces->lineEdit(), Qt::Key_Return);
      // QTRY_VERIFY runs the event loop and tries again until the name shows or its time is up, so
      // the label need not change within the key press itself.
      QTRY_VERIFY(control<QLabel>(d, "얼굴경고_라벨")->text().contains(other));
      click(control<QPushButton>(d, "취소"));
    });
    w->importCard(card);
    QCOMPARE(read(*into, "G_MAINDY.S8"), before);
  }

  // A card put into a scenario general renames it everywhere at once: the
  // main window's name and face lists are read anew (not grown by another
  // 600 entries with the old names first), so the new-general list and the
  // general editor show the card's name.
  void importOntoAScenarioGeneralRenamesItEverywhere() {
    const QString card = cardOf(600);
    QVERIFY(!card.isEmpty());
    const int position = 7;
    auto w = openAt(position);
    const std::size_t names = ctx->lists.장수이름.size(), faces = ctx->lists.장수얼굴번호.size();
    const QString old = QString::fromStdString(ctx->lists.장수이름[position]);
    const auto unused = **cards::firstUnusedFace(ctx->folder());
    onModal("카드가져오기대화상자", [&](QWidget* d) {
      auto* chooser = control<QComboBox>(d, "얼굴번호_콤보");
      choose(chooser, chooser->findData(unused));
      click(control<QPushButton>(d, "가져오기"));
    });
    w->importCard(card);

    auto source = cards::cardOfGeneral(gamefiles::GameFolder(from->path()), 600);
    QVERIFY(source);
    const auto& n = source->card.values.names;
    const QString name = QString::fromStdString(n[0] + n[1] + (n[2].empty() ? "" : " " + n[2]));
    QVERIFY(name != old);
    QCOMPARE(ctx->lists.장수이름.size(), names);
    QCOMPARE(ctx->lists.장수얼굴번호.size(), faces);
    QCOMPARE(QString::fromStdString(ctx->lists.장수이름[position]), name);
    QCOMPARE(ctx->lists.장수얼굴번호[position], unused);
    QCOMPARE(QString::fromStdString(ctx->lists.generalName(*gamefiles::Slot::fromNumber(1), position)), name);
    auto* list = control<QComboBox>(*w, "장수리스트_콤보");
    QCOMPARE(list->itemText(list->findData(position)), name);
    QCOMPARE(control<QLabel>(*w, "장수이름")->text(), name);
  }

  // What is no card is said in a message, and nothing is written.
  void notACardIsRefused() {
    auto w = openAt(601);
    // The eight signature bytes of a PNG and nothing more: the file starts like a picture but has
    // no chunk.
    writeFile(files->path() / "plain.png", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    const Bytes before = read(*into, "svd_sys.sav");
    // Has to be alive while importCard runs, to collect the message shown there.
    ModalAnswerer answerer;
    w->importCard(QString::fromStdString((files->path() / "plain.png").string()));
    QCOMPARE(answerer.messages.size(), 1);
    QVERIFY2(answerer.messages[0].contains(QStringLiteral("카드가 아닙니다")), qPrintable(answerer.messages[0]));
    QCOMPARE(read(*into, "svd_sys.sav"), before);
  }

  // Both card buttons, by keys: the program's own Korean file dialog, which
  // opens where the last card was put; a picture that is no card says so in
  // words, the missing chunk named after them for a bug report.
  void cardDialogsAreTheProgramsOwnAndRememberTheirFolder() {
    ui::keepFolder(QStringLiteral("Cards"), QString());
    auto w = openAt(601);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QString card = QString::fromStdString((files->path() / "my card.png").string());
    QString exportTitle, exportFolder;
    bool native = true;
    onModal(
        "파일저장",
        [&](QWidget* d) {
          auto* dialog = qobject_cast<QFileDialog*>(d);
          QVERIFY(dialog);
          exportTitle = dialog->windowTitle();
          exportFolder = dialog->directory().absolutePath();
          native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
          dialog->selectFile(card);
          if (dialog->selectedFiles().isEmpty() || dialog->selectedFiles().first() != card) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(card);
          }
          QMetaObject::invokeMethod(dialog, "accept");
        },
        15000);
    control(*w, "카드로내보내기")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(exportTitle, QStringLiteral("카드로 내보내기"));
    QCOMPARE(exportFolder, QDir::homePath());
    QVERIFY(!native);
    QVERIFY(fs::exists(files->path() / "my card.png"));

    // A PNG any program writes, without the card's chunk.
    const QString picture = QString::fromStdString((files->path() / "photo.png").string());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    QString importFolder;
    onModal(
        "파일열기",
        [&](QWidget* d) {
          auto* dialog = qobject_cast<QFileDialog*>(d);
          importFolder = dialog->directory().absolutePath();
          // selectFile leaves the name box alone while it has the keyboard, so
          // the name is typed into it as a player would.
          dialog->selectFile(picture);
          if (dialog->selectedFiles().isEmpty()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(picture);
          }
          QMetaObject::invokeMethod(dialog, "accept");
        },
        15000);
    ModalAnswerer answerer;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    control(*w, "카드가져오기")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(QFileInfo(importFolder).canonicalFilePath(),
             QFileInfo(QString::fromStdString(files->path().string())).canonicalFilePath());
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY2(answerer.messages[0].startsWith(QStringLiteral("이 그림은 장수 카드가 아닙니다")),
             qPrintable(answerer.messages[0]));
    QVERIFY(answerer.messages[0].contains(QStringLiteral("ternolk-general")));
  }
};

QTEST_MAIN(CardWindowTest)
#include "card_window_test.moc"
