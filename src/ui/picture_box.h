#pragma once
// A picture in pixel units on its ground: the image at 1:1 from the top-left
// corner, a note in place of a missing picture, and a black diagonal over it
// when the file the user chose cannot be used here.
#include <QColor>
#include <QImage>
#include <QLabel>

namespace ternolk::ui {

// The refusal of a picture file the user chose to import: wrong size, or not
// a picture that can be read.
inline constexpr const char* kImportRefused = "이미지사이즈가 다르거나 경로가 잘못되었습니다.";

class PictureBox : public QLabel {
  Q_OBJECT
public:
  PictureBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& ground);
  void showImage(const QImage& image, bool crossed);
  void showNote(const QString& note);
  const QImage& image() const { return image_; }
  bool crossed() const { return crossed_; }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QColor ground_;
  QImage image_;
  bool crossed_ = false;
  QString note_;
};

}  // namespace ternolk::ui
