/*
 * Runs the save question dialog and returns the answer in its ProgSave.
 */
#include "app/widgets/save_question.h"

#include "app/widgets/question_dialog.h"

namespace ternolk::widgets {

int askSave(QWidget* parent) {
  SaveQuestion question(parent);
  question.exec();
  return question.ProgSave;
}

}  // namespace ternolk::widgets
