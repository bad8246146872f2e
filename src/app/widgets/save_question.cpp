#include "app/widgets/save_question.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ternolk::widgets {

// Placeholder until the styled question windows exist.
int askSave(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setObjectName("저장대화상자");
  dlg.setWindowTitle("대화 상자 캡션");
  int ProgSave = 0;
  auto* v = new QVBoxLayout(&dlg);
  v->addWidget(new QLabel("데이터가 변경되었습니다.", &dlg));
  v->addWidget(new QLabel("저장하시겠습니까?", &dlg));
  auto* h = new QHBoxLayout;
  auto* ok = new QPushButton("예", &dlg);
  ok->setObjectName("OKButton");
  auto* cancel = new QPushButton("아니오", &dlg);
  cancel->setObjectName("CancelButton");
  h->addWidget(ok);
  h->addWidget(cancel);
  v->addLayout(h);
  QObject::connect(ok, &QPushButton::clicked, &dlg, [&] { ProgSave = 1; dlg.hide(); });
  QObject::connect(cancel, &QPushButton::clicked, &dlg, [&] { ProgSave = 0; dlg.hide(); });
  dlg.exec();
  return ProgSave;
}

}  // namespace ternolk::widgets
