#include "items/item_definition_window.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QTimer>

#include "gamefiles/game_files.h"
#include "pictures/picture_qt.h"
#include "ui/file_picker.h"
#include "ui/message_box.h"
#include "ui/search_combo.h"
#include "ui/theme.h"

namespace ternolk::items {

namespace theme = ui::theme;
using ui::qs;

namespace {

const QRect kPictureRect(234, 64, 120, 120);
const QString kTitle = QStringLiteral("보물정보");

void paintBackground(QPainter& p) {
  theme::drawInset(p, kPictureRect.adjusted(-2, -2, 2, 2));
  theme::drawGroup(p, {358, 44, 132, 214});
}

QLineEdit* hiddenField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEnabled(false);
  e->hide();
  return e;
}

// A push button whose caption wraps inside its fixed width.
class WrapButton : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  // Lets the style draw the button with an empty caption, then draws the caption itself, because a
  // QPushButton does not wrap its text. The 1-pixel shift while pressed moves the text along with
  // the button's look.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    p.setPen(opt.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    const int shift = isDown() ? 1 : 0;
    p.drawText(rect().adjusted(4 + shift, 2 + shift, -4 + shift, -2 + shift), Qt::AlignCenter | Qt::TextWordWrap,
               caption);
  }
};

}  // namespace

// ---- ItemDefinitionWindow

ItemDefinitionWindow::ItemDefinitionWindow(ui::AppContext& context, QWidget* parent)
    : EditorDialog(context, {"고칠아이템대화상자", kTitle, {504, 331}, paintBackground}, parent) {
  editor_ = std::make_unique<ItemDefinitionEditor>(ctx_.folder(), &pictureService());
  attach(*editor_);

  buildControls();
  아이템번호->setText(QStringLiteral("0"));
  그림번호->setText(QStringLiteral("0"));
  ItemListRtn(1);
}

ItemDefinitionWindow::~ItemDefinitionWindow() = default;

