#pragma once
// The program's one look: black-red lacquer frames with gold trim around
// parchment, ink-coloured text in Nanum fonts. Everything is drawn with
// QPainter at the screen's device pixel ratio, so it stays crisp on high-DPI
// screens; nothing is loaded from image files.
//
// Typical use in a window's constructor:
//
//   namespace theme = ternolk::ui::theme;
//   setFixedSize(520, 400);
//   theme::installBackground(this, "장수 편집", [](QPainter& p) {
//     theme::drawGroup(p, {12, 44, 240, 130}, "능력");         // engraved frame with caption
//     theme::drawText(p, {24, 64, 60, 18}, "무력");            // static label in ink
//   });
//   theme::applyStyle(this);                                    // lists, combos, text boxes, scroll bars
//   saveButton->setImages(theme::iconButton(theme::Icon::Save, {84, 30}, "저장"));
//   closeButton->setImages(theme::iconButton(theme::Icon::Close, {84, 30}, "닫기"));
//   otherButton->setImages(theme::textButton("불러오기", {90, 30}));
//   someLabel->setFont(theme::font(13, true));
//
// Background pixmaps are cached per size and pixel ratio by installBackground;
// the decorate callback runs once per cache fill, so keep it a pure drawing.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

#include "ui/picture_button.h"
#include "ui/theme_draw.h"

class QPainter;
class QWidget;

namespace ternolk::ui::theme {

// Style sheets of single controls, from the colours above.
QString labelStyle(const QColor& text);  // coloured text on the window's ground
QString pictureWellStyle();              // the dark well behind a face
QString busyNoticeStyle();               // the "이미지 변환중" plate
QString darkFieldStyle();                // light figures on a dark value field

// Sets the application font and a base palette in the style, and keeps Qt's
// stock icons off dialog buttons (drawn for a light button, they fade on the
// lacquer face); call once after the QApplication exists.
void applyApplicationStyle();

// Style sheet for the standard controls of a window (lists, combo boxes, text
// boxes, check boxes, push buttons, scroll bars); applyStyle sets it on `window`.
QString styleSheet();
void applyStyle(QWidget* window);

// Paints windowBackground (plus `decorate`) behind `window`'s own drawing,
// re-rendered when the size or pixel ratio changes.
void installBackground(QWidget* window, const QString& title = {}, std::function<void(QPainter&)> decorate = {});

enum class Icon {
  Open,         // open folder
  Generals,     // helmet
  Cities,       // city gate
  NewGenerals,  // helmet with a plus
  Quit,         // power sign
  Forces,       // banner
  Corps,        // crossed spears
  Save,         // arrow into a tray
  Close,        // cross
  Ok,           // check mark
  Items,        // sword
  Face,         // portrait bust
  Import,       // arrow into a picture
  Prev,         // left triangle
  Next,         // right triangle
};

// The icon alone, filled in `c`, inside `r`.
void drawIcon(QPainter& p, Icon icon, const QRectF& r, const QColor& c);
// A 16-pixel light gold icon for a push button on the lacquer face.
QIcon buttonIcon(Icon icon);

// Images for a PictureButton. Without a label the button is a round gold-rimmed
// medallion (main window); with a label it is a lacquer bar with icon and text.
ButtonImages iconButton(Icon icon, QSize size, const QString& label = {}, qreal dpr = 0);
ButtonImages textButton(const QString& text, QSize size, qreal dpr = 0);

// Parchment card images (normal, pressed, disabled) for clickable panels, with a
// lacquer band of kCardBand pixels on the left for a number; the disabled card
// carries `disabledText`.
inline constexpr int kCardBand = 34;
ButtonImages cardImages(QSize size, const QString& disabledText = {}, qreal dpr = 0);

}  // namespace ternolk::ui::theme
