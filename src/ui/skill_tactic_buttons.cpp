/*
 * Makes the skill and tactic controls on a caller's window, turns their clicks into signals and
 * swaps their pictures on request. The constructor draws the picture sets first, then creates and
 * places the widgets, which it leaves without pictures until a show method runs. No on state or
 * level is kept here, so a click by itself swaps no picture; the receiver of the signal has to
 * call showSkill() or showTactic().
 */
#include "ui/skill_tactic_buttons.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "records/codings.h"
#include "ui/editor_dialog.h"
#include "ui/qt_text.h"
#include "ui/theme.h"

namespace ternolk::ui {

namespace {

// Fills rows from left to right: index 14 with 13 columns and a 48x30 step is column 1 of row 1,
// so 48 right and 30 down.
QPoint cell(QPoint origin, int index, int columns, QSize step) {
  return origin + QPoint((index % columns) * step.width(), (index / columns) * step.height());
}

QPushButton* allButton(QWidget* window, const char* name, const QRect& r, const QString& tip) {
  auto* b = pushButton(window, QStringLiteral("전체"), name, r);
  b->setToolTip(tip);
  return b;
}
}  // namespace

SkillTacticButtons::SkillTacticButtons(QWidget* window, const SkillTacticLayout& layout) : QObject(window) {
  // The loop runs over skill numbers but stores by button, so later code can index by button
  // alone.
  for (int s = 0; s < gamefiles::kSkillCount; ++s) 특기_켬끔[records::buttonOfSkill(s)] = skillPictures(s);
  for (int t = 1; t <= gamefiles::kTacticCount; ++t) 전법_켬끔[t - 1] = tacticPictures(t);
  // ui:: is needed because the member of the same name hides the free function.
  for (int l = 0; l < static_cast<int>(레벨.size()); ++l) 레벨[l] = ui::levelPicture(l);

  for (int i = 0; i < gamefiles::kSkillCount; ++i) {
    auto* b = new PictureButton(window);
    b->setObjectName(QStringLiteral("특기_버튼"));
    b->setProperty("index", i + 1);
    b->setGeometry(QRect(cell(layout.skillOrigin, i, layout.skillColumns, layout.skillStep), kSkillPictureSize));
    b->setToolTip(qs(gamefiles::kSkillNames[records::skillOfButton(i)]));
    skills_[i] = b;
    connect(b, &PictureButton::clicked, this, [this, i] { emit skillClicked(i); });
  }
  for (int t = 0; t < gamefiles::kTacticCount; ++t) {
    const QPoint at = cell(layout.tacticOrigin, t, layout.tacticColumns, layout.tacticStep);
    auto* name = new QLabel(window);
    name->setObjectName(QStringLiteral("전법_버튼"));
    name->setProperty("index", t + 1);
    name->setGeometry(QRect(at, kTacticPictureSize));
    name->setToolTip(qs(gamefiles::kTacticNames[t]));
    tacticNames_[t] = name;
    auto* level = new PictureButton(window);
    level->setObjectName(QStringLiteral("전법_레벨"));
    level->setProperty("index", t + 1);
    // The level mark stands 2 pixels right of the name: 50 + 2 + 28 fills 80 of the default 86
    // step.
    level->setGeometry(QRect(at + QPoint(kTacticPictureSize.width() + 2, 0), kLevelPictureSize));
    level->setToolTip(qs(gamefiles::kTacticNames[t]));
    levels_[t] = level;
    connect(level, &PictureButton::clicked, this, [this, t] { emit tacticLevelClicked(t); });
  }
  allSkills_ = allButton(window, "전체특기", layout.allSkills, QStringLiteral("모든 특기를 배움"));
  connect(allSkills_, &QPushButton::clicked, this, &SkillTacticButtons::allSkillsClicked);
  allTactics_ = allButton(window, "전체전법", layout.allTactics, QStringLiteral("모든 전법을 배움"));
  connect(allTactics_, &QPushButton::clicked, this, &SkillTacticButtons::allTacticsClicked);
}

// Clamped to the nine pictures: -1 shows level 0 and 12 shows level 8.
const QPixmap& SkillTacticButtons::levelPicture(int level) const {
  return 레벨[std::clamp(level, 0, static_cast<int>(레벨.size()) - 1)];
}

void SkillTacticButtons::showSkill(int index, bool on) {
  const QPixmap& pm = on ? 특기_켬끔[index].on : 특기_켬끔[index].off;
  skills_[index]->setImages({pm, pm, {}});
}

void SkillTacticButtons::showTactic(int index, int level) {
  // Zero and negative levels both show the off name, matching the clamped level mark.
  tacticNames_[index]->setPixmap(level > 0 ? 전법_켬끔[index].on : 전법_켬끔[index].off);
  const QPixmap& pm = levelPicture(level);
  levels_[index]->setImages({pm, pm, {}});
}

void SkillTacticButtons::showSkills(const std::array<bool, gamefiles::kSkillCount>& flags) {
  for (int i = 0; i < gamefiles::kSkillCount; ++i) showSkill(i, flags[i]);
}

void SkillTacticButtons::showTactics(const std::array<int, gamefiles::kTacticCount>& levels) {
  for (int t = 0; t < gamefiles::kTacticCount; ++t) showTactic(t, levels[t]);
}

}  // namespace ternolk::ui
