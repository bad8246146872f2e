#pragma once
// The face number of the general on show and its eight move buttons, shared
// by the general editor and the new-general editor: steps of 1, 10 and 100
// either way and the two ends, always held within the faces the game has.
#include <algorithm>
#include <array>
#include <string_view>

#include "gamefiles/game_files.h"

namespace ternolk::editing {

// Buttons 1..8: <, <<, <<<, |<, >, >>, >>>, >|
inline constexpr int kFaceMoveCount = 8;
inline constexpr std::array<std::string_view, kFaceMoveCount> kFaceMoveCaptions = {"<", "<<", "<<<", "|<",
                                                                                   ">", ">>", ">>>", ">|"};

class FaceStepper {
public:
  int face() const { return face_; }
  // A face as loaded, restored or written by the face editor; kept as given.
  void set(int face) { face_ = face; }

  // Moves by button 1..8; false (and nothing moves) for any other button.
  bool move(int button) {
    if (button < 1 || button > kFaceMoveCount) return false;
    static constexpr int kSteps[kFaceMoveCount] = {-1, -10, -100, 0, 1, 10, 100, 0};
    int f = face_;
    if (button == 4) f = gamefiles::kMinFace;
    else if (button == 8) f = gamefiles::kMaxFace;
    else f += kSteps[button - 1];
    face_ = std::clamp(f, gamefiles::kMinFace, gamefiles::kMaxFace);
    return true;
  }

private:
  int face_ = 0;
};

}  // namespace ternolk::editing
