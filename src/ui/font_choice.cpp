#include "ui/font_choice.h"

#include <vector>

namespace ternolk::ui::theme {
namespace {

// One font under each name it may be listed by (Korean Windows lists its own
// fonts by their Korean names).
using Names = std::vector<QString>;

std::vector<Names> wanted(FontRole role) {
  const Names nanumGothic{QStringLiteral("NanumGothic"), QStringLiteral("나눔고딕")};
  const Names nanumMyeongjo{QStringLiteral("NanumMyeongjo"), QStringLiteral("나눔명조")};
  const Names malgun{QStringLiteral("Malgun Gothic"), QStringLiteral("맑은 고딕")};
  const Names batang{QStringLiteral("Batang"), QStringLiteral("바탕")};
  if (role == FontRole::Title) return {nanumMyeongjo, batang, malgun};
  return {nanumGothic, malgun, batang};
}

const InstalledFamily* findKorean(const QList<InstalledFamily>& installed, const QString& name) {
  for (const InstalledFamily& f : installed)
    if (f.writesKorean && f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

}  // namespace

QStringList chooseFamilies(FontRole role, const QList<InstalledFamily>& installed) {
  QStringList chosen;
  for (const Names& font : wanted(role)) {
    for (const QString& name : font) {
      if (const InstalledFamily* f = findKorean(installed, name)) {
        chosen.push_back(f->name);  // as the system spells it
        break;
      }
    }
  }
  if (!chosen.isEmpty()) return chosen;
  for (const InstalledFamily& f : installed)
    if (f.writesKorean) return {f.name};
  for (const Names& font : wanted(role)) chosen.push_back(font.front());
  return chosen;
}

}  // namespace ternolk::ui::theme
