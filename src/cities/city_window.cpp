#include "cities/city_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "cities/city_map_art.h"
#include "cities/city_map_button.h"
#include "ui/search_combo.h"
#include "ui/theme.h"

namespace ternolk::cities {

namespace theme = ui::theme;

namespace {

const QString kSupportMaxCaption = QStringLiteral("선택장수 민심 최고(31)");
const QString kSupportRestoreCaption = QStringLiteral("선택장수 민심 복구");

struct FieldPlace {
  CityRow field;
  const char* name;
  int index;  // 내정(i); 0 for the single fields
  QRect rect;
};

// The five 내정 boxes stand in the order 1, 2, 5, 4, 3 from top to bottom.
const FieldPlace kFieldPlaces[] = {
    {cityRow("population"), "도시인구", 0, {490, 118, 88, 18}},
    {cityRow("development"), "내정", 1, {504, 181, 69, 18}},
    {cityRow("commerce"), "내정", 2, {504, 205, 69, 18}},
    {cityRow("technology"), "내정", 5, {504, 229, 69, 18}},
    {cityRow("defence"), "내정", 4, {504, 253, 69, 18}},
    {cityRow("order"), "내정", 3, {504, 277, 69, 18}},
    {cityRow("gold"), "금", 0, {490, 336, 88, 18}},
    {cityRow("food"), "군량", 0, {490, 360, 88, 18}},
    {cityRow("soldiers"), "병사", 0, {490, 383, 88, 18}},
};

// No colour becomes an invalid QColor, which setFill turns into the button's default fill.
QColor toQColor(const std::optional<Rgb>& c) { return c ? QColor(c->r, c->g, c->b) : QColor(); }

}  // namespace

CityWindow::CityWindow(ui::AppContext& context, QWidget* parent)
    : EditorDialog(
          context,
          {"도시대화상자", QStringLiteral("도시정보"), {608, 500}, [](QPainter& p) { paintCityBackground(p); }},
          parent),
      editor_(context.folder(), context.openSlot().value_or(gamefiles::Slot())) {
  attach(editor_);
  buildControls();
  loadWindow();
}

CityWindow::~CityWindow() = default;

void CityWindow::buildControls() {
  도시버튼0 = markerImage(kHoverMarkerFill);
  도시버튼52 = markerImage(kSelectionMarkerFill);

  for (int n = 1; n <= kCityCount; ++n) {
    auto* b = new CityMapButton(n, this);
    b->setObjectName("도시버튼");
    b->setProperty("index", n);
    b->move(kMapSpots[n - 1].x, kMapSpots[n - 1].y);
    b->setToolTip(QString::fromUtf8(kMapSpots[n - 1].name));
    connect(b, &CityMapButton::clicked, this, [this](int city) { selectCity(city); });
    connect(b, &CityMapButton::hovered, this, [this](int city) { hoverCity(city); });
    도시버튼[n - 1] = b;
  }

  임시도시이름 = new QLabel(this);
  임시도시이름->setObjectName("임시도시이름");
  임시도시이름->setGeometry(30, 61, 70, 20);
  임시도시이름->setAlignment(Qt::AlignCenter);
  임시도시이름->setFont(theme::font(13, true));
  임시도시이름->setStyleSheet(theme::labelStyle(theme::color::ink));

  민심_버튼 = new QPushButton(kSupportMaxCaption, this);
  민심_버튼->setObjectName("민심_버튼");
  민심_버튼->setGeometry(439, 54, 148, 28);
  민심_버튼->setFont(theme::font(12, true));
  민심_버튼->setAutoDefault(false);
  민심_버튼->setStyleSheet(QStringLiteral("padding: 2px 4px;"));
  connect(민심_버튼, &QPushButton::clicked, this, [this] {
    editor_.toggleSupport();
    updateSupportCaption();
  });

  도시이름_콤보 = new ui::SearchCombo(this, "도시이름_콤보", {439, 85, 147, 24}, 18);
  도시이름_콤보->setFont(theme::font(13));
  connect(도시이름_콤보, &ui::SearchCombo::entryChosen, this, [this](int index) { listActivated(index); });

  for (const auto& place : kFieldPlaces) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromUtf8(place.name));
    if (place.index) box->setProperty("index", place.index);
    box->setGeometry(place.rect);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(theme::font(12, true));
    box->setStyleSheet(theme::darkFieldStyle());
    const CityRow f = place.field;
    connect(box, &QLineEdit::textChanged, this, [this, f](const QString& text) { fieldTextChanged(f, text); });
    helper_->watchValueBox(box, [this, f](editing::Key key) { return editor_.keyPressed(f, key); });
    fields_[f.index] = box;
  }

  파일번호 = new QLabel(this);
  파일번호->setObjectName("파일번호");
  파일번호->setGeometry(15, 422, 32, 44);
  파일번호->setAlignment(Qt::AlignCenter);
  파일번호->setFont(theme::titleFont(24));
  파일번호->setStyleSheet(theme::labelStyle(theme::color::goldLight));

  Label1 = new QLabel(QStringLiteral("번 세이브 파일입니다."), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(52, 447, 165, 17);
  Label1->setFont(theme::font(13, true));
  Label1->setStyleSheet(theme::labelStyle(theme::color::ink));

  addSaveClose({426, 429, 70, 39}, {517, 429, 70, 39}, {250, 440, 170, 20}, [this] { SaveDosiRTN(도시번호); });
}

QString CityWindow::cityName(int n) const {
  const auto& names = ctx_.lists.도시이름;
  if (n >= 1 && n <= static_cast<int>(names.size())) return QString::fromStdString(names[n - 1]);
  // The same fallback as every other window's list.
  return QString::fromStdString(gamefiles::fallbackCityName(n));
}

