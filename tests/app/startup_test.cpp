// Start-up: the game folder from the settings file or the folder window, and a
// program that starts on broken game folders.
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <filesystem>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "ui/picture_button.h"
#include "platform/text_path.h"
#include "support/window_test.h"
#include "support/test_support.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;
namespace fs = std::filesystem;

// Runs the start-up's folder reading where message `name` is expected first:
// closes it, then the folder window it leads to. Returns the message's text.
static QString readGameFolderAfterMessage(ui::AppContext& ctx, const QString& name, bool& asked) {
  QString said;
  onModal(name, [&](QWidget* w) {
    said = static_cast<QMessageBox*>(w)->text();
    onModal("삼국지폴더", [&](QWidget* folder) {
      asked = true;
      folder->close();
    });
    w->close();
  });
  app::readGameFolder(ctx);
  return said;
}

class StartupTest : public QObject {
  Q_OBJECT
private slots:
  void gameFolderFromTheSettingsFileFirstLine() {
    ternolk::testing::TempDir dir;
    const fs::path settings = dir / "_Sam_.tmx";
    // ".../게임/삼국지8" in CP949, a second line, and no folder window.
    const fs::path game = dir.path() / platform::pathFromUtf8("게임") / platform::pathFromUtf8("삼국지8");
    fs::create_directories(game);
    const std::string utf8 = platform::utf8Path(game);
    // Five syllables: three bytes each in UTF-8, two in CP949.
    Bytes b = ternolk::testing::cp949Field(utf8, utf8.size() - 5);
    for (char c : std::string("\r\nC:\\other\r\n")) b.push_back(static_cast<std::uint8_t>(c));
    ternolk::testing::writeFile(settings, b);
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(settings.string()));
    ui::AppContext ctx;
    app::readGameFolder(ctx);
    QCOMPARE(ctx.SamPath, utf8);
  }

  void noSettingsFileAsksInTheFolderWindow() {
    ternolk::testing::TempDir dir;
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString((dir / "none.tmx").string()));
    ui::AppContext ctx;
    bool asked = false;
    onModal("삼국지폴더", [&](QWidget* w) {
      asked = true;
      w->close();
    });
    app::readGameFolder(ctx);
    QVERIFY(asked);
    QVERIFY(ctx.SamPath.empty());
  }

  // A folder where the settings file should be: said, naming the file, and
  // the folder window asks as it does without a settings file.
  void unreadableSettingsFileIsSaidThenAskedFor() {
    ternolk::testing::TempDir dir;
    const fs::path settings = dir / "_Sam_.tmx";
    fs::create_directory(settings);
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(settings.string()));
    ui::AppContext ctx;
    bool asked = false;
    const QString said = readGameFolderAfterMessage(ctx, "설정파일오류", asked);
    QVERIFY2(said.contains(QString::fromStdString(settings.string())), qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("설정 파일")));
    QVERIFY(asked);
    QVERIFY(ctx.SamPath.empty());
  }

  // The stored folder was moved or its drive is not there: said, naming it, then asked for.
  void storedFolderThatIsGoneIsSaidThenAskedFor() {
    ternolk::testing::TempDir dir;
    const fs::path settings = dir / "_Sam_.tmx";
    const std::string gone = (dir / "moved-game").string();
    Bytes b(gone.begin(), gone.end());
    b.push_back('\r');
    b.push_back('\n');
    ternolk::testing::writeFile(settings, b);
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString(settings.string()));
    ui::AppContext ctx;
    bool asked = false;
    const QString said = readGameFolderAfterMessage(ctx, "게임폴더사라짐", asked);
    QVERIFY2(said.contains(QString::fromStdString(gone)), qPrintable(said));
    QVERIFY(asked);
    QVERIFY(ctx.SamPath.empty());
    QCOMPARE(ternolk::testing::readFile(settings), b);  // kept for the next start
  }

  void startsOnBrokenGameFolders_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("folder gone") << 0;
    QTest::newRow("no save files") << 1;
    QTest::newRow("short scenario, zero-length save") << 2;
  }
  void startsOnBrokenGameFolders() {
    QFETCH(int, kind);
    ternolk::testing::FixtureFolder fx;
    ui::AppContext ctx;
    ctx.SamPath = (fx.path() / "gone").string();
    if (kind >= 1) {
      ctx.SamPath = fx.path().string();
      fx.writeScenario();
    }
    if (kind == 2) {
      fs::resize_file(fx.file("D_sce.s8"), 9000);
      fx.writeSave(1);
      fs::resize_file(fx.file("svd_01.sav"), 0);
    }
    app::loadSharedData(ctx);
    QVERIFY(ctx.pictureService);
    QVERIFY(kind == 1 ? ctx.lists.장수이름.size() == 600 : ctx.lists.장수이름.size() <= 600);

    app::MainWindow main(ctx);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    int enabled = -1;
    QString asked;
    if (kind == 0) {
      // No folder to list: the question names it and offers the folder window.
      onModal("게임폴더없음", [&](QWidget* w) {
        asked = static_cast<QMessageBox*>(w)->text();
        static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
      });
    } else {
      onModal("열기대화상자", [&](QWidget* w) {
        enabled = 0;
        for (auto* p : w->findChildren<ui::PictureButton*>("오픈")) enabled += p->isEnabled() ? 1 : 0;
        click(control(w, "취소"));
      });
    }
    click(control(&main, "열기버튼"));
    if (kind == 0) QVERIFY2(asked.contains(QString::fromStdString(ctx.SamPath)), qPrintable(asked));
    else QCOMPARE(enabled, 0);
    QVERIFY(!control(&main, "장수버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("0"));
  }

  void mainWindowLayout() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    QCOMPARE(main.size(), QSize(624, 472));
    QCOMPARE(main.windowTitle(), QStringLiteral("Ternolk"));
    QCOMPARE(control<QLabel>(&main, "Label1")->text(), QStringLiteral("Ver 3.5"));
    const struct {
      const char* name;
      QRect at;
    } buttons[] = {
        {"열기버튼", {537, 68, 39, 39}},   {"장수버튼", {44, 76, 40, 40}},  {"도시버튼", {0, 83, 40, 40}},
        {"신장수버튼", {573, 44, 38, 38}}, {"종료버튼", {580, 86, 37, 37}}, {"세력버튼", {137, 5, 37, 37}},
        {"군단버튼", {104, 31, 37, 37}},   {"Image1", {587, 5, 33, 39}},    {"보기파일번호", {519, 17, 42, 39}},
    };
    for (const auto& b : buttons) {
      QWidget* w = control(&main, QString::fromUtf8(b.name));
      QVERIFY2(w, b.name);
      QCOMPARE(w->geometry(), b.at);
    }
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
