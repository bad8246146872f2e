#pragma once
// 카드가져오기대화상자: a card beside the general it would go into. Shows the
// card's picture, its values beside the record's current ones, asks for the
// face number its pictures go to (the record's own face or the first face no
// general uses are offered), says who else uses that face, and writes nothing
// until the user presses 가져오기.
#include <optional>

#include <QDialog>

#include "cards/card_store.h"
#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace ternolk::cards {

class CardImportWindow : public QDialog {
  Q_OBJECT
public:
  // `position`: the new-general editor's list position the card goes into.
  CardImportWindow(ui::AppContext& ctx, int position, Card card, QWidget* parent = nullptr);

  // The plan for the chosen face; nullopt when it cannot be imported (the warning says why).
  const std::optional<Import>& plan() const { return plan_; }

private:
  void faceChosen();
  void importClicked();

  ui::AppContext& ctx_;
  int position_;
  Card card_;
  std::optional<Import> plan_;
  QLabel* 카드그림 = nullptr;
  QTreeWidget* 값비교 = nullptr;
  QComboBox* 얼굴번호_콤보 = nullptr;
  QLabel* 얼굴경고_라벨 = nullptr;
  QPushButton* 가져오기 = nullptr;
  QPushButton* 취소 = nullptr;
};

}  // namespace ternolk::cards
