// Shows the general window on a synthetic save and writes a picture of it:
//   general_window_preview OUT.png [GENERAL] [--stay]
// Without --stay it grabs the window and quits; with it the window stays open
// (for looking at it under a display).
#include <QApplication>
#include <QTimer>
#include <memory>

#include "ui/app_context.h"
#include "ui/theme.h"
#include "face_fixture.h"
#include "general_fixture.h"
#include "generals/general_window.h"

using namespace ternolk;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  const QString out = argc > 1 ? argv[1] : "general_window.png";
  const int general = argc > 2 ? std::atoi(argv[2]) : 603;
  const bool stay = argc > 3 && std::string(argv[3]) == "--stay";

  generals::testfx::GeneralFixture g;
  g.fx.setScenarioGeneralName(42, "제갈", "량", "공명");
  g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
  g.setGeneral({.number = 11, .force = 12, .statusClass = 0, .statusCode = 0, .officeGrade = 6});
  g.addNewGeneral(0, "일", 100);
  g.addNewGeneral(3, "사", 200);
  g.setGeneral({.number = 603, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 2});
  auto rec = g.record(603);
  rec[56] = 0x80;
  rec[57] = 0x25;
  rec[58] = 0x81;
  rec[59] = 0xF0;
  rec[60] = 0xD8;
  rec[61] = 0x0A;
  rec[62] = 0x0B;
  rec[63] = 0xC0;
  rec[64] = rec[65] = rec[66] = 0;
  rec[67] = 0x09;
  g.setRecord(603, rec);
  // General 20 holds values the lists cannot show: force 99, office grade 12, no city.
  auto odd = g.record(20);
  odd[0] = 99;
  odd[50] = static_cast<std::uint8_t>((odd[50] & 0xC3) | (12 << 2));
  odd[51] = static_cast<std::uint8_t>((odd[51] & 0xFC) | 2);
  g.setRecord(20, odd);
  g.setLocationWord(20, 57 * 16);
  generals::testfx::writeFacePictures(g.fx, {42, 100, 200});

  ui::AppContext ctx;
  ctx.SamPath = g.fx.path().string();
  ctx.lists = g.lists();
  ctx.오픈파일번호 = std::to_string(generals::testfx::kDigit);
  ctx.선택장수 = general;
  ctx.CurYear = generals::testfx::kCurYear;
  ctx.pictureService = std::make_unique<pictures::PictureService>(ctx.folder());

  generals::GeneralWindow w(ctx);
  w.show();
  if (!stay) {
    QTimer::singleShot(300, [&] {
      w.grab().save(out);
      app.quit();
    });
  }
  return app.exec();
}
