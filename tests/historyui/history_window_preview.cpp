// Shows "변경 기록" after a few saves of a synthetic folder and writes a picture of it:
//   history_window_preview OUT.png
#include <QApplication>
#include <QTimer>

#include "cities/city_editor.h"
#include "gamefiles/game_files.h"
#include "generals/general_store.h"
#include "history/history.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "support/test_support.h"
#include "ui/app_context.h"
#include "ui/theme.h"

using namespace ternolk;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  const QString out = argc > 1 ? argv[1] : "history_window.png";
  testing::TempDir data;
  history::Journal journal(data.path());

  testing::FixtureFolder fx;
  fx.writeScenario();
  fx.writeSave(2);
  const auto session = std::make_shared<gamefiles::WriteSession>(&journal);
  gamefiles::GameFolder folder(fx.path(), session);
  auto stored = generals::readGeneral(folder, *gamefiles::Slot::fromNumber(3), 42);
  auto v = generals::decodeGeneral(*stored, 190);
  v[generals::Plain::Loyalty] = 99;
  v[generals::Plain::War] = 88;
  generals::FieldSet fields;
  fields.set(generals::bit(generals::Plain::Loyalty)).set(generals::bit(generals::Plain::War));
  (void)generals::GeneralStore(folder, *gamefiles::Slot::fromNumber(3), 190)
      .save({*stored, v, fields}, generals::generalSaveDescription(*gamefiles::Slot::fromNumber(3), 42, "관우"));
  cities::CityEditor city(folder, *gamefiles::Slot::fromDigit(2));
  (void)city.ColorLoadtRtn();
  (void)city.DataLoadtRtn(5);
  city.setText(cities::cityRow("gold"), "12345");
  city.setSupportMaximum();
  (void)city.SaveDosiRTN(5);
  history::History h(journal, folder);
  (void)h.undo(h.newestId());

  ui::AppContext ctx;
  ctx.SamPath = fx.path().string();
  ctx.writeSession = session;
  historyui::HistoryWindow w(ctx);
  w.show();
  QTimer::singleShot(200, [&] {
    w.grab().save(out);
    app.quit();
  });
  return app.exec();
}
