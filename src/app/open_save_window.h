#pragma once
// 열기대화상자: one panel per save slot with the slot's summary; a click on an
// enabled panel opens that slot through the context.
#include <QDialog>
#include <array>

#include "ui/app_context.h"
#include "ui/picture_button.h"
#include "gamefiles/save_header.h"

class QLabel;
class QLineEdit;

namespace ternolk::app {

using ui::AppContext;

class OpenSaveWindow : public QDialog {
  Q_OBJECT
public:
  explicit OpenSaveWindow(AppContext& context, QWidget* parent = nullptr);

  // True when the user left through 취소: the caller keeps the window hidden for reuse.
  bool cancelled() const { return cancelled_; }

  // Fills panel k (1..9) from its save header; public as in the original design.
  void FileHeaderLoad(int k);

  // Player list: the player's general of each slot, element k - 1 for slot k.
  std::array<int, gamefiles::kSlotCount> playerList{};

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  struct Panel {
    ui::PictureButton* 오픈 = nullptr;
    QLabel* 번호 = nullptr;
    QLabel* 시작 = nullptr;
    QLabel* 년 = nullptr;
    QLabel* 월 = nullptr;
    QLabel* 이름 = nullptr;
    QLabel* 급수 = nullptr;
    QLabel* 게임타입 = nullptr;
    QLineEdit* 날짜 = nullptr;
    QLineEdit* 시간 = nullptr;
    QLabel* 직위 = nullptr;
    QLabel* 인 = nullptr;
  };

  void load();
  void buildPanel(int k);
  void showSummaryTexts(int k, bool shown);
  void openSlot(int k);
  // The keyboard: focus on panel k when it can be opened.
  bool focusPanel(int k);
  // The next panel that can be opened from `k` in the grid, `dx`, `dy` steps at a time; 0 for none.
  int panelTowards(int k, int dx, int dy) const;

  AppContext& ctx_;
  std::array<Panel, gamefiles::kSlotCount> panels_;
  std::array<gamefiles::SlotSummary, gamefiles::kSlotCount> summaries_{};
  ui::ButtonImages 오픈_업다운;       // normal, pressed and disabled panel images
  ui::ButtonImages unreadablePanel_;  // disabled image that says the file cannot be read
  ui::PictureButton* 취소 = nullptr;
  bool cancelled_ = false;
};

}  // namespace ternolk::app
