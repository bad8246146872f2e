#include "ui/cp949_field_validator.h"

#include "gamefiles/cp949.h"

namespace ternolk::ui {

QValidator::State Cp949FieldValidator::validate(QString& input, int&) const {
  const auto bytes = cp949::encode(input.toStdString());
  return bytes && bytes->size() <= width_ ? Acceptable : Invalid;
}

}  // namespace ternolk::ui
