// Not a test: opens 신장수대화상자 and 고칠얼굴대화상자 on the demo folder and
// saves a picture of each (argument: output folder, default the current one).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTimer>

#include "demo/demo_game.h"
#include "gamefiles/name_lists.h"
#include "newgenerals/face_window.h"
#include "newgenerals/newgeneral_window.h"
#include "support/test_support.h"
#include "ui/app_context.h"
#include "ui/file_picker.h"
#include "ui/theme.h"

using namespace ternolk;

// Exits with 1 if the demo folder cannot be written. The folder is temporary, so the windows work
// on throwaway game files.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::theme::applyApplicationStyle();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  testing::TempDir dir;
  if (!demo::writeDemoFolder(dir.path())) return 1;
  // 64 by 80 is the size of the small face, so the face window gets a file that fits one of its
  // two faces.
  QImage sample(64, 80, QImage::Format_RGB32);
  sample.fill(QColor(200, 160, 120));
  sample.save(QString::fromStdString((dir / "my_face.bmp").string()));

  ui::AppContext ctx;
  // The path comes first, because the name lists and the picture service are both made from the
  // folder it gives.
  ctx.SamPath = dir.path().string();
  ctx.lists = gamefiles::loadNameLists(ctx.folder());
  ctx.pictureService = std::make_unique<pictures::PictureService>(ctx.folder());

  newgenerals::NewGeneralWindow window(ctx);
  window.show();
  window.editor().select(601);
  window.SinDataLoadtRtn(601);
  // Lets pending layout and paint events run before the window is grabbed.
  app.processEvents();
  window.grab().save(out + "/newgeneral_window.png");

  // Declared after `window`, which it refers to, so it is destroyed first.
  newgenerals::FaceWindow face(ctx, window, &window);
  face.show();
  auto* files = face.picker()->fileList();
  const auto found = files->findItems(QStringLiteral("my_face.bmp"), Qt::MatchExactly);
  if (!found.isEmpty()) files->setCurrentItem(found.first());
  app.processEvents();
  face.grab().save(out + "/face_window.png");
  // Any value keeps the windows open, even an empty one.
  if (qEnvironmentVariableIsSet("TERNOLK_PREVIEW_STAY")) return app.exec();
  return 0;
}
