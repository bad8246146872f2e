#pragma once
// 도시대화상자: the city editor window. A map with one button per city, the
// city list, the value fields of the current city and the support button. The
// window binds widgets to CityEditor; the rules live there.
#include <QImage>
#include <QString>
#include <array>

#include "cities/city_editor.h"
#include "ui/editor_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ternolk::ui {
class SearchCombo;
}

namespace ternolk::cities {

class CityMapButton;

class CityWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  explicit CityWindow(ui::AppContext& context, QWidget* parent = nullptr);
  ~CityWindow() override;

  // Public routines of the window.
  void DataLoadtRtn(int n);
  // City n (1..50).
  void showRecord(int n) override { DataLoadtRtn(n); }
  void SaveDosiRTN(int n);
  void ColorLoadtRtn(int unused = 1);
  void ButtonClickRTN(int n);

  CityEditor& editor() { return editor_; }
  const CityEditor& editor() const { return editor_; }
  int currentCity() const { return 도시번호; }
  const QString& currentCityName() const { return 도시이름; }

protected:
  // No closing while a city switch runs.
  bool mayClose() override { return !busy_ && EditorDialog::mayClose(); }
  Status reloadShown() override;
  QStringList shownFiles() const override;

private:
  void buildControls();
  void loadWindow();
  bool selectCity(int n);
  void listActivated(int index);
  void hoverCity(int n);
  void fieldTextChanged(CityRow f, const QString& text);
  void showFields();
  void updateSupportCaption();
  void keepListOnCurrentCity();
  QString cityName(int n) const;
  void showError(const Error& error);
  QLineEdit* fieldBox(CityRow f) const { return fields_[f.index]; }

  CityEditor editor_;

  // Current city, as the hidden text boxes of the window held them.
  QString 도시이름;
  int 도시번호 = 1;

  // Marker images (the hidden holders 도시버튼(0) and 도시버튼(52)).
  QImage 도시버튼0;   // hover marker
  QImage 도시버튼52;  // selection marker

  std::array<CityMapButton*, kCityCount> 도시버튼{};
  QLabel* 임시도시이름 = nullptr;
  QPushButton* 민심_버튼 = nullptr;
  ui::SearchCombo* 도시이름_콤보 = nullptr;
  std::array<QLineEdit*, kCityRowCount> fields_{};  // by row: 도시인구, 내정(1..5), 금, 군량, 병사
  QLabel* 파일번호 = nullptr;
  QLabel* Label1 = nullptr;

  bool showing_ = false;  // field texts being set from the record: no rule, no change flag
  bool busy_ = false;     // a city switch is in progress
};

}  // namespace ternolk::cities
