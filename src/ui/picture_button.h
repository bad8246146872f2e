#pragma once
// A picture that acts as a button: the normal image, the pressed image while a
// mouse button is held on it, and a disabled image. Given a focus policy it
// takes the keyboard like a push button: a gold ring shows the focus, Enter,
// Return and Space press it.
#include <QLabel>
#include <QPixmap>

namespace ternolk::ui {

// The hidden holder of a picture button's images ("…_업다운").
struct ButtonImages {
  QPixmap normal;
  QPixmap pressed;
  QPixmap disabled;
};

class PictureButton : public QLabel {
  Q_OBJECT
public:
  explicit PictureButton(QWidget* parent = nullptr);
  void setImages(const ButtonImages& images);
  const ButtonImages& images() const { return images_; }

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void showImage();
  ButtonImages images_;
  bool down_ = false;
};

}  // namespace ternolk::ui
