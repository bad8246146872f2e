#include "items/item_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include "gamefiles/game_files.h"
#include "pictures/picture_qt.h"
#include "ui/search_combo.h"
#include "ui/skill_pictures.h"
#include "ui/theme.h"

namespace ternolk::items {

namespace theme = ui::theme;
using ui::qs;

namespace {

const QString kTitle = QStringLiteral("보물정보");
const QRect kPictureRect(24, 65, 120, 120);

void paintBackground(QPainter& p) {
  theme::drawText(p, {156, 58, 38, 21}, QStringLiteral("보물"), 13, true);
  // The frame is two pixels larger on each side than the picture, 124 by 124 around 120 by 120, so
  // the picture does not cover it.
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
  // Wells behind the values, so the labels read as fields.
  theme::drawOrnament(p, QPointF(240, 122), 150);
}

// Creates an invisible box that showState fills with a raw number of the record. The parent widget
// owns it and deletes it.
QLineEdit* hiddenField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->hide();
  return e;
}

}  // namespace

ItemWindow::ItemWindow(ui::AppContext& context, int general, QWidget* parent)
    : EditorDialog(context, {"아이템대화상자", kTitle, {336, 237}, paintBackground}, parent) {
  ItemEditorSetup setup;
  setup.folder = ctx_.folder();
  setup.lists = &ctx_.lists;
  setup.slot = ctx_.openSlot().value_or(gamefiles::Slot());  // without one the window only shows its load error
  setup.general = general;
  // The editor is created before buildControls, whose save handler reads it when the button is
  // pressed.
  editor_ = std::make_unique<ItemEditor>(std::move(setup));
  attach(*editor_);

  buildControls();
  아이템번호->setText(QStringLiteral("0"));
  그림번호->setText(QStringLiteral("0"));
  // Without an open save there is no owner to read, so the list is not loaded and the window
  // reports the error instead.
  if (!ctx_.openSlot()) helper_->setLoadError(Error{ErrorKind::Other, "열린 세이브 파일이 없습니다."});
  else ItemListRtn(1);
}

ItemWindow::~ItemWindow() = default;

void ItemWindow::buildControls() {
  아이템리스트_콤보 = new ui::SearchCombo(this, "아이템리스트_콤보", {197, 58, 122, 21});
  아이템리스트_콤보->setFont(theme::font(12));
  connect(아이템리스트_콤보, &ui::SearchCombo::entryChosen, this, [this](int entry) { listActivated(entry); });

  아이템사진 = new QLabel(this);
  아이템사진->setObjectName("아이템사진");
  아이템사진->setGeometry(kPictureRect);
  아이템사진->setAlignment(Qt::AlignCenter);
  아이템사진->setWordWrap(true);
  아이템사진->setFont(theme::font(11));
  아이템사진->setStyleSheet(theme::pictureWellStyle() +
                            QStringLiteral(" color: %1; padding: 4px;").arg(theme::color::parchment.name()));

  auto makeLabel = [this](const char* name, QRect r, int px, bool bold) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setFont(theme::font(px, bold));
    l->setStyleSheet(theme::labelStyle(theme::color::ink));
    return l;
  };
  아이템종류 = makeLabel("아이템종류", {159, 90, 40, 19}, 12, true);
  파워 = makeLabel("파워", {203, 91, 71, 18}, 12, false);
  특기 = makeLabel("특기", {281, 90, 38, 22}, 12, false);
  특기->setAlignment(Qt::AlignCenter);
  소유장수 = makeLabel("소유장수", {160, 133, 88, 21}, 12, true);
  소유장수->setToolTip(QStringLiteral("이 아이템을 가진 장수"));
  Label2 = makeLabel("Label2", {253, 132, 70, 24}, 10, false);
  Label2->setText(QStringLiteral("소유의 아이템을 삽니다"));
  Label2->setWordWrap(true);
  Label2->setStyleSheet(theme::labelStyle(theme::color::inkSoft));

  addSaveClose({165, 160, 70, 39}, {242, 161, 70, 39}, {150, 204, 170, 18}, [this] {
    ItemSaveRtn(editor_->shown().number());
    아이템리스트_콤보->setFocus();
  });

  아이템번호 = hiddenField(this, "아이템번호");
  그림번호 = hiddenField(this, "그림번호");
  몰라1 = hiddenField(this, "몰라1");
  몰라2 = hiddenField(this, "몰라2");
  몰라3 = hiddenField(this, "몰라3");
}

