#include "items/item_window.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include "pictures/picture_qt.h"
#include "ui/editor_window.h"
#include "ui/skill_pictures.h"
#include "ui/theme.h"
#include "ui/window_drag.h"

namespace ternolk::items {

namespace theme = ui::theme;

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kWidth = 336, kHeight = 237;
const QRect kPictureRect(24, 65, 120, 120);

void paintBackground(QPainter& p) {
  theme::drawText(p, {156, 58, 38, 21}, QStringLiteral("보물"), 13, true);
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
  // Wells behind the values, so the labels read as fields.
  theme::drawOrnament(p, QPointF(240, 122), 150);
}

QLineEdit* hiddenField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->hide();
  return e;
}

}  // namespace

ItemWindow::ItemWindow(ui::AppContext& context, int general, QWidget* parent) : QDialog(parent), ctx_(context) {
  setObjectName("아이템대화상자");
  setWindowTitle(QStringLiteral("보물정보"));
  setModal(true);
  setFixedSize(kWidth, kHeight);
  theme::installBackground(this, QStringLiteral("보물정보"), paintBackground);
  theme::applyStyle(this);
  ui::enableBackgroundDrag(this);

  service_ = ctx_.pictureService.get();
  if (!service_) {
    ownService_ = std::make_unique<pictures::PictureService>(ctx_.folder());
    service_ = ownService_.get();
  }
  ItemEditorSetup setup;
  setup.folder = ctx_.folder();
  setup.lists = &ctx_.lists;
  setup.slot = ctx_.openSlot().value_or(gamefiles::Slot());  // without one the window only shows its load error
  setup.general = general;
  editor_ = std::make_unique<ItemEditor>(std::move(setup));
  helper_ = new ui::EditorWindowHelper(this, *editor_, QStringLiteral("보물정보"));
  helper_->setSavedNotePlace({150, 204, 170, 18});

  buildControls();
  아이템번호->setText(QStringLiteral("0"));
  그림번호->setText(QStringLiteral("0"));
  if (!ctx_.openSlot()) helper_->setLoadError(Error{ErrorKind::Other, "열린 세이브 파일이 없습니다."});
  else ItemListRtn(1);
}

ItemWindow::~ItemWindow() = default;

void ItemWindow::buildControls() {
  저장_업다운 = theme::iconButton(theme::Icon::Save, {70, 39}, QStringLiteral("저장"));
  닫음_업다운 = theme::iconButton(theme::Icon::Close, {70, 39}, QStringLiteral("닫기"));

  아이템리스트_콤보 = new QComboBox(this);
  아이템리스트_콤보->setObjectName("아이템리스트_콤보");
  아이템리스트_콤보->setGeometry(197, 58, 122, 21);
  아이템리스트_콤보->setFont(theme::font(12));
  아이템리스트_콤보->setEditable(true);
  아이템리스트_콤보->setInsertPolicy(QComboBox::NoInsert);
  아이템리스트_콤보->setCompleter(nullptr);  // typed text is searched on Enter
  아이템리스트_콤보->setMaxVisibleItems(20);
  아이템리스트_콤보->setToolTip(QStringLiteral("이름 일부를 입력하고 Enter를 누르면 찾습니다"));
  아이템리스트_콤보->lineEdit()->installEventFilter(this);
  connect(아이템리스트_콤보, &QComboBox::activated, this, [this](int entry) { listActivated(entry); });

  아이템사진 = new QLabel(this);
  아이템사진->setObjectName("아이템사진");
  아이템사진->setGeometry(kPictureRect);
  아이템사진->setAlignment(Qt::AlignCenter);
  아이템사진->setWordWrap(true);
  아이템사진->setFont(theme::font(11));
  아이템사진->setStyleSheet(QStringLiteral("background: #2a1c12; color: #f1e4c4; padding: 4px;"));

  auto makeLabel = [this](const char* name, QRect r, int px, bool bold) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setFont(theme::font(px, bold));
    l->setStyleSheet(QStringLiteral("background: transparent; color: #2a1c12;"));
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
  Label2->setStyleSheet(QStringLiteral("background: transparent; color: #6a5238;"));

  저장_버튼 = new ui::PictureButton(this);
  저장_버튼->setObjectName("저장_버튼");
  저장_버튼->setGeometry(165, 160, 70, 39);
  저장_버튼->setToolTip(QStringLiteral("저장"));
  저장_버튼->setImages(저장_업다운);
  connect(저장_버튼, &ui::PictureButton::clicked, this, [this] {
    ItemSaveRtn(editor_->shown().number());
    아이템리스트_콤보->setFocus();
  });
  닫음_버튼 = new ui::PictureButton(this);
  닫음_버튼->setObjectName("닫음_버튼");
  닫음_버튼->setGeometry(242, 161, 70, 39);
  닫음_버튼->setToolTip(QStringLiteral("닫기"));
  닫음_버튼->setImages(닫음_업다운);
  connect(닫음_버튼, &ui::PictureButton::clicked, this, [this] { reject(); });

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
  QSignalBlocker b(아이템리스트_콤보);
  아이템리스트_콤보->clear();
  for (const auto& item : editor_->items()) 아이템리스트_콤보->addItem(QString::fromStdString(item.name()));
  showState();
}

void ItemWindow::ItemLoadRtn(int position) {
  if (auto st = editor_->ItemLoadRtn(position); !st) helper_->showError(st.error());
  showState();
}

void ItemWindow::ItemSaveRtn(int itemNumber) {
  if (editor_->shownPosition() < 0) return;
  helper_->save([this, itemNumber] { return editor_->ItemSaveRtn(itemNumber); });
  소유장수->setText(QString::fromStdString(editor_->ownerName()));
}

void ItemWindow::showState() {
  const auto& ed = *editor_;
  const bool shown = ed.shownPosition() >= 0;
  저장_버튼->setEnabled(shown && ed.general() >= 0);
  if (!shown) return;
  const Item& item = ed.shown();
  {
    QSignalBlocker b(아이템리스트_콤보);
    아이템리스트_콤보->setCurrentIndex(ed.shownPosition());
  }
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

void ItemWindow::showPicture() {
  auto picture = loadItemPicture(*service_, editor_->shown().picture());
  if (!picture) {
    아이템사진->setPixmap(QPixmap());
    아이템사진->setText(QString::fromStdString(picture.error().message));
    return;
  }
  아이템사진->setText(QString());
  아이템사진->setPixmap(QPixmap::fromImage(pictures::toQImage(*picture)));
}

void ItemWindow::listActivated(int entry) {
  if (entry < 0) entry = editor_->shownPosition();
  if (entry < 0) return;
  ItemLoadRtn(entry);
}

void ItemWindow::searchTyped() {
  const auto found = editor_->searchList(아이템리스트_콤보->currentText().toStdString());
  if (!found) return;
  ItemLoadRtn(*found);
}

bool ItemWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == 아이템리스트_콤보->lineEdit() && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      searchTyped();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void ItemWindow::reject() {
  if (!helper_->mayClose()) return;
  QDialog::reject();
}

}  // namespace ternolk::items
