// The folder window: file filter, the confirm rule and the settings file.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QTest>
#include <filesystem>

#include "ui/app_context.h"
#include "app/folder_window.h"
#include "app_test_util.h"
#include "gamefiles/cp949.h"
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
  fs::path game = dir / "삼국지8 게임";
  fs::path settings = dir / "config" / "_Sam_.tmx";
  explicit Setup(const std::string& programFile) {
    fs::create_directories(game);
    ternolk::testing::writeFile(game / programFile, {'M', 'Z'});
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(settings.string()));
  }
  QString gamePath() const { return QString::fromStdString(game.string()); }
};

QStringList items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
  return out;
}

void select(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().trimmed() == text) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
      return;
    }
  }
  QFAIL(qPrintable("no item " + text));
}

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
    QTest::newRow("SAM8.EXE") << "SAM8.EXE" << true;
    QTest::newRow("sam8.exe") << "sam8.exe" << false;
    QTest::newRow("Sam8.Exe") << "Sam8.Exe" << false;
  }
  void confirmRule() {
    QFETCH(QString, file);
    QFETCH(bool, stored);
    Setup s(file.toStdString());
    ui::AppContext ctx;
    app::FolderWindow w(ctx);
    w.show();
    QVERIFY(w.showFolder(s.gamePath()));
    auto* files = control<QListWidget>(&w, "파일");
    QCOMPARE(items(files), QStringList{file});  // listed whatever its case
    select(files, file);
    click(control(&w, "OKButton"));

    QCOMPARE(w.isVisible(), !stored);
    if (stored) {
      QCOMPARE(ctx.SamPath, s.game.string());
      QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(s.game.string()));
    } else {
      QVERIFY(ctx.SamPath.empty());
      QVERIFY(!fs::exists(s.settings));
      // Closing now stores nothing either.
      w.close();
      QVERIFY(!w.isVisible());
      QVERIFY(ctx.SamPath.empty());
      QVERIFY(!fs::exists(s.settings));
    }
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
      QCOMPARE(ctx.SamPath, s.game.string());
      QCOMPARE(ternolk::testing::readFile(s.settings), settingsLine(s.game.string()));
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
    QCOMPARE(w.folder(), s.gamePath());
    QCOMPARE(items(control<QListWidget>(&w, "파일")), QStringList{"SAM8.EXE"});
    QVERIFY(items(folders).contains("data"));

    // The drive list holds the file system the folder lives on, and shows it.
    auto* drives = control<QComboBox>(&w, "드라이브");
    QVERIFY(drives->count() >= 1);
    QCOMPARE(drives->currentData().toString(), QStorageInfo(s.gamePath()).rootPath());
  }

  void unwritableSettingsFileStillSetsTheFolder() {
    Setup s("SAM8.EXE");
    // The settings file would have to live inside a regular file.
    ternolk::testing::writeFile(s.dir / "blocker", {'x'});
    const fs::path settings = s.dir / "blocker" / "_Sam_.tmx";
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(settings.string()));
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
    QVERIFY(message.contains(QString::fromStdString(settings.string())));
    QVERIFY(!w.isVisible());
    QCOMPARE(ctx.SamPath, s.game.string());
  }
};

QTEST_MAIN(FolderTest)
#include "folder_test.moc"