void ItemDefinitionWindow::buildControls() {
  const QFont controlFont = theme::font(12);

  // Drive, folder and file lists of the picture to import.
  picker_ = new ui::FilePicker(this, QStringLiteral("*.bmp;*.gif"));
  picker_->place({19, 44, 192, 20}, {19, 64, 192, 76}, {19, 143, 192, 114});
  connect(picker_, &ui::FilePicker::fileChosen, this, [this](const QString& path) { fileChosen(path); });
  const QString start = ctx_.SamPath.empty() ? QDir::currentPath() : QString::fromStdString(ctx_.SamPath);
  if (!picker_->showFolder(start)) picker_->showFolder(QDir::homePath());

  아이템사진 = new ui::PictureBox(this, "아이템사진", kPictureRect, theme::color::pictureGround);

  처리중 = new QLabel(this);
  처리중->setObjectName("처리중");
  처리중->setGeometry(226, 221, 137, 21);
  처리중->setAlignment(Qt::AlignCenter);
  처리중->setFont(theme::font(12, true));
  처리중->setStyleSheet(theme::busyNoticeStyle());
  처리중->hide();

  Label4 = new QLabel(QStringLiteral("이미지를 불러오는데 약간의 시간이 소요됩니다."), this);
  Label4->setObjectName("Label4");
  Label4->setGeometry(20, 285, 276, 15);
  Label4->setFont(theme::font(11));
  Label4->setStyleSheet(theme::labelStyle(theme::color::inkSoft));

  아이템리스트_콤보 = new ui::SearchCombo(this, "아이템리스트_콤보", {367, 56, 114, 21});
  아이템리스트_콤보->setFont(controlFont);
  connect(아이템리스트_콤보, &ui::SearchCombo::entryChosen, this, [this](int entry) { listActivated(entry); });

  struct Caption {
    const char* text;
    QRect rect;
  } captions[] = {{"새로운 아이템이름", {366, 89, 113, 14}},
                  {"종류", {368, 139, 29, 14}},
                  {"능력", {367, 165, 27, 14}},
                  {"특기", {369, 192, 32, 11}}};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(QString::fromUtf8(captions[i].text), this);
    l->setObjectName("라벨");
    l->setProperty("index", i);
    l->setGeometry(captions[i].rect.adjusted(0, -2, 0, 2));  // room for the font's descent
    l->setFont(theme::font(11, true));
    l->setStyleSheet(theme::labelStyle(theme::color::ink));
    라벨[i] = l;
  }

  아이템이름 = new QLineEdit(this);
  아이템이름->setObjectName("아이템이름");
  아이템이름->setGeometry(367, 108, 114, 18);
  아이템이름->setFont(controlFont);
  아이템이름->setMaxLength(kMaxNameChars);
  아이템이름->setToolTip(QStringLiteral("%1글자까지").arg(kMaxNameChars));
  // textEdited comes from typing only, not from setText, so showState can fill the box without
  // marking a change.
  connect(아이템이름, &QLineEdit::textEdited, this, [this](const QString& t) { editor_->setName(t.toStdString()); });

  아이템종류_콤보 = new QComboBox(this);
  아이템종류_콤보->setObjectName("아이템종류_콤보");
  아이템종류_콤보->setGeometry(401, 134, 80, 20);
  아이템종류_콤보->setFont(controlFont);
  for (int k = 0; k < kKindChoices; ++k) 아이템종류_콤보->addItem(qs(kKindNames[static_cast<std::size_t>(k)]));
  // activated also comes when the user picks the entry already shown. The editor then marks a
  // change, but edited() compares shown values and leaves the kind byte as read.
  connect(아이템종류_콤보, &QComboBox::activated, this, [this](int e) { editor_->selectKind(e); });

  아이템파워 = new QLineEdit(this);
  아이템파워->setObjectName("아이템파워");
  아이템파워->setGeometry(401, 162, 79, 18);
  아이템파워->setFont(controlFont);
  아이템파워->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  아이템파워->setToolTip(QStringLiteral("능력 0~100"));
  helper_->watchValueBox(아이템파워);
  connect(아이템파워, &QLineEdit::textEdited, this, [this](const QString& t) {
    // The editor keeps the ruled text and returns it. The box is rewritten only when the two
    // differ, because setText would move the cursor to the end after each key.
    const QString ruled = QString::fromStdString(editor_->setPowerText(t.toStdString()));
    if (ruled != t) {
      QSignalBlocker b(아이템파워);
      아이템파워->setText(ruled);
      if (ruled == QStringLiteral("0")) 아이템파워->selectAll();  // the next key types over it
    }
  });

  특기_콤보 = new QComboBox(this);
  특기_콤보->setObjectName("특기_콤보");
  특기_콤보->setGeometry(400, 187, 80, 20);
  특기_콤보->setFont(controlFont);
  특기_콤보->setMaxVisibleItems(27);
  for (auto name : gamefiles::kSkillNames) 특기_콤보->addItem(qs(name));
  // List index and skill entry are the same number: the names take 0 to 25 and this last one is
  // 26, so the order here must follow selectSkill's entries.
  특기_콤보->addItem(qs(kNoSkillName));
  connect(특기_콤보, &QComboBox::activated, this, [this](int e) { editor_->selectSkill(e); });

  BMP가져오기 = new WrapButton(QStringLiteral("BMP파일 가져오기  (120X120)"), this);
  BMP가져오기->setObjectName("BMP가져오기");
  BMP가져오기->setGeometry(368, 216, 113, 35);
  BMP가져오기->setFont(theme::font(11, true));
  BMP가져오기->setAutoDefault(false);  // Enter in a text box must not import
  BMP가져오기->setToolTip(QStringLiteral("파일 목록에서 고른 120×120 BMP나 GIF를 이 아이템의 그림으로 가져옵니다"));
  // repaint draws the notice at once: the conversion runs inside clicked and blocks the event
  // loop, so a plain show might not be painted before it ends.
  connect(BMP가져오기, &QPushButton::pressed, this, [this] {
    처리중->setText(QStringLiteral("이미지 변환중"));
    처리중->show();
    처리중->repaint();
  });
  // The click (run before this queued call) converts while the text is up.
  connect(BMP가져오기, &QPushButton::released, this, [this] {
    QTimer::singleShot(0, this, [this] {
      처리중->clear();
      처리중->hide();
    });
  });
  connect(BMP가져오기, &QPushButton::clicked, this, [this] { importClicked(); });

  addSaveClose({312, 260, 70, 39}, {411, 260, 70, 39}, {20, 304, 276, 18}, [this] { saveClicked(); });

  아이템번호 = hiddenField(this, "아이템번호");
  그림번호 = hiddenField(this, "그림번호");
  몰라1 = hiddenField(this, "몰라1");
  몰라2 = hiddenField(this, "몰라2");
  몰라3 = hiddenField(this, "몰라3");
}

// After a failure both buttons are disabled, so neither works on an item that was not loaded.
void ItemDefinitionWindow::ItemListRtn(int unused) {
  if (auto st = editor_->ItemListRtn(unused); !st) {
    helper_->setLoadError(st.error());
    저장_버튼->setEnabled(false);
    BMP가져오기->setEnabled(false);
    return;
  }
  {
    QSignalBlocker b(아이템리스트_콤보);
    아이템리스트_콤보->clear();
    for (const auto& item : editor_->items()) 아이템리스트_콤보->addItem(QString::fromStdString(item.name()));
  }
  showState();
}

// Runs showState even after a failed load. The editor still holds the former item then, so the
// list entry returns to it.
void ItemDefinitionWindow::ItemLoadRtn(int position) {
  if (auto st = editor_->ItemLoadRtn(position); !st) helper_->showError(st.error());
  showState();
}

