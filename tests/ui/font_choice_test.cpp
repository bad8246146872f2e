// The theme's fonts on every kind of system, from a synthetic list of installed
// families: the Nanum fonts where they are, Windows' own Korean fonts under
// either of their names where they are not, and never a family that cannot
// write Korean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/font_choice.h"

namespace {

using ternolk::ui::theme::chooseFamilies;
using ternolk::ui::theme::FontRole;
using ternolk::ui::theme::InstalledFamily;

// A family by name; "*" after the name marks one that writes Korean.
QList<InstalledFamily> installed(const std::vector<std::string>& names) {
  QList<InstalledFamily> out;
  for (const std::string& n : names) {
    const bool korean = !n.empty() && n.back() == '*';
    out.push_back({QString::fromStdString(korean ? n.substr(0, n.size() - 1) : n), korean});
  }
  return out;
}

std::vector<std::string> texts(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

struct Case {
  const char* system;
  std::vector<std::string> families;
  std::vector<std::string> text, title;
};

TEST(FontChoice, EachSystemGetsAKoreanFontForTextAndTitles) {
  const std::vector<Case> cases{
      {"Linux with fonts-nanum",
       {"DejaVu Sans*", "NanumBarunGothic*", "NanumGothic*", "NanumMyeongjo*", "Noto Sans CJK KR*"},
       {"NanumGothic"},
       {"NanumMyeongjo"}},
      {"Windows with the fonts beside the program",
       {"Arial", "Batang*", "Malgun Gothic*", "NanumGothic*", "NanumMyeongjo*", "Segoe UI"},
       {"NanumGothic", "Malgun Gothic", "Batang"},
       {"NanumMyeongjo", "Batang", "Malgun Gothic"}},
      {"English Windows without them",
       {"Arial", "Batang*", "Gulim*", "Malgun Gothic*", "Segoe UI", "Tahoma"},
       {"Malgun Gothic", "Batang"},
       {"Batang", "Malgun Gothic"}},
      {"Korean Windows, which lists its fonts by their Korean names",
       {"Arial", "굴림*", "맑은 고딕*", "바탕*", "Segoe UI"},
       {"맑은 고딕", "바탕"},
       {"바탕", "맑은 고딕"}},
      {"Malgun Gothic alone", {"Arial", "Malgun Gothic*"}, {"Malgun Gothic"}, {"Malgun Gothic"}},
      {"Batang alone", {"Batang*", "Times New Roman"}, {"Batang"}, {"Batang"}},
      {"letter case as the system spells it",
       {"malgun gothic*", "nanummyeongjo*"},
       {"malgun gothic"},
       {"nanummyeongjo", "malgun gothic"}},
      {"another Korean family only", {"Arial", "Gulim*", "Tahoma"}, {"Gulim"}, {"Gulim"}},
      {"a wanted name that cannot write Korean", {"Malgun Gothic", "Dotum*"}, {"Dotum"}, {"Dotum"}},
      {"nothing writes Korean",
       {"Arial", "Segoe UI"},
       {"NanumGothic", "Malgun Gothic", "Batang"},
       {"NanumMyeongjo", "Batang", "Malgun Gothic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    const auto list = installed(c.families);
    EXPECT_EQ(texts(chooseFamilies(FontRole::Text, list)), c.text);
    EXPECT_EQ(texts(chooseFamilies(FontRole::Title, list)), c.title);
  }
}

// Whatever else is installed, a family that cannot write Korean is never asked
// for while one that can exists.
TEST(FontChoice, NeverAFamilyThatCannotWriteKorean) {
  const std::vector<std::vector<std::string>> systems{{"Arial", "Batang*"},
                                                      {"NanumGothic", "Gulim*"},
                                                      {"Segoe UI", "Tahoma", "굴림*"},
                                                      {"Batang", "Malgun Gothic", "Dotum*"}};
  for (const auto& system : systems) {
    const auto list = installed(system);
    for (FontRole role : {FontRole::Text, FontRole::Title}) {
      for (const QString& name : chooseFamilies(role, list)) {
        bool korean = false;
        for (const InstalledFamily& f : list) korean = korean || (f.name == name && f.writesKorean);
        EXPECT_TRUE(korean) << name.toStdString();
      }
    }
  }
}

}  // namespace
