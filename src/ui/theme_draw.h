#pragma once
// The part of the program's look that needs no widgets: its colours, fonts,
// window background and the static drawing on it (group frames, insets,
// text, ornaments), all plain QPainter drawing. ui/theme.h adds what binds
// it to widgets; a picture drawn without a window (a card) uses this alone.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace ternolk::ui::theme {

// Colours of the style. Lacquer for frames and buttons, gold for trim and
// icons, parchment for content areas, ink for text on parchment.
namespace color {
inline const QColor lacquerDeep{0x1c, 0x0d, 0x0a};
inline const QColor lacquer{0x4a, 0x17, 0x10};
inline const QColor lacquerLight{0x7c, 0x2b, 0x1b};
inline const QColor gold{0xc9, 0xa2, 0x4c};
inline const QColor goldLight{0xf2, 0xda, 0x8e};
inline const QColor goldDark{0x7a, 0x5a, 0x21};
inline const QColor parchment{0xf1, 0xe4, 0xc4};
inline const QColor parchmentShade{0xdd, 0xc8, 0x9c};
inline const QColor parchmentDark{0xb5, 0x98, 0x64};
inline const QColor ink{0x2a, 0x1c, 0x12};
inline const QColor inkSoft{0x6a, 0x52, 0x38};
inline const QColor seal{0xb0, 0x2e, 0x1f};
inline const QColor stone{0x8c, 0x84, 0x78};  // disabled controls
inline const QColor buttonText{0xf6, 0xe6, 0xb4};
inline const QColor savedNote{0x2f, 0x5a, 0x1e};      // "저장했습니다" in the editor windows
inline const QColor busyText{0xff, 0xff, 0x00};       // "이미지 변환중" on lacquer
inline const QColor pictureGround{0xff, 0xff, 0xc0};  // behind an item picture
inline const QColor refusedLine{0x00, 0x00, 0x00};    // across a picture that cannot be used
inline const QColor fieldFocus{0x2e, 0x15, 0x10};     // dark value field with the focus
inline const QColor fieldDisabled{0x6f, 0x6a, 0x63};
inline const QColor fieldDisabledText{0xc8, 0xc2, 0xb8};
inline const QColor shadow{0, 0, 0, 40};               // soft drop shadow
inline const QColor sealInk{0xfb, 0xe8, 0xd8};         // lines and character on a seal
inline const QColor skillOff{0xe6, 0xda, 0xbe};        // a skill or tactic not learnt
inline const QColor parchmentLight{0xfb, 0xf1, 0xd8};  // a parchment button under the pointer
inline const QColor parchmentPressed{0xdc, 0xc8, 0x9c};
inline const QColor captionOnLacquer{0xdc, 0xc7, 0x9a};  // small text on the lacquer frame
inline const QColor warningOnLacquer{0xff, 0x9a, 0x7a};
inline const QColor emptySlotNumber{0xec, 0xe6, 0xda};
}  // namespace color

// NanumGothic at a pixel size; titleFont is the brush-like NanumMyeongjo.
QFont font(int pixelSize, bool bold = false);
QFont titleFont(int pixelSize, bool bold = true);

// The pixel ratio pictures are drawn at: the highest of the screens.
qreal deviceRatio();

// Frame thickness of windowBackground: keep controls inside contentRect.
inline constexpr int kFrame = 7;
QRect contentRect(QSize size);

// A window background: lacquer frame, gold trim, parchment field; with a
// non-empty title a lacquer plaque carrying it sits at the top centre.
QPixmap windowBackground(QSize size, const QString& title = {}, qreal dpr = 0);
void paintWindowBackground(QPainter& p, QSize size, const QString& title = {});

// Drawing helpers for static labels and frames on a background.
void drawGroup(QPainter& p, const QRect& r, const QString& caption = {});
void drawInset(QPainter& p, const QRect& r);  // sunken well for pictures and lists
void drawText(QPainter& p, const QRect& r, const QString& text, int pixelSize = 13, bool bold = false,
              int flags = 0x0081 /* Qt::AlignLeft | Qt::AlignVCenter */, const QColor& c = color::ink);
void drawOrnament(QPainter& p, const QPointF& centre, qreal width);  // gold cloud-scroll divider

}  // namespace ternolk::ui::theme
