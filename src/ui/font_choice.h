#pragma once
// Which of the installed font families the theme draws its text with. A pure
// choice over the list of families, so every system's case can be tried
// without that system's fonts.
#include <QList>
#include <QString>
#include <QStringList>

namespace ternolk::ui::theme {

struct InstalledFamily {
  QString name;
  bool writesKorean = false;
};

enum class FontRole { Text, Title };

// The families to ask for, best first: the Nanum fonts (beside the program on
// Windows, from the system elsewhere), else Windows' own Korean fonts under
// either of their names — Malgun Gothic for text, Batang for the brush-like
// titles, each standing in for the other — else any installed family that
// writes Korean. A family that cannot write Korean is never chosen: Hangul
// would come out as boxes. Only where no installed family writes Korean at
// all are the wanted names returned as they are (nothing could do better).
QStringList chooseFamilies(FontRole role, const QList<InstalledFamily>& installed);

}  // namespace ternolk::ui::theme
