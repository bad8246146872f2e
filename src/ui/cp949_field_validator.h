#pragma once
// A name box that stops at what its field in the game's file holds: `width`
// bytes of code page 949 (a Hangul syllable takes two, a Latin letter one).
// Typing past it, or a character the game cannot store, is refused as the
// key is pressed, so the box never shows more than the save writes.
#include <QValidator>
#include <cstddef>

namespace ternolk::ui {

class Cp949FieldValidator : public QValidator {
  Q_OBJECT
public:
  Cp949FieldValidator(std::size_t width, QObject* parent) : QValidator(parent), width_(width) {}
  State validate(QString& input, int& pos) const override;

private:
  std::size_t width_;
};

}  // namespace ternolk::ui
