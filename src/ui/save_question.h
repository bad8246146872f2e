#pragma once
// Asks "데이터가 변경되었습니다." / "저장하시겠습니까?" in 저장대화상자 and
// returns ProgSave: 1 for "예", 0 for "아니오" or a closed window.
class QWidget;

namespace ternolk::ui {
int askSave(QWidget* parent);
}
