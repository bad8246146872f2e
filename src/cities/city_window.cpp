#include "cities/city_window.h"

namespace ternolk::cities {

CityWindow::CityWindow(app::AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("도시대화상자");
}

}  // namespace ternolk::cities
