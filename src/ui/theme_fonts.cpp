// The program's fonts and the pixel ratio its pictures are drawn at.
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "ui/font_choice.h"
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

// The families of each role, chosen once from what the system has (the
// bundled fonts registered first). Without a QGuiApplication there is no font
// database yet: the wanted names stand until there is one.
QStringList families(FontRole role) {
  static bool chosen = false;
  static QStringList text, title;
  if (!chosen && qGuiApp) {
    registerBundledFonts();
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    QList<InstalledFamily> installed;
    for (const QString& name : QFontDatabase::families()) installed.push_back({name, korean.contains(name)});
    text = chooseFamilies(FontRole::Text, installed);
    title = chooseFamilies(FontRole::Title, installed);
    chosen = true;
  }
  if (!chosen) return chooseFamilies(role, {});
  return role == FontRole::Title ? title : text;
}

}  // namespace

QFont font(int pixelSize, bool bold) {
  QFont f;
  f.setFamilies(families(FontRole::Text));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
  return f;
}

QFont titleFont(int pixelSize, bool bold) {
  QFont f;
  f.setFamilies(families(FontRole::Title));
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
