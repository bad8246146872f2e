// The folder window: file filter, the confirm rule and the settings file.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <filesystem>

#include "ui/app_context.h"
#include "app/folder_window.h"
#include "gamefiles/game_search.h"
#include "support/window_test.h"
#include "support/modal_answerer.h"
#include "gamefiles/cp949.h"
#include "platform/text_path.h"
#include "support/test_support.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;
namespace fs = std::filesystem;

namespace {

// A game folder with a Korean name (so the settings file shows its code page)
// holding one program file, and a settings file path that does not exist yet.
struct Setup {
  ternolk::testing::TempDir dir;
  fs::path game = dir.path() / platform::pathFromUtf8("삼국지8 게임");
  fs::path settings = dir / "config" / "_Sam_.tmx";
  explicit Setup(const std::string& programFile) {
    fs::create_directories(game);
    ternolk::testing::writeFile(game / programFile, {'M', 'Z'});
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(platform::utf8Path(settings)));
  }
  QString gamePath() const { return QString::fromStdString(platform::utf8Path(game)); }
};

// Texts are compared without surrounding blanks, so padding in a list row does not matter to the
// tests.
QStringList items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
  return out;
}

// Unlike items() and select(), this matches the untrimmed text. Gives -1 when no row has it.
int rowOf(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

// Clicks the first row whose trimmed text matches. The click goes to the viewport because that is
// the widget taking mouse events in an item view, and visualItemRect() is given in its
// coordinates.
void select(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().trimmed() == text) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
      return;
    }
  }
  // QFAIL marks the test as failed but returns only from this helper, so the calling test runs on.
  QFAIL(qPrintable("no item " + text));
}

// A home folder with Wine prefixes, one game installed in each of two of them.
struct WineHome {
  fs::path home;
  fs::path inWine;   // ~/.wine
  fs::path inSteam;  // a prefix of Steam's compatibility layer
  explicit WineHome(const fs::path& at)
      : home(at / "home"),
        inWine(home / ".wine/drive_c/Program Files/KOEI/San8"),
        inSteam(home / ".local/share/Steam/steamapps/compatdata/4000/pfx/drive_c/Games" /
                platform::pathFromUtf8("삼국지8")) {
    ternolk::testing::writeFile(make(inWine) / "SAM8.EXE", {'M', 'Z'});
    ternolk::testing::writeFile(make(inSteam) / "SAM8.EXE", {'M', 'Z'});
    // Not the game as the folder window takes it.
    ternolk::testing::writeFile(make(home / ".wine/drive_c/Other") / "sam8.exe", {'M', 'Z'});
  }
  gamefiles::SearchGround ground() const {
    gamefiles::SearchGround g;
    g.home = home;
    return g;
  }
  static fs::path make(const fs::path& p) {
    fs::create_directories(p);
    return p;
  }
};

QString shown(const fs::path& p) { return QDir::toNativeSeparators(QString::fromStdString(platform::utf8Path(p))); }

// The whole expected content of the settings file: the path in CP949, then CR and LF. For "/a"
// that is the bytes 2F 61 0D 0A. The path must be encodable, since the result of encode() is
// dereferenced directly.
Bytes settingsLine(const std::string& path) {
  Bytes b = *ternolk::cp949::encode(path);
  b.push_back('\r');
  b.push_back('\n');
  return b;
}

}  // namespace

