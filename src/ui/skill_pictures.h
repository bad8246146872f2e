#pragma once
// The lettered pictures of the editors: skill and tactic names in an on
// and an off state, and the tactic level marks 미, Lv1..Lv5, 완.
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ternolk::ui {

inline const QSize kSkillPictureSize{44, 24};
inline const QSize kTacticPictureSize{50, 24};
inline const QSize kLevelPictureSize{28, 24};

// The on and off picture of one skill or tactic (the holders 특기_켬끔, 전법_켬끔).
struct OnOffPictures {
  QPixmap on;
  QPixmap off;
};

// Skill picture of the given skill number (0..25). The off pictures of the
// hidden skills 귀모, 신산, 전능 and 신안 read ??.
OnOffPictures skillPictures(int skill);
// Tactic name picture of tactic t (1..15).
OnOffPictures tacticPictures(int tactic);
// Level mark: 0 미, 1..5 Lv1..Lv5, 6 완; 7 and 8 (stored but outside the game's range) as read.
QPixmap levelPicture(int level);

}  // namespace ternolk::ui
