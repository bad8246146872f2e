#pragma once
// The list every editor window searches: an editable combo box whose typed
// text is looked for when the user presses Enter (the first entry containing
// it, as editing::findFirstContaining says). A pick from the list and a found
// search both end in entryChosen, so the window handles one event.
#include <QComboBox>
#include <QRect>

namespace ternolk::ui {

class SearchCombo : public QComboBox {
  Q_OBJECT
public:
  SearchCombo(QWidget* parent, const char* name, const QRect& geometry, int visibleItems = 20);

  // Shows `entry` without telling anyone; -1 also clears the typed text.
  void showEntry(int entry);

signals:
  // An entry picked from the list (-1 when the list had none), or the entry a
  // search found; the combo already shows it.
  void entryChosen(int entry);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void search();
};

}  // namespace ternolk::ui