class FolderTest : public QObject {
  Q_OBJECT
private slots:
  void confirmRule_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("hint");
    QTest::newRow("SAM8.EXE") << "SAM8.EXE" << true << "";
    QTest::newRow("sam8.exe") << "sam8.exe" << false << "대문자 \"SAM8.EXE\"";
    QTest::newRow("Sam8.Exe") << "Sam8.Exe" << false << "\"Sam8.Exe\"";
  }
  void confirmRule() {
    QFETCH(QString, file);
    QFETCH(bool, stored);
    QFETCH(QString, hint);
    Setup s(file.toStdString());
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    QVERIFY(w.showFolder(s.gamePath()));
    auto* files = control<QListWidget>(&w, "파일");
    QCOMPARE(items(files), QStringList{file});  // listed whatever its case
    select(files, file);
    ternolk::testing::ModalAnswerer answerer;
    click(control(&w, "OKButton"));

    QCOMPARE(w.isVisible(), !stored);
    if (stored) {
      QVERIFY(answerer.messages.isEmpty());
      QCOMPARE(ctx.SamPath, platform::utf8Path(s.game));
      QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(platform::utf8Path(s.game)));
    } else {
      // 확인 says what to pick instead of doing nothing silently.
      QCOMPARE(answerer.messages.size(), 1);
      QVERIFY2(answerer.messages[0].contains(hint), qPrintable(answerer.messages[0]));
      QVERIFY(ctx.SamPath.empty());
      QVERIFY(!fs::exists(s.settings));
      // Closing now stores nothing either, and asks nothing.
      w.close();
      QVERIFY(!w.isVisible());
      QCOMPARE(answerer.messages.size(), 1);
      QVERIFY(ctx.SamPath.empty());
      QVERIFY(!fs::exists(s.settings));
    }
  }

  void okWithoutTheProgramFileSaysWhatToPick() {
    Setup s("SAM8.EXE");
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    ternolk::testing::ModalAnswerer answerer;
    // The folder above the game: no program file here.
    QVERIFY(w.showFolder(QString::fromStdString(s.dir.path().string())));
    click(control(&w, "OKButton"));
    // The game folder, file listed but not selected.
    QVERIFY(w.showFolder(s.gamePath()));
    click(control(&w, "OKButton"));
    // Messages are kept in click order: 0 belongs to the parent folder, 1 to the game folder.
    QCOMPARE(answerer.messages.size(), 2);
    QVERIFY2(answerer.messages[0].contains("이 폴더에는 \"SAM8.EXE\"가 없습니다"), qPrintable(answerer.messages[0]));
    QVERIFY2(answerer.messages[1].contains("파일 목록에서 \"SAM8.EXE\"를 선택한 뒤"), qPrintable(answerer.messages[1]));
    QVERIFY(w.isVisible());
    QVERIFY(ctx.SamPath.empty());
    QVERIFY(!fs::exists(s.settings));
  }

  // The way a user gets there: double-click into folders, type to jump, Enter
  // on the program file.
  void doubleClicksTypingAndEnterReachTheGame() {
    Setup s("SAM8.EXE");
    fs::create_directories(s.dir / "가짜");
    fs::create_directories(s.dir.path() / platform::pathFromUtf8("삼국지7"));
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.showFolder(QString::fromStdString(s.dir.path().string()));
    auto* folders = control<QListWidget>(&w, "폴더");
    const int row = rowOf(folders, "삼국지8 게임");
    QVERIFY(row >= 0);
    const QPoint at = folders->visualItemRect(folders->item(row)).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.folder(), QString::fromStdString(s.dir.path().string()));  // a click only selects
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.folder(), s.gamePath());
    QVERIFY(w.isVisible());

    // Back up with Backspace, type to the folder, Enter to open it.
    folders->setFocus();
    QTest::keyClick(folders, Qt::Key_Backspace);
    QCOMPARE(w.folder(), QString::fromStdString(s.dir.path().string()));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    folders->keyboardSearch("삼국지8");
    QCOMPARE(folders->currentItem()->text(), QString("삼국지8 게임"));
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(w.folder(), s.gamePath());
    QVERIFY(w.isVisible());  // Enter in the folder list does not press 확인

    auto* files = control<QListWidget>(&w, "파일");
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QTest::keyClick(files, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(ctx.SamPath, platform::utf8Path(s.game));
    QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(platform::utf8Path(s.game)));
  }

  void pathShownInFullOrElidedWithTooltip() {
    Setup s("SAM8.EXE");
    const fs::path deep = s.game / std::string(50, 'x') / std::string(50, 'y');
    fs::create_directories(deep);
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    auto* path = control<QLabel>(&w, "경로");
    QVERIFY(path && path->isVisible());
    w.showFolder(s.gamePath());
    QCOMPARE(path->toolTip(), s.gamePath());
    w.showFolder(QString::fromStdString(platform::utf8Path(deep)));
    QCOMPARE(path->toolTip(), QString::fromStdString(platform::utf8Path(deep)));
    QVERIFY(path->text().contains(QChar(0x2026)));
    QVERIFY(path->text().endsWith(QString(10, 'y')));
  }

  void closingRunsTheConfirmStep() {
    {
      Setup s("SAM8.EXE");
      ui::AppContext ctx;
      app::FolderWindow w(ctx);
      w.show();
      w.showFolder(s.gamePath());
      select(control<QListWidget>(&w, "파일"), "SAM8.EXE");
      w.close();
      QVERIFY(!w.isVisible());
      QCOMPARE(ctx.SamPath, platform::utf8Path(s.game));
      QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(platform::utf8Path(s.game)));
    }
    {
      Setup s("SAM8.EXE");
      ui::AppContext ctx;
      app::FolderWindow w(ctx);
      w.show();
      w.showFolder(s.gamePath());
      w.close();  // nothing selected
      QVERIFY(!w.isVisible());
      QVERIFY(ctx.SamPath.empty());
      QVERIFY(!fs::exists(s.settings));
    }
  }

  void listsShowTheFolderChainAndOnlyTheProgramFile() {
    Setup s("SAM8.EXE");
    for (const char* other : {"SAM8.EXE.bak", "sam8.ex", "game.exe", "svd_00.sav"})
      ternolk::testing::writeFile(s.game / other, {});
    fs::create_directories(s.game / "data");
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    w.showFolder(QString::fromStdString(s.dir.path().string()));
    auto* folders = control<QListWidget>(&w, "폴더");
    QVERIFY(items(folders).contains("삼국지8 게임"));
    QVERIFY(items(control<QListWidget>(&w, "파일")).isEmpty());

    select(folders, "삼국지8 게임");
    QCOMPARE(w.folder(), QString::fromStdString(s.dir.path().string()));
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {},
                       folders->visualItemRect(folders->item(rowOf(folders, "삼국지8 게임"))).center());
    QCOMPARE(w.folder(), s.gamePath());
    QCOMPARE(items(control<QListWidget>(&w, "파일")), QStringList{"SAM8.EXE"});
    QVERIFY(items(folders).contains("data"));

    // The drive list shows the drive the folder lives on.
    auto* drives = control<QComboBox>(&w, "드라이브");
    QVERIFY(drives->count() >= 1);
    QVERIFY(QDir::fromNativeSeparators(s.gamePath())
                .startsWith(QDir::fromNativeSeparators(drives->currentData().toString())));
  }

  // The usual places are searched beside the window; what it finds is listed,
  // and one click chooses a folder exactly as confirming its SAM8.EXE does.
  void oneClickOnAFoundFolderChoosesIt() {
    Setup s("SAM8.EXE");
    WineHome wine(s.dir.path());
    ui::AppContext ctx;
    app::FolderWindow w(ctx, nullptr, wine.ground());
    w.show();
    auto* found = control<QListWidget>(&w, "찾은 게임 폴더");
    QVERIFY(found && found->isVisible());
    QTRY_VERIFY(!w.searching());
    QCOMPARE(items(found), (QStringList{shown(wine.inWine), shown(wine.inSteam)}));
    QVERIFY2(control<QLabel>(&w, "찾기상태")->text().contains("2곳"),
             qPrintable(control<QLabel>(&w, "찾기상태")->text()));
    // Finding chooses nothing by itself.
    QVERIFY(ctx.SamPath.empty());
    QVERIFY(!fs::exists(s.settings));

    ternolk::testing::ModalAnswerer answerer;
    select(found, shown(wine.inSteam));
    QVERIFY(!w.isVisible());
    QVERIFY(answerer.messages.isEmpty());
    QCOMPARE(ctx.SamPath, shown(wine.inSteam).toStdString());
    QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(shown(wine.inSteam).toStdString()));
  }

  void keysReachAFoundFolder() {
    Setup s("SAM8.EXE");
    WineHome wine(s.dir.path());
    ui::AppContext ctx;
    app::FolderWindow w(ctx, nullptr, wine.ground());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(!w.searching());
    ternolk::testing::ModalAnswerer answerer;
    auto* found = control<QListWidget>(&w, "찾은 게임 폴더");
    // The folder list has the focus; Tab goes on to the files, then the finds.
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(&w, "폴더"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>(&w, "파일"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), found);
    // Moving through the list chooses nothing; Enter chooses.
    QTest::keyClick(found, Qt::Key_Down);
    QTest::keyClick(found, Qt::Key_Down);
    QCOMPARE(found->currentItem()->text(), shown(wine.inSteam));
    QVERIFY(w.isVisible());
    QVERIFY(ctx.SamPath.empty());
    QTest::keyClick(found, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(answerer.messages.isEmpty());
    QCOMPARE(ctx.SamPath, shown(wine.inSteam).toStdString());
    QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(shown(wine.inSteam).toStdString()));
  }

  void aFoundFolderGoneSinceSaysSoAndStoresNothing() {
    Setup s("SAM8.EXE");
    WineHome wine(s.dir.path());
    ui::AppContext ctx;
    app::FolderWindow w(ctx, nullptr, wine.ground());
    w.show();
    QTRY_VERIFY(!w.searching());
    fs::remove(wine.inWine / "SAM8.EXE");
    auto* found = control<QListWidget>(&w, "찾은 게임 폴더");
    ternolk::testing::ModalAnswerer answerer;
    select(found, shown(wine.inWine));
    QCOMPARE(answerer.messages.size(), 1);
    QVERIFY2(answerer.messages[0].contains("더 이상 없습니다"), qPrintable(answerer.messages[0]));
    QVERIFY(w.isVisible());
    QVERIFY(ctx.SamPath.empty());
    QVERIFY(!fs::exists(s.settings));
    QTRY_COMPARE(items(found), QStringList{shown(wine.inSteam)});
  }

  void nothingFoundSaysSo() {
    Setup s("SAM8.EXE");
    ui::AppContext ctx;
    app::FolderWindow w(ctx, nullptr, gamefiles::SearchGround{});
    w.show();
    QTRY_VERIFY(!w.searching());
    QCOMPARE(control<QListWidget>(&w, "찾은 게임 폴더")->count(), 0);
    QVERIFY(control<QLabel>(&w, "찾기상태")->text().contains("찾은 게임 폴더가 없습니다"));
  }

  void unwritableSettingsFileStillSetsTheFolder() {
    Setup s("SAM8.EXE");
    // The settings file would have to live inside a regular file.
    ternolk::testing::writeFile(s.dir / "blocker", {'x'});
    const fs::path settings = s.dir / "blocker" / "_Sam_.tmx";
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(platform::utf8Path(settings)));
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    w.showFolder(s.gamePath());
    select(control<QListWidget>(&w, "파일"), "SAM8.EXE");
    QString message;
    onModal("설정파일오류", [&](QWidget* box) {
      message = box->findChild<QLabel*>("qt_msgbox_label")->text();
      box->close();
    });
    click(control(&w, "OKButton"));
    QVERIFY(message.contains(QString::fromStdString(platform::utf8Path(settings))));
    QVERIFY(!w.isVisible());
    QCOMPARE(ctx.SamPath, platform::utf8Path(s.game));
  }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FolderTest)
#include "folder_test.moc"
