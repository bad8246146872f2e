/*
 * Runs a new SaveQuestion each time, so no earlier answer carries over.
 */
#include "ui/save_question.h"

#include "ui/question_dialog.h"

namespace ternolk::ui {

int askSave(QWidget* parent) {
  SaveQuestion question(parent);
  question.exec();
  return question.ProgSave;
}

}  // namespace ternolk::ui
