#pragma once
#include <QDialog>

#include "app/app_context.h"

namespace ternolk::generals {

// Placeholder window until the editor is built.
class GeneralWindow : public QDialog {
  Q_OBJECT
public:
  explicit GeneralWindow(app::AppContext& context, QWidget* parent = nullptr);

private:
  app::AppContext& ctx_;
};

}  // namespace ternolk::generals
