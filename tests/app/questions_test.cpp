// The exit and save questions, the notice window and the picture buttons.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/notice_window.h"
#include "ui/picture_button.h"
#include "ui/question_dialog.h"
#include "ui/save_question.h"
#include "ui/message_box.h"
#include "ui/editor_window_helper.h"
#include "ui/theme.h"
#include "support/window_test.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;

namespace {

// How a question window is left: one of its buttons, or its frame.
enum class Leave { Yes, No, Frame };

// Both question windows name these two buttons alike, so one helper answers either. Frame calls
// close() and touches neither button, which is how the tests reach the case where no answer was
// given.
void leave(QWidget* w, Leave how) {
  switch (how) {
    case Leave::Yes: click(control(w, "OKButton")); break;
    case Leave::No: click(control(w, "CancelButton")); break;
    case Leave::Frame: w->close(); break;
  }
}

}  // namespace

class QuestionsTest : public QObject {
  Q_OBJECT
private slots:
  void exitQuestionNoThenYes() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    main.show();
    QWidget* asked = nullptr;
    onModal("종료대화상자", [&](QWidget* w) {
      asked = w;
      QCOMPARE(w->windowTitle(), QStringLiteral("종료하시겠습니까?"));
      QCOMPARE(control<QLabel>(w, "Label1")->text(), QStringLiteral("종료하시겠습니까?"));
      QCOMPARE(control<QPushButton>(w, "OKButton")->text(), QStringLiteral("예(&Y)"));
      QCOMPARE(control<QPushButton>(w, "CancelButton")->text(), QStringLiteral("아니오(&N)"));
      leave(w, Leave::No);
    });
    click(control(&main, "종료버튼"));
    QVERIFY(asked);
    QVERIFY(main.isVisible());

