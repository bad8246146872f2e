#include "generals/general_window.h"

namespace ternolk::generals {

GeneralWindow::GeneralWindow(app::AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("장수대화상자");
}

}  // namespace ternolk::generals
