// Every control by the keyboard, and where the focus is always in sight, on
// the demo folder with every key sent to the focused widget: Tab visits the
// skill and tactic pictures and 저장/닫기 where they stand; Space toggles a
// skill and steps a tactic level as a click does; the questions take Y, N and
// Esc; F1 shows each window's own part of the help; the focus ring changes a
// picture button's whole edge; 군단 and the entries that need a save look off.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/folder_window.h"
#include "app/main_window.h"
#include "app/open_save_window.h"
#include "app/startup.h"
#include "cities/city_window.h"
#include "demo/demo_game.h"
#include "gamefiles/cp949.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "generals/general_module.h"
#include "generals/general_record.h"
#include "generals/general_window.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "platform/lock_file.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_window.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "kinds/kind_registry.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"
#include "ui/editor_window_helper.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/question_dialog.h"
#include "ui/window_help.h"
#include "ui/writer_wait.h"

using namespace ternolk;
using ternolk::testing::control;
using ternolk::testing::onModal;
using ternolk::testing::press;
using ternolk::testing::typeText;

namespace {

QString nameOf(QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  const QVariant index = w->property("index");
  return w->objectName() + (index.isValid() ? QString::number(index.toInt()) : QString());
}

// The names Tab visits from the focus on show, once round the window.
QStringList tabRound(QWidget* window) {
  QStringList names;
  QWidget* first = QApplication::focusWidget();
  for (int i = 0; i < 400; ++i) {
    press(Qt::Key_Tab);
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != window || f == first) break;
    names << nameOf(f);
  }
  return names;
}

// How many pixels along the edge of `w` change by much between the two pictures.
double edgeChanged(const QImage& a, const QImage& b) {
  int changed = 0, edge = 0;
  for (int x = 0; x < a.width(); ++x)
    for (int y = 0; y < a.height(); ++y) {
      const int d = std::min({x, y, a.width() - 1 - x, a.height() - 1 - y});
      if (d > 3) continue;
      ++edge;
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 120)
        ++changed;
    }
  return edge ? static_cast<double>(changed) / edge : 0;
}

}  // namespace

class KeyboardReachTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir;
  std::unique_ptr<testing::TempDir> data;
  std::unique_ptr<ui::AppContext> ctx;

  template <class W, class... A>
  std::unique_ptr<W> showWindow(A&&... args) {
    auto w = std::make_unique<W>(*ctx, std::forward<A>(args)...);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
  }

