// ternolk-screenshots GAME_FOLDER OUT_DIR: pictures of the main window and of
// every editor window for the README, made the way a user reaches them (the
// buttons are clicked, the modal windows are caught as they open). A window
// whose button does not exist (yet) is skipped and named on stderr, so the
// set grows with the program without changes here.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/main_window.h"
#include "app/startup.h"
#include "newgenerals/newgeneral_window.h"
#include "ui/message_box.h"
#include "ui/theme.h"

namespace {

using ternolk::app::MainWindow;

QString outDir;
int shots = 0;

void waitFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void save(QWidget* w, const QString& name) {
  waitFor(250);  // let the window paint its lists and pictures
  const QString file = QDir(outDir).filePath(name + ".png");
  if (w->grab().save(file)) {
    ++shots;
    std::fprintf(stderr, "%s\n", qPrintable(file));
  } else {
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
  }
}

QWidget* findControl(QWidget* root, const QString& name) {
  for (QWidget* w : root->findChildren<QWidget*>(name))
    if (w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}

void press(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->click();
    return;
  }
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(w, &down);
  QApplication::sendEvent(w, &up);
}

// Clicks control `button` of `window`; the modal window it opens is pictured
// as `file`, then `inside` runs on it (it may open further windows) and the
// window is closed unless `inside` closed it. Notices (message boxes) shown on
// the way are answered with OK. False when the control is missing or disabled.
bool shootOpened(const std::function<void()>& open, const QString& what, const QString& file,
                 const std::function<void(QWidget*)>& inside);

bool shoot(QWidget* window, const QString& button, const QString& file,
           const std::function<void(QWidget*)>& inside = {}) {
  QWidget* control = findControl(window, button);
  if (!control) {
    std::fprintf(stderr, "skipped %s: no control %s\n", qPrintable(file), qPrintable(button));
    return false;
  }
  return shootOpened([control] { press(control); }, button, file, inside);
}

bool shootOpened(const std::function<void()>& open, const QString& what, const QString& file,
                 const std::function<void(QWidget*)>& inside) {
  QWidget* before = QApplication::activeModalWidget();
  bool caught = false;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == before || !m->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      box->accept();
      return;
    }
    poll->stop();
    caught = true;
    save(m, file);
    if (inside) inside(m);
    if (m->isVisible()) m->close();
  });
  poll->start(20);
  open();  // returns when the modal window has closed
  // A window that is not modal (or opened nothing) ends the wait here.
  for (int i = 0; i < 50 && !caught; ++i) waitFor(20);
  poll->stop();
  poll->deleteLater();
  if (!caught) std::fprintf(stderr, "skipped %s: %s opened no window\n", qPrintable(file), qPrintable(what));
  return caught;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: ternolk-screenshots GAME_FOLDER OUT_DIR\n");
    return 2;
  }
  outDir = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(outDir);
  ternolk::ui::theme::applyApplicationStyle();
  ternolk::ui::installKoreanTranslations();
  ternolk::app::returnMemoryAsWindowsClose();

  ternolk::ui::AppContext ctx;
  ctx.SamPath = argv[1];
  (void)ternolk::app::loadSharedData(ctx);

  MainWindow main(ctx);
  main.show();
  waitFor(300);

  // The open-save window, then slot 1 is opened from it as a user would.
  shoot(&main, "열기버튼", "open-save", [](QWidget* w) {
    shoot(w, "세이브비교", "compare-window");
    for (QWidget* panel : w->findChildren<QWidget*>("오픈"))
      if (panel->isEnabled()) {
        press(panel);
        break;
      }
  });
  save(&main, "main-window");
  // The folder window, as 게임 폴더 바꾸기… shows it; closed without a choice.
  shootOpened([&main] { main.changeGameFolder(); }, "게임 폴더 바꾸기", "folder-window", {});
  shoot(&main, "장수버튼", "general-editor", [](QWidget* w) { shoot(w, "아이템레벨", "item-editor"); });
  shoot(&main, "도시버튼", "city-editor");
  // 세력: every general of the open slot in one table (before the new-general
  // editor, which drops the open slot).
  shoot(&main, "세력버튼", "roster-window");
  shoot(&main, "신장수버튼", "new-general-editor", [](QWidget* w) {
    shoot(w, "아이템편집", "item-definition-editor");
    shoot(w, "얼굴편집", "face-editor");
    // A card of the first new general, brought into the second one.
    if (auto* editor = qobject_cast<ternolk::newgenerals::NewGeneralWindow*>(w)) {
      const QString card = QDir(outDir).filePath("card.png");
      editor->SinDataLoadtRtn(600);
      if (editor->exportCard(card)) {
        editor->SinDataLoadtRtn(601);
        shootOpened([editor, card] { editor->importCard(card); }, "카드 가져오기", "card-import", {});
      }
    }
  });
  std::fprintf(stderr, "%d pictures\n", shots);
  return shots > 0 ? 0 : 1;
}
