#pragma once
// The list every editor window searches: an editable combo box whose typed
// text is looked for when the user presses Enter (the first entry containing
// it, as editing::findFirstContaining says). A pick from the list and a found
// search both end in entryChosen, so the window handles one event. A search
// that finds nothing says so and puts the shown entry's name back, as does
// leaving the box: its text never names a record that is not on show.
#include <QComboBox>
#include <QRect>

namespace ternolk::ui {

class SearchCombo : public QComboBox {
  Q_OBJECT
public:
  SearchCombo(QWidget* parent, const char* name, const QRect& geometry, int visibleItems = 20);

  // Shows `entry` without telling anyone; -1 also clears the typed text.
  void showEntry(int entry);
  // Puts the name of the entry on show back over any typed text.
  void showShownEntry();

signals:
  // An entry picked from the list (-1 when the list had none), or the entry a
  // search found; the combo already shows it.
  void entryChosen(int entry);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void search();
};

}  // namespace ternolk::ui