void ItemWindow::ItemListRtn(int unused) {
  if (auto st = editor_->ItemListRtn(unused); !st) {
    helper_->setLoadError(st.error());
    return;
  }
  // Keeps the refill from reaching listActivated and loading items halfway through. The block
  // lasts to the end of the function, so it also covers the selection made in showState.
  QSignalBlocker b(아이템리스트_콤보);
  아이템리스트_콤보->clear();
  // Entries are added in the order of the editor's items, as listActivated uses the entry index as
  // the list position.
  for (const auto& item : editor_->items()) 아이템리스트_콤보->addItem(QString::fromStdString(item.name()));
  showState();
}

void ItemWindow::ItemLoadRtn(int position) {
  // A failed load is reported, and showState still runs, so the list and labels match whatever the
  // editor holds afterwards.
  if (auto st = editor_->ItemLoadRtn(position); !st) helper_->showError(st.error());
  showState();
}

void ItemWindow::ItemSaveRtn(int itemNumber) {
  // A negative position means no item is shown, so there is nothing to give away.
  if (editor_->shownPosition() < 0) return;
  helper_->save([this, itemNumber] { return editor_->ItemSaveRtn(itemNumber); });
  // Asked from the editor again after the save attempt; the other labels show the definition,
  // which giving an item away does not touch.
  소유장수->setText(QString::fromStdString(editor_->ownerName()));
}

void ItemWindow::showState() {
  const auto& ed = *editor_;
  const bool shown = ed.shownPosition() >= 0;
  저장_버튼->setEnabled(shown && ed.general() >= 0);
  if (!shown) return;
  const Item& item = ed.shown();
  아이템리스트_콤보->showEntry(ed.shownPosition());
  아이템번호->setText(QString::number(item.number()));
  그림번호->setText(QString::number(item.picture()));
  몰라1->setText(QString::number(item.unknown1()));
  몰라2->setText(QString::number(item.unknown2()));
  몰라3->setText(QString::number(item.unknown3()));
  아이템종류->setText(QString::fromStdString(ed.kindText()));
  아이템종류->setToolTip(QString::fromStdString(ed.kindText()));
  파워->setText(QString::fromStdString(ed.powerText()));
  if (auto skill = ed.skill()) {
    특기->setPixmap(ui::skillPictures(*skill).on.scaled(특기->size() * 특기->devicePixelRatioF(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    특기->setToolTip(qs(gamefiles::kSkillNames[static_cast<std::size_t>(*skill)]));
  } else {
    특기->setPixmap(QPixmap());
    특기->setToolTip(QStringLiteral("특기 없음"));
  }
  소유장수->setText(QString::fromStdString(ed.ownerName()));
  showPicture();
}

// Puts either the picture or the reason for its absence into the same label. A QLabel holds one
// content at a time, so the call that sets the wanted content must come last in both branches.
void ItemWindow::showPicture() {
  auto picture = loadItemPicture(pictureService(), editor_->shown().picture());
  if (!picture) {
    아이템사진->setPixmap(QPixmap());
    아이템사진->setText(QString::fromStdString(picture.error().message));
    return;
  }
  아이템사진->setText(QString());
  아이템사진->setPixmap(QPixmap::fromImage(pictures::toQImage(*picture)));
}

// Unlike ItemLoadRtn, hands a load error back to the caller instead of showing it. With no item
// shown there is nothing to reload, and that counts as success.
Status ItemWindow::reloadShown() {
  if (editor_->shownPosition() < 0) return Status::success();
  Status st = editor_->ItemLoadRtn(editor_->shownPosition());
  showState();
  return st;
}

QStringList ItemWindow::shownFiles() const {
  const auto slot = ctx_.openSlot();
  QStringList files{QString::fromLatin1(gamefiles::scenario::kFile)};
  // The save file holds the owner entries, so it belongs to the shown files whenever a slot is
  // open.
  if (slot) files << QString::fromStdString(slot->fileName());
  return files;
}

void ItemWindow::listActivated(int entry) {
  // A choice that matches no entry falls back to the item on show: -1 with position 12 shown loads
  // 12 again. With nothing shown it is ignored.
  if (entry < 0) entry = editor_->shownPosition();
  if (entry < 0) return;
  ItemLoadRtn(entry);
}

}  // namespace ternolk::items
