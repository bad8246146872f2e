// Fonts, the application palette and the style sheets of standard controls.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QWidget>

#include "ui/theme.h"

namespace ternolk::ui::theme {
namespace {

// Many desktops ask for icons on dialog buttons. Qt's stock ones (a dark green
// return arrow on 확인, a red cross on 취소) are drawn for a light button and
// all but vanish on the lacquer face; the program's own questions carry gold
// icons of their own instead.
//
// A header sorted A to Z shows an arrow pointing up, as the desktops' file
// lists do. Qt hands an ascending header to the style as "SortDown"; the
// Windows styles turn that into the up arrow themselves, the others draw it
// pointing down, so for those the arrow is turned here.
class ProgramStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorHeaderArrow && !windowsStyle())
      if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
        QStyleOptionHeader turned(*header);
        if (header->sortIndicator == QStyleOptionHeader::SortDown) turned.sortIndicator = QStyleOptionHeader::SortUp;
        else if (header->sortIndicator == QStyleOptionHeader::SortUp)
          turned.sortIndicator = QStyleOptionHeader::SortDown;
        return QProxyStyle::drawPrimitive(element, &turned, painter, widget);
      }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

private:
  bool windowsStyle() const {
    const QString name = baseStyle()->name().toLower();
    return name.startsWith(QStringLiteral("windowsvista")) || name.startsWith(QStringLiteral("windows11"));
  }
};

}  // namespace

void applyApplicationStyle() {
  // The proxy takes the platform's style as its base (and its ownership).
  if (!dynamic_cast<ProgramStyle*>(QApplication::style()))
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
  QApplication::setFont(font(12));
  QPalette pal = QApplication::palette();
  // Windows with a painted background set their own lacquer; a plain dialog
  // (a file dialog, a preview, a menu) is parchment, so its ink text reads.
  pal.setColor(QPalette::Window, color::parchment);
  pal.setColor(QPalette::WindowText, color::ink);
  pal.setColor(QPalette::Base, QColor(0xfb, 0xf4, 0xe2));
  pal.setColor(QPalette::AlternateBase, color::parchment);
  pal.setColor(QPalette::Text, color::ink);
  pal.setColor(QPalette::Button, color::parchmentShade);
  pal.setColor(QPalette::ButtonText, color::ink);
  pal.setColor(QPalette::Highlight, color::lacquer);
  pal.setColor(QPalette::HighlightedText, color::goldLight);
  pal.setColor(QPalette::ToolTipBase, color::parchment);
  pal.setColor(QPalette::ToolTipText, color::ink);
  // What is off looks off: menu entries, labels and buttons fade to grey.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, QColor(0x9a, 0x92, 0x86));
  pal.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
  QApplication::setPalette(pal);
}

QString styleSheet() {
  return QStringLiteral(R"(
QListWidget, QListView, QTreeView, QTableView, QPlainTextEdit, QTextEdit {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px;
  selection-background-color: #6e2416; selection-color: #f6e6b4; outline: 0;
}
QListWidget::item, QListView::item { padding: 1px 3px; }
QListWidget::item:selected, QListView::item:selected { background: #6e2416; color: #f6e6b4; }
QLineEdit, QSpinBox {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px;
  padding: 0px 3px; selection-background-color: #6e2416; selection-color: #f6e6b4;
}
QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border: 1px solid #c9a24c; }
QLineEdit:disabled, QComboBox:disabled, QListWidget:disabled { background: #e4dccb; color: #8c8478; }
QLineEdit[readOnly="true"] { background: #efe5cc; }
QComboBox {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px; padding: 0px 4px;
}
QComboBox QAbstractItemView { background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21;
  selection-background-color: #6e2416; selection-color: #f6e6b4; }
QCheckBox, QRadioButton { color: #2a1c12; spacing: 4px; background: transparent; }
QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #7a5a21; background: #fbf4e2; border-radius: 2px; }
QCheckBox::indicator:checked { background: #6e2416; border: 1px solid #c9a24c; }
QCheckBox::indicator:disabled { background: #e4dccb; border-color: #a8a298; }
QPushButton {
  color: #f6e6b4; border: 1px solid #c9a24c; border-radius: 4px; padding: 3px 12px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7c2b1b, stop:0.5 #4a1710, stop:1 #1c0d0a);
}
QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #180805, stop:1 #4a1710); color: #c9a24c; }
QPushButton:disabled { color: #c8c2b8; border-color: #a8a298; background: #6f6a63; }
QPushButton:focus { border: 3px solid #4cf0d0; padding: 1px 10px; }
QCheckBox:focus, QRadioButton:focus { background: #f3dc8c; border-radius: 3px; }
QListWidget:focus, QListView:focus, QTreeView:focus, QTableView:focus { border: 2px solid #c9a24c; }
QScrollBar:vertical { background: #e8dcc0; width: 12px; margin: 0; border-left: 1px solid #c6ae7c; }
QScrollBar::handle:vertical { background: #8a3a26; min-height: 20px; border-radius: 3px; margin: 2px; }
QScrollBar:horizontal { background: #e8dcc0; height: 12px; margin: 0; border-top: 1px solid #c6ae7c; }
QScrollBar::handle:horizontal { background: #8a3a26; min-width: 20px; border-radius: 3px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QToolTip { background: #f1e4c4; color: #2a1c12; border: 1px solid #7a5a21; }
QMessageBox { background: #f1e4c4; }
QMessageBox QLabel { color: #2a1c12; }
)");
}

// The sheet reaches the window's children too, and replaces any sheet set on the window before, so
// call this ahead of adding other rules to the same widget. The pointer must not be null.
void applyStyle(QWidget* window) { window->setStyleSheet(styleSheet()); }
// Has no selector, so it applies to the widget it is set on and is inherited by its children.
// name() gives #rrggbb, so any alpha in the colour is lost.
QString labelStyle(const QColor& text) {
  return QStringLiteral("background: transparent; color: %1;").arg(text.name());
}

QString pictureWellStyle() { return QStringLiteral("background: %1;").arg(color::ink.name()); }

QString busyNoticeStyle() {
  return QStringLiteral("color: %1; background: %2; border-radius: 3px;")
      .arg(color::busyText.name(), color::lacquer.name());
}

// The numbers follow the order of the arguments below. %1 is used twice, as the field's background
// and as the text colour on the gold selection. The focus and disabled rules override only what
// they name; border, radius and padding come from the first rule.
QString darkFieldStyle() {
  return QStringLiteral(
             "QLineEdit { background: %1; color: %2; border: none; border-radius: 2px; padding: 0 4px;"
             " selection-background-color: %3; selection-color: %1; }"
             "QLineEdit:focus { background: %4; }"
             "QLineEdit:disabled { background: %5; color: %6; }")
      .arg(color::lacquerDeep.name(), color::buttonText.name(), color::gold.name(), color::fieldFocus.name(),
           color::fieldDisabled.name(), color::fieldDisabledText.name());
}

}  // namespace ternolk::ui::theme
