#pragma once
// The skill buttons and tactic levels of the general on show, shared by the
// general editor and the new-general editor: a click toggles a skill or raises
// a tactic one level (from mastered back to not learned), and the two
// learn-all buttons. The editor marks its change flag when a call says it acted.
#include <string>

#include "records/codings.h"

namespace ternolk::editing {

class SkillsAndTactics {
public:
  const records::SkillFlags& skills() const { return skills_; }
  const records::TacticLevels& tactics() const { return tactics_; }
  void set(const records::SkillFlags& skills, const records::TacticLevels& tactics) {
    skills_ = skills;
    tactics_ = tactics;
  }

  // Button index 0..25; false for any other index.
  bool toggleSkill(int index) {
    if (index < 0 || index >= records::kSkillCount) return false;
    skills_[index] = !skills_[index];
    return true;
  }
  // Tactic index 0..14; false for any other index. From mastered (and from the
  // 7 or 8 a nibble may hold) back to not learned.
  bool raiseTactic(int index) {
    if (index < 0 || index >= records::kTacticCount) return false;
    int& level = tactics_[index];
    level = level >= records::kMaxTacticLevel ? 0 : level + 1;
    return true;
  }
  void learnAllSkills() { skills_.fill(true); }
  void learnAllTactics() { tactics_.fill(records::kMaxTacticLevel); }

  // The shown values as text, for the fields a save compares with the load.
  std::string skillsText() const {
    std::string t;
    for (bool f : skills_) t += f ? '1' : '0';
    return t;
  }
  std::string tacticsText() const {
    std::string t;
    for (int level : tactics_) t += std::to_string(level) + ',';
    return t;
  }

private:
  records::SkillFlags skills_{};
  records::TacticLevels tactics_{};
};

}  // namespace ternolk::editing
