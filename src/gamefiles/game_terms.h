#pragma once
// Skill and tactic names, numbered as the game numbers them.
#include <array>
#include <string_view>

namespace ternolk::gamefiles {

inline constexpr int kSkillCount = 26;
inline constexpr int kTacticCount = 15;
inline constexpr int kMaxTacticLevel = 6;

inline constexpr std::array<std::string_view, kSkillCount> kSkillNames = {
    "용맹", "지낭", "지략", "인덕", "의술", "천문", "경작", "상재", "축성", "경비", "발명", "위풍", "변설",
    "반계", "도발", "혼란", "소문", "보병", "기병", "노병", "수군", "정찰", "전능", "신안", "귀모", "신산"};

// Tactic t (1..15) is kTacticNames[t - 1].
inline constexpr std::array<std::string_view, kTacticCount> kTacticNames = {"돌격", "난격",   "교란", "기술", "창진",
                                                                            "차현", "불화살", "제사", "난사", "질풍",
                                                                            "격류", "열화",   "낙석", "요술", "공성"};

// -1 when the name is no skill.
inline int skillNumber(std::string_view name) {
  for (int s = 0; s < kSkillCount; ++s)
    if (kSkillNames[s] == name) return s;
  return -1;
}

}  // namespace ternolk::gamefiles
