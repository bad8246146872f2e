#pragma once
// While a save or a read waits for another program's write to the game
// folder (a few seconds at most), the player sees why nothing happens: the
// busy cursor, and the line "다른 프로그램이 쓰는 중입니다…" at the foot of
// the window in front. The wait holds the program's thread, so the line is
// painted at once rather than through the event loop.
class QLabel;

namespace ternolk::ui {

// true when the wait begins, false when it is over (taken or given up).
void showWaitingForWriter(bool waiting);
// The line while it is shown; nullptr otherwise.
QLabel* writerWaitLine();

}  // namespace ternolk::ui
