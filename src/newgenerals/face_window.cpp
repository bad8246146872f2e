#include "newgenerals/face_window.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "gamefiles/game_files.h"
#include "newgenerals/newgeneral_window.h"
#include "pictures/picture_qt.h"
#include "ui/file_picker.h"
#include "ui/message_box.h"
#include "ui/theme.h"

namespace ternolk::newgenerals {

namespace theme = ui::theme;
using pictures::Kind;

namespace {

const QString kTitle = QStringLiteral("얼굴 편집");
// Both the background frames and the picture boxes are placed from these two rectangles, so moving
// one moves its frame as well. Their sizes equal the pixel sizes in the captions, 160×180 and
// 64×80.
const QRect kLargeRect(30, 86, 160, 180);
const QRect kSmallRect(208, 86, 64, 80);

// Each inset reaches 2 pixels past its picture box on every side: the large one runs from (28, 84)
// with a size of 164×184, so the frame stays visible around the box.
void paintBackground(QPainter& p) {
  theme::drawGroup(p, {16, 40, 276, 328}, QStringLiteral("얼굴"));
  theme::drawGroup(p, {304, 40, 252, 328}, QStringLiteral("그림 파일 (BMP, GIF)"));
  theme::drawInset(p, kLargeRect.adjusted(-2, -2, 2, 2));
  theme::drawInset(p, kSmallRect.adjusted(-2, -2, 2, 2));
  theme::drawText(p, {30, 268, 160, 18}, QStringLiteral("큰 얼굴 160×180"), 11, false, Qt::AlignCenter,
                  theme::color::inkSoft);
  theme::drawText(p, {200, 168, 80, 18}, QStringLiteral("작은 얼굴 64×80"), 11, false, Qt::AlignCenter,
                  theme::color::inkSoft);
}

}  // namespace

FaceWindow::FaceWindow(ui::AppContext& context, NewGeneralWindow& owner, QWidget* parent)
    : EditorDialog(context, {"고칠얼굴대화상자", kTitle, {572, 432}, paintBackground}, parent), owner_(owner) {
  // The face number as loaded into the new-general editor, not its working face.
  editor_ = std::make_unique<FaceEditor>(pictureService(), owner_.editor().얼굴번호());
  attach(*editor_);
  // Whatever wrote both faces (저장, or 예 on closing) tells the new-general editor.
  helper_->setSavedHook([this] { owner_.faceWritten(editor_->face()); });
  buildControls();

  const Status opened = editor_->open();
  // Faces that were read can be replaced even when their scratch bitmaps could
  // not be written (the message says so; each import and save checks again).
  opened_ = editor_->picture(Kind::SmallFace) && editor_->picture(Kind::LargeFace);
  showCurrentFaces(false, false);
  for (QWidget* w :
       {static_cast<QWidget*>(저장_버튼), static_cast<QWidget*>(BMP가져오기1), static_cast<QWidget*>(BMP가져오기2)})
    w->setEnabled(opened_);
  // Nothing here can be saved: the message, and the window stays for closing.
  if (!opened) helper_->reportOnShow(opened.error());
  // The lists start in the game folder.
  const QString folder = ctx_.SamPath.empty() ? QDir::currentPath() : QString::fromStdString(ctx_.SamPath);
  picker_->showFolder(folder);
}

FaceWindow::~FaceWindow() = default;

void FaceWindow::buildControls() {
  얼굴번호_라벨 = new QLabel(QStringLiteral("얼굴 %1번").arg(editor_->face()), this);
  얼굴번호_라벨->setObjectName("얼굴번호_라벨");
  얼굴번호_라벨->setGeometry(30, 58, 250, 22);
  얼굴번호_라벨->setFont(theme::titleFont(16));

  큰사진 = new ui::PictureBox(this, "큰사진", kLargeRect, theme::color::ink);
  작은사진 = new ui::PictureBox(this, "작은사진", kSmallRect, theme::color::ink);

  auto makeButton = [this](const QString& text, const char* name, QRect r) {
    return ui::pushButton(this, text, name, r);
  };
  BMP가져오기1 = makeButton(QStringLiteral("작은얼굴(64X80)"), "BMP가져오기1", {30, 292, 122, 30});
  BMP가져오기1->setToolTip(QStringLiteral("고른 64×80 그림을 작은 얼굴로 바꿉니다"));
  BMP가져오기2 = makeButton(QStringLiteral("큰 얼굴(160X180)"), "BMP가져오기2", {158, 292, 122, 30});
  BMP가져오기2->setToolTip(QStringLiteral("고른 160×180 그림을 큰 얼굴로 바꿉니다"));

  처리중 = new QLabel(this);
  처리중->setObjectName("처리중");
  처리중->setGeometry(208, 200, 72, 40);
  처리중->setAlignment(Qt::AlignCenter);
  처리중->setWordWrap(true);
  처리중->setFont(theme::font(12, true));
  처리중->setStyleSheet(theme::busyNoticeStyle());
  처리중->hide();

  Label4 = new QLabel(QStringLiteral("이미지를 불러오는데 약간의 시간이 소요됩니다."), this);
  Label4->setObjectName("Label4");
  Label4->setGeometry(30, 328, 250, 34);
  Label4->setWordWrap(true);
  Label4->setFont(theme::font(11));
  Label4->setStyleSheet(theme::labelStyle(theme::color::inkSoft));

  for (auto [button, kind] : {std::pair{BMP가져오기1, Kind::SmallFace}, std::pair{BMP가져오기2, Kind::LargeFace}}) {
    // The busy notice shows while the button is held.
    connect(button, &QPushButton::pressed, this, [this] {
      처리중->setText(QStringLiteral("이미지 변환중"));
      처리중->show();
      처리중->repaint();
    });
    connect(button, &QPushButton::released, this, [this] {
      처리중->clear();
      처리중->hide();
    });
    connect(button, &QPushButton::clicked, this, [this, kind] { convertClicked(kind); });
  }

  picker_ = new ui::FilePicker(this, QStringLiteral("*.bmp;*.gif"));
  picker_->place({318, 60, 224, 24}, {318, 90, 224, 120}, {318, 216, 224, 130}, {318, 348, 224, 16});
  connect(picker_, &ui::FilePicker::fileChosen, this, &FaceWindow::fileChosen);

  addSaveClose({348, 382, 100, 36}, {456, 382, 100, 36}, {24, 392, 200, 24}, [this] {
    // Both faces are the saved ones now: no cross stays from the file chosen before.
    if (helper_->save([this] { return editor_->save(); })) showCurrentFaces(false, false);
  });
}

// If the faces could not be opened at the start there is nothing to reload, and success is
// returned so that the failure is not reported again. Otherwise the boxes are redrawn even when
// the new open fails, and the caller gets its status.
Status FaceWindow::reloadShown() {
  if (!opened_) return Status::success();
  Status st = editor_->open();
  showCurrentFaces(false, false);
  return st;
}

QStringList FaceWindow::shownFiles() const { return {QString::fromLatin1(gamefiles::kPictureFile)}; }

// Draws what the editor holds, which replaces a file preview in either box. A face without a
// picture is shown as a null image.
void FaceWindow::showCurrentFaces(bool smallCrossed, bool largeCrossed) {
  auto imageOf = [this](Kind kind) {
    const auto& p = editor_->picture(kind);
    return p ? pictures::toQImage(*p) : QImage();
  };
  작은사진->showImage(imageOf(Kind::SmallFace), smallCrossed);
  큰사진->showImage(imageOf(Kind::LargeFace), largeCrossed);
}

void FaceWindow::fileChosen(const QString& path) {
  ctx_.BmpFileName = path.toStdString();
  auto fits = [&](Kind kind) {
    auto r = editor_->fits(kind, ctx_.BmpFileName);
    return r.ok() && *r;
  };
  // A file that cannot be checked counts as not fitting and gives no message here; convertClicked
  // is where the user is told. A 64×80 file gives small true and large false, so only the large
  // face is crossed.
  const bool small = fits(Kind::SmallFace), large = fits(Kind::LargeFace);
  // A fitting file is shown in its own box and the other face is crossed; a
  // file that fits neither leaves both faces, both crossed.
  showCurrentFaces(!small, !large);
  if (!small && !large) return;
  // An unreadable picture leaves the current faces as just drawn, with the crosses already set.
  auto image = pictures::readUserImage(ctx_.BmpFileName);
  if (!image) return;
  (small ? 작은사진 : 큰사진)->showImage(*image, false);
}

void FaceWindow::convertClicked(Kind kind) {
  const QString path = picker_->selectedPath();
  ctx_.BmpFileName = path.toStdString();
  // With no file selected the answer is no without asking the editor, so an empty path ends in the
  // same refusal as a picture of the wrong size.
  auto fits = path.isEmpty() ? Result<bool>(false) : editor_->fits(kind, ctx_.BmpFileName);
  if (!fits.ok() || !*fits) {
    처리중->clear();
    처리중->hide();
    ui::showMessage(this, kTitle, QString::fromUtf8(ui::kImportRefused));
    return;
  }
  ui::PictureBox* box = kind == Kind::SmallFace ? 작은사진 : 큰사진;
  // The pixels come from the image in the box, not from the file again, so the preview set by
  // fileChosen is what gets converted.
  auto source = pictures::sourcePixels(box->image(), kind);
  if (!source) {
    helper_->showError(source.error());
    return;
  }
  auto converted = editor_->convert(kind, *source);
  if (!converted) {
    helper_->showError(converted.error());
    return;
  }
  // The picture as it will look in the game.
  box->showImage(pictures::toQImage(*converted), false);
  처리중->clear();
}

}  // namespace ternolk::newgenerals
