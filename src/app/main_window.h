#pragma once
#include <QWidget>

#include "app/app_context.h"

namespace ternolk::app {

// Placeholder main window until the shell is built.
class MainWindow : public QWidget {
  Q_OBJECT
public:
  explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

private:
  AppContext& ctx_;
};

}  // namespace ternolk::app