// Names come from the lists and need no slot; colours and values do. A load error set by one step
// skips the later ones, and selectCity refuses to run while it is set.
void CityWindow::loadWindow() {
  도시번호 = 1;
  {
    // Filling the list must not reach listActivated as if the user had chosen a city.
    QSignalBlocker block(도시이름_콤보);
    for (int n = 1; n <= kCityCount; ++n) {
      도시이름_콤보->addItem(cityName(n));
      도시버튼[n - 1]->setToolTip(cityName(n));
    }
  }

  const auto slot = ctx_.openSlot();
  if (!slot) {
    helper_->setLoadError(Error{ErrorKind::Other, "열린 세이브 파일이 없습니다. 먼저 세이브 파일을 여십시오."});
  } else {
    파일번호->setText(QString::number(slot->number()));
    ColorLoadtRtn(1);
  }
  if (!helper_->hasLoadError()) {
    if (auto st = editor_.DataLoadtRtn(1); !st) helper_->setLoadError(st.error());
  }
  if (helper_->hasLoadError()) {
    // Nothing could be read: only closing remains possible.
    for (auto* w : findChildren<QWidget*>())
      if (w != 닫음_버튼) w->setEnabled(false);
    return;
  }
  // Selecting list entry 0 shows city 1 with its marker.
  selectCity(1);
  DataLoadtRtn(도시번호);
}

void CityWindow::ColorLoadtRtn(int) {
  if (auto st = editor_.ColorLoadtRtn(); !st) {
    helper_->setLoadError(st.error());
    return;
  }
  for (int n = 1; n <= kCityCount; ++n) 도시버튼[n - 1]->setFill(toQColor(editor_.colourOf(n)));
  updateSupportCaption();
}

void CityWindow::DataLoadtRtn(int n) {
  if (auto st = editor_.DataLoadtRtn(n); !st) {
    showError(st.error());
    return;
  }
  showFields();
}

Status CityWindow::reloadShown() {
  Status st = editor_.DataLoadtRtn(도시번호);
  showFields();
  return st;
}

QStringList CityWindow::shownFiles() const {
  const auto slot = ctx_.openSlot();
  return slot ? QStringList{QString::fromStdString(slot->fileName())} : QStringList{};
}

void CityWindow::SaveDosiRTN(int n) {
  // A saved city is shown as the file holds it, another program's changes included.
  if (helper_->save([&] { return editor_.SaveDosiRTN(n); })) showFields();
}

// Leaves the markers of n and 도시번호 alone while clearing the others. selectCity has already set
// 도시번호 to n, so the previous city loses its marker too.
void CityWindow::ButtonClickRTN(int n) {
  for (int i = 1; i <= kCityCount; ++i)
    if (i != n && i != 도시번호) 도시버튼[i - 1]->setMarker(CityMapButton::Marker::None);
  도시버튼[n - 1]->setMarker(CityMapButton::Marker::Selection, 도시버튼52);
}

void CityWindow::showFields() {
  QScopedValueRollback guard(showing_, true);
  for (CityRow f : kCityPlainRows) fieldBox(f)->setText(QString::fromStdString(editor_.text(f)));
}

void CityWindow::fieldTextChanged(CityRow f, const QString& text) {
  if (showing_) return;
  const QString ruled = QString::fromStdString(editor_.setText(f, text.toStdString()));
  if (ruled != text) fieldBox(f)->setText(ruled);
}

void CityWindow::updateSupportCaption() {
  민심_버튼->setText(editor_.supportAtMaximum() ? kSupportRestoreCaption : kSupportMaxCaption);
}

// Makes n the current city, or returns false and leaves the old one current. The order matters:
// confirmLeave comes before loading, which replaces the values in editor_, and 도시번호 changes after
// a successful load, so both failure paths can put the list back on the old city.
bool CityWindow::selectCity(int n) {
  if (busy_ || helper_->busy() || helper_->hasLoadError()) return false;
  QScopedValueRollback guard(busy_, true);
  // A failed save keeps the typed values on screen so the user can correct them.
  if (!helper_->confirmLeave()) {
    keepListOnCurrentCity();
    return false;
  }
  if (auto st = editor_.DataLoadtRtn(n); !st) {
    showError(st.error());
    keepListOnCurrentCity();
    return false;
  }
  도시번호 = n;
  도시이름 = cityName(n);
  keepListOnCurrentCity();
  showFields();
  ButtonClickRTN(n);
  return true;
}

// Index and edit text are both reset, since typed search text can remain in the box while the
// index is unchanged. Signals are blocked so this doesn't ask for another switch.
void CityWindow::keepListOnCurrentCity() {
  QSignalBlocker block(도시이름_콤보);
  도시이름_콤보->setCurrentIndex(도시번호 - 1);
  도시이름_콤보->setEditText(도시이름_콤보->itemText(도시번호 - 1));
}

void CityWindow::listActivated(int index) {
  // A negative index stands for the current city: with city 7 shown, -1 becomes 6 and selectCity
  // gets 7 again.
  if (index < 0) index = 도시번호 - 1;
  selectCity(index + 1);
}

void CityWindow::hoverCity(int n) {
  if (helper_->hasLoadError()) return;
  임시도시이름->setText(cityName(n));
  for (int i = 1; i <= kCityCount; ++i)
    if (i != 도시번호) 도시버튼[i - 1]->setMarker(CityMapButton::Marker::None);
  도시버튼[n - 1]->setMarker(CityMapButton::Marker::Hover, 도시버튼0);
  // Set after the hover marker, so hovering over the current city still leaves it with its
  // selection marker.
  도시버튼[도시번호 - 1]->setMarker(CityMapButton::Marker::Selection, 도시버튼52);
}

void CityWindow::showError(const Error& error) { helper_->showError(error); }

}  // namespace ternolk::cities