private slots:
  void init() {
    dir = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
    data = std::make_unique<testing::TempDir>();
    testing::setEnv("XDG_DATA_HOME", data->path() / "xdg");
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = dir->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->openSlotFile(0, 222, 185);
  }
  void cleanup() {
    ctx.reset();
    testing::unsetEnv("XDG_DATA_HOME");
    data.reset();
    dir.reset();
  }

  // Tab reaches the 26 skills, the 15 tactic levels, both 전체 and 저장/닫기,
  // each group in the order it stands, in both editors of a general.
  void tabReachesEverySkillTacticAndTheButtons_data() {
    QTest::addColumn<QString>("editor");
    QTest::newRow("장수") << QStringLiteral("장수");
    QTest::newRow("신장수") << QStringLiteral("신장수");
  }
  void tabReachesEverySkillTacticAndTheButtons() {
    QFETCH(QString, editor);
    std::unique_ptr<QDialog> w;
    if (editor == QStringLiteral("장수")) w = showWindow<generals::GeneralWindow>();
    else w = showWindow<newgenerals::NewGeneralWindow>();
    QVERIFY(w);
    const QStringList round = tabRound(w.get());
    QStringList skills, levels;
    for (const QString& n : round) {
      if (n.startsWith(QStringLiteral("특기_버튼"))) skills << n;
      if (n.startsWith(QStringLiteral("전법_레벨"))) levels << n;
    }
    QStringList wantSkills, wantLevels;
    for (int i = 1; i <= 26; ++i) wantSkills << QStringLiteral("특기_버튼%1").arg(i);
    for (int i = 1; i <= 15; ++i) wantLevels << QStringLiteral("전법_레벨%1").arg(i);
    QCOMPARE(skills, wantSkills);
    QCOMPARE(levels, wantLevels);
    // 전체 where it stands beside the skills, tactics after, then 저장 and 닫기.
    QVERIFY(round.indexOf(QStringLiteral("특기_버튼1")) < round.indexOf(QStringLiteral("전체특기")));
    QVERIFY(round.indexOf(QStringLiteral("전체특기")) < round.indexOf(QStringLiteral("전법_레벨1")));
    QVERIFY(round.indexOf(QStringLiteral("전법_레벨15")) < round.indexOf(QStringLiteral("저장_버튼")));
    QVERIFY(round.indexOf(QStringLiteral("저장_버튼")) + 1 == round.indexOf(QStringLiteral("닫음_버튼")));
  }

  // Space toggles a skill; Space and Enter each step a tactic one level, as a
  // click does (mastered goes back to 0); Ctrl+S writes the record's bytes.
  void spaceTogglesASkillAndStepsATactic() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    auto& ed = w->editor();
    const bool skill = ed.skills()[0];
    control(w.get(), "특기_버튼", 1)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QCOMPARE(bool(ed.skills()[0]), !skill);
    QVERIFY(w->isWindowModified());

    control(w.get(), "전법_레벨", 1)->setFocus(Qt::TabFocusReason);
    const int level = ed.tactics()[0];
    press(Qt::Key_Space);
    QCOMPARE(ed.tactics()[0], level >= 6 ? 0 : level + 1);
    for (int i = 0; i < 7; ++i) press(Qt::Key_Return);  // 0 to 6: once round
    QCOMPARE(ed.tactics()[0], level >= 6 ? 0 : level + 1);

    const int general = ed.shownGeneral();
    const auto file = dir->path() / "svd_00.sav";
    const Bytes before = testing::readFile(file);
    press(Qt::Key_S, Qt::ControlModifier);
    const auto changed = testing::changedOffsets(before, testing::readFile(file));
    QVERIFY(!changed.empty());
    for (auto at : changed)
      QVERIFY(at >= gamefiles::save::generalOffset(general) &&
              at < gamefiles::save::generalOffset(general) + gamefiles::save::kGeneralSize);
    QVERIFY(!w->isWindowModified());
  }

  // A name box stops at what its field holds in code page 949 as the keys
  // come: "제갈량" leaves "제갈" on show, and 저장 writes what is shown.
  void aNameBoxStopsAtItsFieldAsYouType() {
    auto w = showWindow<newgenerals::NewGeneralWindow>();
    QVERIFY(w);
    w->SinDataLoadtRtn(600);
    auto* surname = control<QLineEdit>(w.get(), "바꿀이름", 1);
    const struct {
      const char* typed;
      const char* shown;
    } cases[] = {{"제갈량", "제갈"}, {"abcde", "abcd"}, {"가abc", "가ab"}, {"ab가", "ab가"}};
    for (const auto& c : cases) {
      surname->setFocus(Qt::TabFocusReason);
      surname->selectAll();
      press(Qt::Key_Backspace);
      for (QChar ch : QString::fromUtf8(c.typed)) typeText(QApplication::focusWidget(), QString(ch));
      QCOMPARE(surname->text(), QString::fromUtf8(c.shown));
    }
    surname->selectAll();
    press(Qt::Key_Backspace);
    for (QChar ch : QStringLiteral("제갈량")) typeText(QApplication::focusWidget(), QString(ch));
    const auto file = dir->path() / "svd_sys.sav";
    const Bytes before = testing::readFile(file);
    press(Qt::Key_S, Qt::ControlModifier);
    const Bytes after = testing::readFile(file);
    const auto changed = testing::changedOffsets(before, after);
    QVERIFY(!changed.empty());
    const std::uint64_t record = (changed.front() - gamefiles::sysfile::kRecords) / gamefiles::sysfile::kRecordSize;
    const std::uint64_t at =
        gamefiles::sysfile::kRecords + record * gamefiles::sysfile::kRecordSize + newgenerals::kSystemNameOffsets[0];
    const Bytes name(after.begin() + at, after.begin() + at + 4);
    QCOMPARE(name, *cp949::encode("제갈"));
  }

  // A save that waits for another program's write shows why: the busy
  // cursor and the line, both gone when the write is done.
  void aWaitForAnotherWriterShowsWhy() {
    history::Journal journal;
    journal.setLockWait(std::chrono::milliseconds(4000));
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(&journal, true);
    bool cursor = false;
    QString line;
    journal.setWaitNotice([&](bool waiting) {
      ui::showWaitingForWriter(waiting);
      if (!waiting) return;
      cursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      if (QLabel* l = ui::writerWaitLine()) line = l->isVisible() ? l->text() : QString();
    });
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    const int general = w->editor().shownGeneral();
    auto* loyalty = control<QLineEdit>(w.get(), "충성_값");
    loyalty->setFocus(Qt::TabFocusReason);
    loyalty->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("66"));

    // The other program holds the folder's lock for a moment.
    const auto lockPath = journal.lockFile(ctx->folder());
    std::filesystem::create_directories(lockPath.parent_path());
    auto other = std::make_unique<platform::LockFile>();
    QVERIFY(other->open(lockPath));
    QCOMPARE(other->tryLock(), platform::LockFile::Try::Taken);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      other->close();
    });
    const auto file = dir->path() / "svd_00.sav";
    const Bytes before = testing::readFile(file);
    press(Qt::Key_S, Qt::ControlModifier);
    release.join();
    QVERIFY(cursor);
    QCOMPARE(line, QStringLiteral("다른 프로그램이 쓰는 중입니다…"));
    QVERIFY(!ui::writerWaitLine());
    QVERIFY(!QApplication::overrideCursor());
    const std::uint64_t at = gamefiles::save::generalOffset(general) + generals::plain::loyalty.offset;
    QCOMPARE(testing::changedOffsets(before, testing::readFile(file)), std::vector<std::uint64_t>{at});
    ctx->writeSession.reset();
  }

  // The questions take their letters without Alt: Y, N, and Esc for 취소.
  void questionsTakeTheirLetters() {
    const struct {
      int key;
      editing::LeaveAnswer answer;
    } cases[] = {{Qt::Key_Y, editing::LeaveAnswer::Save},
                 {Qt::Key_N, editing::LeaveAnswer::Discard},
                 {Qt::Key_Escape, editing::LeaveAnswer::Stay}};
    QWidget parent;
    for (const auto& c : cases) {
      QStringList captions;
      onModal(QStringLiteral("저장대화상자"), [&](QWidget* q) {
        for (auto* b : q->findChildren<QPushButton*>()) captions << b->text().remove('&');
        QVERIFY(QTest::qWaitForWindowActive(q));
        QTRY_VERIFY(QApplication::focusWidget());
        // A key the question does not take must fail the test, not hang it.
        QTimer::singleShot(1000, q, [q] { q->close(); });
        press(c.key);
      });
      QCOMPARE(int(ui::askLeave(&parent)), int(c.answer));
      captions.sort();
      QCOMPARE(captions,
               (QStringList{QStringLiteral("아니오(N)"), QStringLiteral("예(Y)"), QStringLiteral("취소(Esc)")}));
    }
    for (int key : {Qt::Key_Y, Qt::Key_N}) {
      onModal(QStringLiteral("알림상자"), [key](QWidget* box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTRY_VERIFY(QApplication::focusWidget());
        QTimer::singleShot(1000, box, [box] { box->close(); });
        press(key);
      });
      const auto answer = ui::showMessage(&parent, QStringLiteral("장수정보"), QStringLiteral("버리시겠습니까?"),
                                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
      QCOMPARE(answer, key == Qt::Key_Y ? QMessageBox::Yes : QMessageBox::No);
    }
  }

  // F1 in each window shows that window's part of the help.
  void f1ShowsTheWindowsOwnHelp() {
    const struct {
      const char* title;
      const char* says;
      std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"장수 편집", "전법 레벨", [&] { return std::unique_ptr<QWidget>(showWindow<generals::GeneralWindow>()); }},
        {"신장수 편집", "카드", [&] { return std::unique_ptr<QWidget>(showWindow<newgenerals::NewGeneralWindow>()); }},
        {"도시 편집", "지도", [&] { return std::unique_ptr<QWidget>(showWindow<cities::CityWindow>()); }},
        {"일람", "고친 줄만",
         [&] { return std::unique_ptr<QWidget>(showWindow<tables::RosterWindow>(tables::generalModule())); }},
        {"변경 기록", "되돌리기", [&] { return std::unique_ptr<QWidget>(showWindow<historyui::HistoryWindow>()); }},
        {"세이브 열기", "1~9", [&] { return std::unique_ptr<QWidget>(showWindow<app::OpenSaveWindow>()); }},
        {"게임 폴더", "Backspace", [&] { return std::unique_ptr<QWidget>(showWindow<app::FolderWindow>()); }},
    };
    for (const auto& c : cases) {
      ctx->openSlotFile(0, 222, 185);  // the new-general editor closes the open save
      auto w = c.make();
      QVERIFY2(w, c.title);
      QString title, text;
      onModal(QStringLiteral("도움말"), [&](QWidget* box) {
        title = box->windowTitle();
        text = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
      });
      press(Qt::Key_F1);
      QCOMPARE(title, QStringLiteral("도움말 · ") + QString::fromUtf8(c.title));
      QVERIFY2(text.contains(QString::fromUtf8(c.says)), c.title);
      QVERIFY2(text.contains(QStringLiteral("F1")), c.title);
    }
  }

  // The ring of the focused picture button, and of the question's focused
  // button, changes most of its edge: a player sees it at once.
  void theFocusRingIsSeenAtOnce() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    for (const char* name : {"저장_버튼", "특기_버튼", "전법_레벨"}) {
      QWidget* b = control(w.get(), name, std::string_view(name) == "저장_버튼" ? -1 : 3);
      control(w.get(), "충성_값")->setFocus(Qt::TabFocusReason);
      const QImage plain = b->grab().toImage();
      b->setFocus(Qt::TabFocusReason);
      const QImage ringed = b->grab().toImage();
      QVERIFY2(edgeChanged(plain, ringed) > 0.6, name);
    }
    ui::SaveQuestion question;
    question.show();
    question.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&question));
    QPushButton* no = question.cancelButton();
    question.okButton()->setFocus(Qt::TabFocusReason);
    const QImage plain = no->grab().toImage();
    no->setFocus(Qt::TabFocusReason);
    QVERIFY(edgeChanged(plain, no->grab().toImage()) > 0.6);
  }

  // 군단 has no editor: off, saying so; entries that need a save are drawn
  // fainter than the others while none is open.
  void whatDoesNothingLooksOff() {
    ui::AppContext none;
    none.SamPath = ctx->SamPath;
    app::loadSharedData(none);
    app::MainWindow main(none);
    auto* corps = control<ui::PictureButton>(&main, "군단버튼");
    QVERIFY(!corps->isEnabled());
    QVERIFY(corps->toolTip().contains(QStringLiteral("편집기가 없습니다")));
    QVERIFY(corps->pixmap().toImage() != corps->images().normal.toImage());

    std::unique_ptr<QMenu> menu(main.buildBackgroundMenu(&main));
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    const QImage shot = menu->grab().toImage();
    auto darkest = [&](const char* name) {
      QAction* a = menu->findChild<QAction*>(QString::fromUtf8(name));
      if (!a) return 999;
      const QRect r = menu->actionGeometry(a);
      int least = 999;
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y) least = std::min(least, qGray(shot.pixel(x, y)));
      return least;
    };
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("장수일람"))->isEnabled());
    QVERIFY2(darkest("장수일람") > darkest("신장수일람") + 60,
             qPrintable(QStringLiteral("%1 %2").arg(darkest("장수일람")).arg(darkest("신장수일람"))));
  }
};

QTEST_MAIN(KeyboardReachTest)
#include "keyboard_reach_test.moc"
