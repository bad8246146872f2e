#include "ui/editor_dialog.h"

#include <QPainter>
#include <QPushButton>

#include "editing/face_stepper.h"
#include "pictures/picture_qt.h"
#include "ui/theme.h"
#include "ui/window_drag.h"

namespace ternolk::ui {

namespace {
// The face moves in their on-screen order.
constexpr int kFaceMoveOrder[] = {4, 3, 2, 1, 5, 6, 7, 8};
}  // namespace

QPushButton* pushButton(QWidget* parent, const QString& text, const char* name, const QRect& r) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(r);
  b->setAutoDefault(false);  // Enter in a value box must not press a button
  b->setFont(theme::font(12, true));
  b->setStyleSheet(QStringLiteral("padding: 0px 2px;"));
  return b;
}

std::array<QPushButton*, 8> faceMoveButtons(QWidget* parent, QPoint origin, int step, QSize size) {
  std::array<QPushButton*, 8> buttons{};
  for (int pos = 0; pos < 8; ++pos) {
    const int i = kFaceMoveOrder[pos];
    auto* b = pushButton(parent, qs(editing::kFaceMoveCaptions[i - 1]), "얼굴이동",
                         QRect(origin + QPoint(pos * step, 0), size));
    b->setProperty("index", i);
    b->setFont(theme::font(11, true));
    buttons[i - 1] = b;
  }
  return buttons;
}

EditorDialog::EditorDialog(AppContext& context, const WindowLook& look, QWidget* parent)
    : QDialog(parent), ctx_(context), title_(look.title) {
  setObjectName(QString::fromUtf8(look.name));
  setWindowTitle(look.title);
  setModal(true);
  setFixedSize(look.size);
  theme::installBackground(this, look.title, look.paint);
  theme::applyStyle(this);
  enableBackgroundDrag(this);
}

EditorDialog::~EditorDialog() = default;

void EditorDialog::attach(editing::ChangeTracking& changes) {
  helper_ = new EditorWindowHelper(this, changes, title_);
  helper_->setWriteSession(ctx_.writeSession);
  // What the window shows may be half-written: said once it is on screen.
  if (ctx_.unfinishedWrites)
    if (auto words = ctx_.unfinishedWrites(); !words.empty()) helper_->reportOnShow(Error{ErrorKind::Other, words});
}

void EditorDialog::addSaveClose(const QRect& save, const QRect& close, const QRect& notePlace,
                                std::function<void()> onSave) {
  저장_업다운 = theme::iconButton(theme::Icon::Save, save.size(), QStringLiteral("저장"));
  닫음_업다운 = theme::iconButton(theme::Icon::Close, close.size(), QStringLiteral("닫기"));
  저장_버튼 = new PictureButton(this);
  저장_버튼->setObjectName(QStringLiteral("저장_버튼"));
  저장_버튼->setGeometry(save);
  저장_버튼->setToolTip(QStringLiteral("저장"));
  저장_버튼->setImages(저장_업다운);
  connect(저장_버튼, &PictureButton::clicked, this, std::move(onSave));
  닫음_버튼 = new PictureButton(this);
  닫음_버튼->setObjectName(QStringLiteral("닫음_버튼"));
  닫음_버튼->setGeometry(close);
  닫음_버튼->setToolTip(QStringLiteral("닫기"));
  닫음_버튼->setImages(닫음_업다운);
  connect(닫음_버튼, &PictureButton::clicked, this, [this] { reject(); });
  helper_->setSavedNotePlace(notePlace);
}

void EditorDialog::reject() {
  if (mayClose()) QDialog::reject();
  closeAnswered();
}

pictures::PictureService& EditorDialog::pictureService() {
  if (ctx_.pictureService) return *ctx_.pictureService;
  if (!ownService_) ownService_ = std::make_unique<pictures::PictureService>(ctx_.folder());
  return *ownService_;
}

QPixmap EditorDialog::smallFacePixmap(int face, QSize size) const {
  if (!ctx_.pictureService) return {};
  auto picture = ctx_.pictureService->load(pictures::Kind::SmallFace, face, pictures::kFacePaletteIndex);
  if (!picture) return {};
  return QPixmap::fromImage(pictures::toQImage(*picture).scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace ternolk::ui
