#include "app/main_window.h"

namespace ternolk::app {

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName("주화면");
  setWindowTitle("Ternolk");
  setFixedSize(624, 472);
}

}  // namespace ternolk::app