void ItemDefinitionWindow::showState() {
  const auto& ed = *editor_;
  if (ed.shownPosition() < 0) return;
  const Item& item = ed.shown();
  // The entry reads the stored name, so a rename shows at once after its save.
  if (ed.shownPosition() < 아이템리스트_콤보->count())
    아이템리스트_콤보->setItemText(ed.shownPosition(), QString::fromStdString(ed.items()[ed.shownPosition()].name()));
  아이템리스트_콤보->showEntry(ed.shownPosition());
  아이템번호->setText(QString::number(item.number()));
  그림번호->setText(QString::number(item.picture()));
  몰라1->setText(QString::number(item.unknown1()));
  몰라2->setText(QString::number(item.unknown2()));
  몰라3->setText(QString::number(item.unknown3()));
  {
    QSignalBlocker b(아이템이름);
    const QString name = QString::fromStdString(ed.nameText());
    // A stored name longer than the box allows is shown whole; the save refuses it until shortened.
    아이템이름->setMaxLength(std::max<int>(kMaxNameChars, static_cast<int>(nameLength(ed.nameText()))));
    // Only after the limit is raised: QLineEdit cuts a text to its maximum length, and the
    // shortened name would then differ from the stored one.
    아이템이름->setText(name);
  }
  {
    QSignalBlocker b(아이템종류_콤보);
    // A stored kind of 12 or more gives entry -1, which selects nothing; the placeholder then
    // shows kindText of the byte. A known kind empties the placeholder again.
    아이템종류_콤보->setCurrentIndex(ed.kindEntry());
    아이템종류_콤보->setPlaceholderText(ed.kindEntry() < 0 ? QString::fromStdString(kindText(item.kind())) : QString());
  }
  {
    QSignalBlocker b(아이템파워);
    아이템파워->setText(QString::fromStdString(ed.powerText()));
  }
  {
    QSignalBlocker b(특기_콤보);
    특기_콤보->setCurrentIndex(ed.skillEntry());
  }
  showItemPicture();
}

// Shows the imported picture if there is one, else the loaded one; with neither, the editor's note
// is shown and `crossed` has no effect.
void ItemDefinitionWindow::showItemPicture(bool crossed) {
  const auto& picture = editor_->picture();
  if (picture) {
    아이템사진->showImage(pictures::toQImage(*picture), crossed);
    아이템사진->setToolTip(QStringLiteral("그림 %1번").arg(editor_->shown().picture()));
  } else {
    아이템사진->showNote(QString::fromStdString(editor_->pictureNote()));
  }
}

// confirmLeave comes first because a load drops unsaved edits. The box may already stand on the
// new entry, so a refusal must set it back. A negative entry stands for the item on show, which is
// then read again.
void ItemDefinitionWindow::listActivated(int entry) {
  if (!helper_->confirmLeave()) {
    showState();  // the list goes back to the item on show
    return;
  }
  if (entry < 0) entry = editor_->shownPosition();
  if (entry < 0) return;
  ItemLoadRtn(entry);
}

// Preview only: the editor and its change flag are untouched until importClicked. A file of the
// right size can still fail to decode, so both tests must pass.
void ItemDefinitionWindow::fileChosen(const QString& path) {
  auto fits = editor_->fileFits(path.toStdString());
  if (fits && *fits) {
    auto image = pictures::readUserImage(path.toStdString());
    if (image) {
      아이템사진->showImage(*image, false);
      아이템사진->setToolTip(path);
      return;
    }
  }
  // Not usable: the item's picture again, crossed out.
  showItemPicture(true);
}

// Checks the size again and reads the file by its path, since the preview's image is not kept. No
// selection, a failed check and a wrong size end in the same message. A successful import stays in
// the editor until saved.
void ItemDefinitionWindow::importClicked() {
  const QString path = picker_->selectedPath();
  bool fits = false;
  if (!path.isEmpty()) {
    auto r = editor_->fileFits(path.toStdString());
    fits = r && *r;
  }
  if (!fits) {
    ui::showMessage(this, kTitle, QString::fromUtf8(ui::kImportRefused));
    return;
  }
  auto source = pictures::readUserPicture(path.toStdString(), pictures::Kind::Item);
  if (!source) {
    helper_->showError(source.error());
    return;
  }
  if (auto st = editor_->importPicture(*source); !st) {
    helper_->showError(st.error());
    return;
  }
  showItemPicture();
}

// The status is kept while showState runs, so the widgets match the editor on failure too. A
// successful reload replaces unsaved edits with the stored record; with no item loaded it has
// nothing to do and succeeds.
Status ItemDefinitionWindow::reloadShown() {
  if (editor_->shownPosition() < 0) return Status::success();
  Status st = editor_->ItemLoadRtn(editor_->shownPosition());
  showState();
  return st;
}

QStringList ItemDefinitionWindow::shownFiles() const {
  return {QString::fromLatin1(gamefiles::scenario::kFile), QString::fromLatin1(gamefiles::kPictureFile)};
}

void ItemDefinitionWindow::saveClicked() {
  if (editor_->shownPosition() < 0) return;
  // showState brings in what the save rewrote, such as the power in its plain number form and the
  // new name in the list. Otherwise the boxes keep what the user typed.
  if (helper_->save([this] { return editor_->save(); })) showState();
  아이템리스트_콤보->setFocus();
}

}  // namespace ternolk::items
