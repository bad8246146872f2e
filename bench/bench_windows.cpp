// The editor windows as a user drives them, offscreen: switching the general
// or the city on show, saving, and opening each editor of the main window's
// table. Each action is timed until its window has handled every posted event
// (layout and paint included), as the next frame would show it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/editor_table.h"
#include "app/startup.h"
#include "demo/demo_game.h"
#include "gamefiles/save_header.h"
#include "ui/app_context.h"
#include "ui/theme.h"

namespace {

namespace fs = std::filesystem;
using namespace ternolk;

// The demo folder and its shared data, made once.
struct Session {
  fs::path dir = fs::temp_directory_path() / ("ternolk-bench-windows-" + std::to_string(::getpid()));
  ui::AppContext ctx;
  bool ok = false;
  Session() {
    ok = static_cast<bool>(demo::writeDemoFolder(dir));
    if (!ok) return;
    ctx.SamPath = dir.string();
    app::loadSharedData(ctx);
  }
  ~Session() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Slot 1 open, as after the open-save window. Every benchmark starts from
  // here: an editor may close the save when it opens (the new-general editor
  // does), and the next benchmark must not depend on what the last one left.
  bool openSlotOne() {
    if (!ok) return false;
    const auto summary = gamefiles::FileHeaderLoad(ctx.folder(), ctx.lists, gamefiles::Slot());  // slot 1
    if (!summary.readable) return false;
    ctx.openSlotFile(0, summary.header.player, summary.header.year);
    return ctx.openSlot().has_value();
  }
};

Session& session() {
  static Session s;
  return s;
}

// A benchmark never waits on a dialog: one that opens (a message, a question)
// is closed at once and the benchmark that caused it fails, naming it.
class NoDialogs {
public:
  NoDialogs() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || own_.count(modal)) return;
      QString text = modal->windowTitle();
      for (auto* label : modal->findChildren<QLabel*>())
        if (!label->text().isEmpty()) text += QStringLiteral(" · ") + label->text();
      seen_ = text.toStdString();
      if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
      else modal->close();
    });
    timer_.start();
  }
  // The windows a benchmark opens itself (the editors are modal) are not in question.
  void allow(QWidget* w) {
    own_.insert(w);
    QObject::connect(w, &QObject::destroyed, [this, w] { own_.erase(w); });
  }
  // What appeared since the last call; empty when nothing did.
  std::string take() { return std::exchange(seen_, std::string()); }

private:
  QTimer timer_;
  std::set<QWidget*> own_;
  std::string seen_;
};

NoDialogs* noDialogs = nullptr;

// Set-up every benchmark shares: slot 1 open, no dialog left from before.
bool ready(benchmark::State& state) {
  if (!session().openSlotOne()) {
    state.SkipWithError("no demo folder or slot 1 not readable");
    return false;
  }
  noDialogs->take();
  return true;
}

// A dialog appeared during the benchmark: it fails, saying which.
void checkNoDialog(benchmark::State& state) {
  const std::string seen = noDialogs->take();
  if (!seen.empty()) state.SkipWithError(("a dialog opened: " + seen).c_str());
}

// Everything the action posted: layout, update requests, the paint itself.
void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

const app::EditorEntry* entry(const char* button) {
  for (const auto& e : app::editorTable())
    if (std::string(e.button) == button) return &e;
  return nullptr;
}

