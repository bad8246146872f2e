#pragma once
#include <QDialog>

#include "app/app_context.h"

namespace ternolk::cities {

// Placeholder window until the editor is built.
class CityWindow : public QDialog {
  Q_OBJECT
public:
  explicit CityWindow(app::AppContext& context, QWidget* parent = nullptr);

private:
  app::AppContext& ctx_;
};

}  // namespace ternolk::cities
