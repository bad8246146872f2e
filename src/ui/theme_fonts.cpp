// The program's fonts and the pixel ratio its pictures are drawn at.
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "ui/theme_draw.h"

namespace ternolk::ui::theme {
namespace {

// The fonts that come with the program: the Windows bundle has the Nanum fonts
// in fonts\ beside the programs (Windows has none of its own). Elsewhere the
// folder does not exist and the system's fonts (fonts-nanum) serve.
void registerBundledFonts() {
  static bool registered = false;
  if (registered || !qGuiApp) return;
  registered = true;
  const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  for (const QString& name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files))
    QFontDatabase::addApplicationFont(dir.filePath(name));
}

}  // namespace

// Where a Nanum font is missing after all, Windows' own Korean fonts stand in
// (Malgun Gothic, and Batang for the brush-like titles), never a Latin font
// with boxes for Hangul.
QFont font(int pixelSize, bool bold) {
  registerBundledFonts();
  QFont f(QStringList{QStringLiteral("NanumGothic"), QStringLiteral("Malgun Gothic")});
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
  return f;
}

QFont titleFont(int pixelSize, bool bold) {
  registerBundledFonts();
  QFont f(QStringList{QStringLiteral("NanumMyeongjo"), QStringLiteral("Batang"), QStringLiteral("Malgun Gothic")});
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleHint(QFont::Serif, QFont::PreferAntialias);
  return f;
}

qreal deviceRatio() {
  qreal r = 1.0;
  if (qGuiApp) {
    for (QScreen* s : QGuiApplication::screens()) r = qMax(r, s->devicePixelRatio());
  }
  return r;
}

}  // namespace ternolk::ui::theme
