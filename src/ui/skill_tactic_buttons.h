#pragma once
// The skill and tactic controls every editor of a general shows: 26 skill
// pictures (특기_버튼, click toggles), 15 tactic name pictures (전법_버튼) with
// their level pictures (전법_레벨, click raises), and the two "전체" buttons
// (전체특기, 전체전법). The controls are made on the caller's window under
// those names, with the index 1..26 or 1..15 in the "index" property, at the
// places the caller's layout gives; the editor core keeps the values and the
// window calls showSkill/showTactic after each change.
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "gamefiles/game_terms.h"
#include "ui/picture_button.h"
#include "ui/skill_pictures.h"

class QLabel;
class QPushButton;
class QWidget;

namespace ternolk::ui {

struct SkillTacticLayout {
  QPoint skillOrigin;     // first skill button
  int skillColumns = 13;  // buttons per row
  QSize skillStep{48, 30};
  QPoint tacticOrigin;  // first tactic name picture; its level picture follows it
  int tacticColumns = 8;
  QSize tacticStep{86, 30};
  QRect allSkills;   // 전체특기
  QRect allTactics;  // 전체전법
};

class SkillTacticButtons : public QObject {
  Q_OBJECT
public:
  SkillTacticButtons(QWidget* window, const SkillTacticLayout& layout);

  // Skill button index 0..25 (the editors' button order), tactic index 0..14.
  void showSkill(int index, bool on);
  void showTactic(int index, int level);
  void showSkills(const std::array<bool, gamefiles::kSkillCount>& flags);
  void showTactics(const std::array<int, gamefiles::kTacticCount>& levels);

  PictureButton* skillButton(int index) const { return skills_[index]; }
  QLabel* tacticName(int index) const { return tacticNames_[index]; }
  PictureButton* tacticLevel(int index) const { return levels_[index]; }
  QPushButton* allSkillsButton() const { return allSkills_; }
  QPushButton* allTacticsButton() const { return allTactics_; }
  // The level picture shown for a level (0..6, and 7, 8 as read).
  const QPixmap& levelPicture(int level) const;

signals:
  void skillClicked(int index);
  void tacticLevelClicked(int index);
  void allSkillsClicked();
  void allTacticsClicked();

private:
  // The hidden holders: on and off pictures by button index, the level pictures.
  std::array<OnOffPictures, gamefiles::kSkillCount> 특기_켬끔;
  std::array<OnOffPictures, gamefiles::kTacticCount> 전법_켬끔;
  std::array<QPixmap, 9> 레벨;

  std::array<PictureButton*, gamefiles::kSkillCount> skills_{};
  std::array<QLabel*, gamefiles::kTacticCount> tacticNames_{};
  std::array<PictureButton*, gamefiles::kTacticCount> levels_{};
  QPushButton* allSkills_ = nullptr;
  QPushButton* allTactics_ = nullptr;
};

}  // namespace ternolk::ui