std::unique_ptr<QDialog> shownEditor(const char* button) {
  std::unique_ptr<QDialog> w(entry(button)->make(session().ctx, nullptr));
  noDialogs->allow(w.get());
  w->show();
  settle();
  return w;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

void BM_SwitchGeneral(benchmark::State& state) {
  if (!ready(state)) return;
  auto w = shownEditor("장수버튼");
  auto* list = w->findChild<QComboBox*>("장수리스트_콤보");
  const int entries[] = {12, 345};
  int i = 0;
  for (auto _ : state) {
    const int e = entries[i++ % 2];
    list->setCurrentIndex(e);
    emit list->activated(e);
    settle();
  }
  checkNoDialog(state);
}

void BM_SwitchCity(benchmark::State& state) {
  if (!ready(state)) return;
  auto w = shownEditor("도시버튼");
  QWidget* buttons[2] = {};
  for (auto* b : w->findChildren<QWidget*>("도시버튼")) {
    if (b->property("index").toInt() == 3) buttons[0] = b;
    if (b->property("index").toInt() == 40) buttons[1] = b;
  }
  int i = 0;
  for (auto _ : state) {
    click(buttons[i++ % 2]);
    settle();
  }
  checkNoDialog(state);
}

void saveBench(benchmark::State& state, const char* button) {
  if (!ready(state)) return;
  auto w = shownEditor(button);
  auto* save = w->findChild<QWidget*>("저장_버튼");
  for (auto _ : state) {
    click(save);
    settle();
  }
  checkNoDialog(state);
}
void BM_SaveGeneral(benchmark::State& state) { saveBench(state, "장수버튼"); }
void BM_SaveCity(benchmark::State& state) { saveBench(state, "도시버튼"); }

// From the button's click to the window on screen, loaded; then it is closed
// and discarded outside the timing.
void BM_OpenEditor(benchmark::State& state, const app::EditorEntry* e) {
  if (!ready(state)) return;
  for (auto _ : state) {
    std::unique_ptr<QDialog> w(e->make(session().ctx, nullptr));
    noDialogs->allow(w.get());
    w->show();
    settle();
    state.PauseTiming();
    w->hide();
    w.reset();
    settle();
    // The next opening starts as this one did (this editor may have closed the save).
    if (!session().openSlotOne()) state.SkipWithError("slot 1 could not be opened again");
    state.ResumeTiming();
  }
  checkNoDialog(state);
}

#ifdef TERNOLK_SCREENSHOTS
// The memory the program needs with every window opened in turn: the
// screenshot program's walk through all of them (13 windows, nested as a user
// opens them) on a demo folder of its own, run as a process of its own. Its
// peak resident size is the counter peak_rss_mb.
void BM_EveryWindowPeakMemory(benchmark::State& state) {
  const fs::path work = fs::temp_directory_path() / ("ternolk-bench-memory-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(work / "out", ec);
  if (!demo::writeDemoFolder(work / "game")) return state.SkipWithError("no demo folder");
  const std::string settings = "TERNOLK_SETTINGS=" + (work / "_Sam_.tmx").string();
  const std::string data = "XDG_DATA_HOME=" + (work / "data").string();
  double peakMb = 0;
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::putenv(const_cast<char*>(settings.c_str()));
      ::putenv(const_cast<char*>(data.c_str()));
      ::putenv(const_cast<char*>("QT_QPA_PLATFORM=offscreen"));
      const std::string game = (work / "game").string(), out = (work / "out").string();
      ::execl(TERNOLK_SCREENSHOTS, TERNOLK_SCREENSHOTS, game.c_str(), out.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the screenshot program failed");
      break;
    }
    peakMb = std::max(peakMb, static_cast<double>(usage.ru_maxrss) / 1024.0);  // kilobytes on Linux
  }
  state.counters["peak_rss_mb"] = peakMb;
  fs::remove_all(work, ec);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  NoDialogs guard;
  noDialogs = &guard;

#ifdef TERNOLK_SCREENSHOTS
  benchmark::RegisterBenchmark("BM_EveryWindowPeakMemory", BM_EveryWindowPeakMemory)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
#endif
  benchmark::RegisterBenchmark("BM_SwitchGeneral", BM_SwitchGeneral)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SwitchCity", BM_SwitchCity)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SaveGeneral", BM_SaveGeneral)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SaveCity", BM_SaveCity)->Unit(benchmark::kMillisecond);
  for (const auto& e : app::editorTable())
    benchmark::RegisterBenchmark((std::string("BM_OpenEditor/") + e.button).c_str(), BM_OpenEditor, &e)
        ->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