    // Asked again by the same window, which still holds its last answer.
    QWidget* again = nullptr;
    int heldAnswer = -1;
    onModal("종료대화상자", [&](QWidget* w) {
      again = w;
      heldAnswer = static_cast<ui::ExitQuestion*>(w)->ProgExit;
      leave(w, Leave::Yes);
    });
    click(control(&main, "종료버튼"));
    QCOMPARE(again, asked);
    QCOMPARE(heldAnswer, 0);
    QVERIFY(!main.isVisible());
  }

  // Qt Test calls this first and then runs questionAnswers once per row. The column names must
  // match the QFETCH names there; the Leave values travel as int and are cast back.
  void questionAnswers_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("exitAfterFirst");
    QTest::addColumn<int>("exitAfterSecond");
    QTest::addColumn<int>("save");
    // The exit question is shown twice without being made anew; a frame close
    // keeps the answer it already held. Each save question starts from 0.
    QTest::newRow("예, then frame") << int(Leave::Yes) << int(Leave::Frame) << 1 << 1 << 1;
    QTest::newRow("아니오, then 예") << int(Leave::No) << int(Leave::Yes) << 0 << 1 << 0;
    // With no earlier answer to keep, the frame close leaves the initial 0.
    QTest::newRow("frame, then 아니오") << int(Leave::Frame) << int(Leave::No) << 0 << 0 << 0;
    // The second answer overwrites the first, 1 then 0, while save stays 1 because the save
    // question is asked once, with the first answer only.
    QTest::newRow("예, then 아니오") << int(Leave::Yes) << int(Leave::No) << 1 << 0 << 1;
  }
  void questionAnswers() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, exitAfterFirst);
    QFETCH(int, exitAfterSecond);
    QFETCH(int, save);

    // One object serves both exec() calls; a new one for the second would lose the held answer
    // that the frame row depends on.
    ui::ExitQuestion exit;
    onModal("종료대화상자", [&](QWidget* w) { leave(w, Leave(first)); });
    exit.exec();
    QCOMPARE(exit.ProgExit, exitAfterFirst);
    onModal("종료대화상자", [&](QWidget* w) { leave(w, Leave(second)); });
    exit.exec();
    QCOMPARE(exit.ProgExit, exitAfterSecond);

    QWidget parent;
    onModal("저장대화상자", [&](QWidget* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("대화 상자 캡션"));
      // The two text lines share one objectName, so they are fetched as a list and told apart by
      // position. The size is checked before indexing.
      const auto lines = w->findChildren<QLabel*>("Label1");
      QCOMPARE(lines.size(), 2);
      QCOMPARE(lines[0]->text(), QStringLiteral("데이터가 변경되었습니다."));
      QCOMPARE(lines[1]->text(), QStringLiteral("저장하시겠습니까?"));
      leave(w, Leave(first));
    });
    QCOMPARE(ui::askSave(&parent), save);
  }

  // The save question's three ways out, as the editors' leave rule reads them.
  void saveQuestionOffersToStay() {
    const struct {
      const char* how;  // a button's objectName, or "" for the frame
      editing::LeaveAnswer answer;
    } cases[] = {{"OKButton", editing::LeaveAnswer::Save},
                 {"CancelButton", editing::LeaveAnswer::Discard},
                 {"취소_버튼", editing::LeaveAnswer::Stay},
                 {"", editing::LeaveAnswer::Stay}};
    QWidget parent;
    for (const auto& c : cases) {
      onModal("저장대화상자", [&](QWidget* w) {
        QCOMPARE(control<QPushButton>(w, "취소_버튼")->text(), QStringLiteral("취소(Esc)"));
        if (*c.how) click(control(w, c.how));
        else w->close();
      });
      QCOMPARE(int(ui::askLeave(&parent)), int(c.answer));
    }
  }

  // Qt's own Korean catalogue: standard buttons of message boxes read 확인 and
  // 취소; every box wears the windows' theme.
  void messageBoxesAreKoreanAndThemed() {
    QVERIFY(ui::installKoreanTranslations());
    QWidget parent;
    QStringList buttons;
    QString sheet, title;
    onModal("알림상자", [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY(box);
      for (auto* b : box->buttons()) buttons << b->text().remove('&');
      sheet = box->styleSheet();
      title = box->windowTitle();
      box->accept();
    });
    ui::showMessage(&parent, QStringLiteral("장수정보"), QStringLiteral("svd_02.sav 파일을 찾을 수 없습니다."),
                    QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("취소(Esc)"), QStringLiteral("확인")}));
    QCOMPARE(title, QStringLiteral("장수정보"));
    QCOMPARE(sheet, ui::theme::styleSheet());
  }

  void noticeClosesOnClickOrCharacterKey() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    main.show();
    bool shown = false;
    onModal("시작화면", [&](QWidget* w) {
      shown = true;
      QCOMPARE(control<QLabel>(w, "Label1")->text(), QStringLiteral("Ternolk"));
      QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("Ver 3.5"));
      QCOMPARE(control<QLabel>(w, "Label5")->text(), QStringLiteral("클릭"));
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8));
    });
    click(control(&main, "Image1"));
    QVERIFY(shown);
    // findChild also finds hidden children, so the notice must be gone from the main window and
    // not merely hidden.
    QVERIFY(!main.findChild<QWidget*>("시작화면"));

    // Shown with show() rather than modally, so keys can be sent directly without a handler.
    app::NoticeWindow notice;
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    // Shift alone produces no character and must leave the notice open; the 'a' below closes it.
    QTest::keyClick(&notice, Qt::Key_Shift);
    QVERIFY(notice.isVisible());
    QTest::keyClick(&notice, 'a');
    QVERIFY(!notice.isVisible());
  }

  void pictureButtonShowsPressedImageWhileHeld() {
    QWidget host;
    ui::PictureButton b(&host);
    b.resize(40, 40);
    ui::ButtonImages images;
    // Copies of a pixmap share its cacheKey, so comparing keys tells which picture is on show
    // without comparing pixels. The fills come before setImages because painting on a pixmap can
    // change its key.
    for (QPixmap* pm : {&images.normal, &images.pressed, &images.disabled}) *pm = QPixmap(40, 40);
    images.normal.fill(Qt::red);
    images.pressed.fill(Qt::green);
    images.disabled.fill(Qt::gray);
    b.setImages(images);
    int clicks = 0;
    connect(&b, &ui::PictureButton::clicked, [&] { ++clicks; });

    QCOMPARE(b.pixmap().cacheKey(), images.normal.cacheKey());
    // The right button shows the pressed picture too, but its release must not count as a click.
    QTest::mousePress(&b, Qt::RightButton);
    QCOMPARE(b.pixmap().cacheKey(), images.pressed.cacheKey());
    QTest::mouseRelease(&b, Qt::RightButton);
    QCOMPARE(b.pixmap().cacheKey(), images.normal.cacheKey());
    QCOMPARE(clicks, 0);
    QTest::mousePress(&b, Qt::LeftButton);
    QCOMPARE(b.pixmap().cacheKey(), images.pressed.cacheKey());
    QTest::mouseRelease(&b, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    b.setEnabled(false);
    QCOMPARE(b.pixmap().cacheKey(), images.disabled.cacheKey());
    // The count stays at 1: a disabled button ignores the mouse.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(clicks, 1);
  }

  // Pictures are drawn at the screen's pixel ratio so they stay sharp.
  void themeImagesFollowThePixelRatio() {
    namespace theme = ui::theme;
    for (qreal dpr : {1.0, 2.0}) {
      // Built anew for each ratio, as the pictures depend on it, while size stays in logical
      // pixels.
      const struct {
        ui::ButtonImages images;
        QSize size;
      } sets[] = {
          {theme::iconButton(theme::Icon::Open, QSize(39, 39), {}, dpr), QSize(39, 39)},
          {theme::iconButton(theme::Icon::Save, QSize(84, 30), QStringLiteral("저장"), dpr), QSize(84, 30)},
          {theme::textButton(QStringLiteral("닫기"), QSize(80, 28), dpr), QSize(80, 28)},
          {theme::cardImages(QSize(182, 108), QStringLiteral("빈 슬롯"), dpr), QSize(182, 108)},
      };
      for (const auto& set : sets) {
        for (const QPixmap* pm : {&set.images.normal, &set.images.pressed, &set.images.disabled}) {
          QCOMPARE(pm->devicePixelRatio(), dpr);
          // Pixmap sizes are in device pixels: a 39x39 icon must be 78x78 at ratio 2.
          QCOMPARE(pm->size(), set.size * dpr);
        }
        // Compared as images, by content; cache keys would differ even between two identical
        // drawings.
        QVERIFY(set.images.normal.toImage() != set.images.pressed.toImage());
        QVERIFY(set.images.normal.toImage() != set.images.disabled.toImage());
      }
      QCOMPARE(theme::windowBackground(QSize(300, 200), QStringLiteral("제목"), dpr).size(), QSize(300, 200) * dpr);
    }
  }
};

QTEST_MAIN(QuestionsTest)
#include "questions_test.moc"
