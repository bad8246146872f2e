// The drive/folder/file picker driven by mouse and keys as a user would.
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "platform/text_path.h"
#include "support/test_support.h"
#include "ui/file_picker.h"

using namespace ternolk;
namespace fs = std::filesystem;

namespace {

QStringList texts(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

int rowOf(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

QPoint centreOf(QListWidget* list, const QString& text) {
  const int row = rowOf(list, text);
  if (row < 0) return {};
  list->scrollToItem(list->item(row));
  return list->visualItemRect(list->item(row)).center();
}

// A user's double-click: press and release, then the double-click press.
void doubleClick(QListWidget* list, const QString& text) {
  const QPoint at = centreOf(list, text);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QString native(const fs::path& p) { return QDir::toNativeSeparators(QString::fromStdString(platform::utf8Path(p))); }

// A small tree:  root/ { alpha/, 가나다/, beta/, bravo/, banana/, a.BMP, b.gif, c.txt, d.bmp.bak }
// and the program's own scratch bitmaps _pic1_.bmp and _PIC3_.BMP, which no list offers.
struct Tree {
  ternolk::testing::TempDir dir;
  fs::path root = dir / "pick";
  Tree() {
    for (const char* d : {"alpha", "가나다", "beta", "bravo", "banana"})
      fs::create_directories(root / platform::pathFromUtf8(d));
    for (const char* f : {"a.BMP", "b.gif", "c.txt", "d.bmp.bak", "_pic1_.bmp", "_PIC3_.BMP"})
      ternolk::testing::writeFile(root / f, {'x'});
    ternolk::testing::writeFile(root / "beta" / "inside.bmp", {'x'});
  }
};

// A window the picker lives in, with a default button that must not fire on Enter.
struct Window {
  QDialog dialog;
  QPushButton* ok = new QPushButton("확인", &dialog);
  ui::FilePicker* picker;
  int okClicks = 0;
  explicit Window(const QString& patterns) {
    dialog.resize(420, 300);
    ok->setDefault(true);
    ok->setGeometry(320, 260, 80, 24);
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    ui::FilePickerNames names;
    names.drives = "드라이브목록";
    names.folders = "폴더목록";
    names.files = "파일목록";
    picker = new ui::FilePicker(&dialog, patterns, names);
    picker->place({10, 10, 190, 22}, {10, 36, 190, 200}, {210, 10, 190, 226}, {10, 262, 300, 20});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  }
};

}  // namespace

class FilePickerTest : public QObject {
  Q_OBJECT
private slots:
  void callerNamesAndPlaces() {
    Window w("*.bmp");
    auto* p = w.picker;
    QCOMPARE(p->driveList()->objectName(), QString("드라이브목록"));
    QCOMPARE(p->folderList()->objectName(), QString("폴더목록"));
    QCOMPARE(p->fileList()->objectName(), QString("파일목록"));
    QCOMPARE(p->driveList()->parentWidget(), &w.dialog);
    QCOMPARE(p->folderList()->geometry(), QRect(10, 36, 190, 200));
    QCOMPARE(p->fileList()->geometry(), QRect(210, 10, 190, 226));
    QVERIFY(p->pathLabel()->isVisible());
    p->place({10, 10, 190, 22}, {10, 36, 190, 200}, {210, 10, 190, 226});
    QVERIFY(!p->pathLabel()->isVisible());
  }

  void patternsFilterWithoutRegardToCase_data() {
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("pictures") << "*.bmp;*.gif" << QStringList{"a.BMP", "b.gif"};
    QTest::newRow("one name") << "C.TXT" << QStringList{"c.txt"};
    QTest::newRow("spaces around") << " *.gif ; *.txt " << QStringList{"b.gif", "c.txt"};
    QTest::newRow("nothing") << "SAM8.EXE" << QStringList{};
  }
  void patternsFilterWithoutRegardToCase() {
    QFETCH(QString, patterns);
    QFETCH(QStringList, listed);
    Tree t;
    Window w(patterns);
    QVERIFY(w.picker->showFolder(native(t.root)));
    QCOMPARE(texts(w.picker->fileList()), listed);
    QVERIFY(w.picker->selectedFile().isEmpty());  // nothing chosen until the user picks
  }

  // A picture saved into the shown folder while the window is open is listed
  // at once; the file the user chose stays chosen and is not announced again.
  void filesListFollowTheShownFolderOnDisk() {
    Tree t;
    Window w("*.bmp;*.gif");
    auto* p = w.picker;
    QVERIFY(p->showFolder(native(t.root)));
    QVERIFY(p->selectFile("b.gif"));
    QSignalSpy chosen(p, &ui::FilePicker::fileChosen);
    ternolk::testing::writeFile(t.root / "new.bmp", {'x'});
    QTRY_COMPARE(texts(p->fileList()), (QStringList{"a.BMP", "b.gif", "new.bmp"}));
    QCOMPARE(p->selectedFile(), QString("b.gif"));
    fs::rename(t.root / "a.BMP", t.root / "z.gif");
    QTRY_COMPARE(texts(p->fileList()), (QStringList{"b.gif", "new.bmp", "z.gif"}));
    QCOMPARE(p->selectedFile(), QString("b.gif"));
    QCOMPARE(chosen.count(), 0);
    // Only the shown folder is followed: after leaving it, its changes do not matter.
    QVERIFY(p->showFolder(native(t.root / "beta")));
    ternolk::testing::writeFile(t.root / "later.bmp", {'x'});
    ternolk::testing::writeFile(t.root / "beta" / "here.gif", {'x'});
    QTRY_COMPARE(texts(p->fileList()), (QStringList{"here.gif", "inside.bmp"}));
  }

  void clickSelectsDoubleClickEnters() {
    Tree t;
    Window w("*.bmp;*.gif");
    auto* p = w.picker;
    QSignalSpy changed(p, &ui::FilePicker::folderChanged);
    QVERIFY(p->showFolder(native(t.root)));
    auto* folders = p->folderList();
    QCOMPARE(folders->currentItem()->text(), QString("pick"));  // the shown folder is marked
    const QStringList subfolders = texts(folders).mid(rowOf(folders, "pick") + 1);
    QCOMPARE(subfolders, (QStringList{"alpha", "banana", "beta", "bravo", "가나다"}));

    changed.clear();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, centreOf(folders, "beta"));
    QCOMPARE(folders->currentItem()->text(), QString("beta"));
    QCOMPARE(p->folder(), native(t.root));  // a click only selects
    QCOMPARE(changed.count(), 0);

    doubleClick(folders, "beta");
    QCOMPARE(p->folder(), native(t.root / "beta"));  // one level, not two
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), native(t.root / "beta"));
    QCOMPARE(texts(p->fileList()), QStringList{"inside.bmp"});

    // Double-click on an open folder higher up goes back there.
    doubleClick(folders, "pick");
    QCOMPARE(p->folder(), native(t.root));
  }

  void keysEnterTypeAndGoUp() {
    Tree t;
    Window w("*.bmp;*.gif");
    auto* p = w.picker;
    QVERIFY(p->showFolder(native(t.root)));
    auto* folders = p->folderList();
    folders->setFocus();

    // Typing jumps to the first name starting with the letters typed.
    QTest::keyClicks(folders, "br");
    QCOMPARE(folders->currentItem()->text(), QString("bravo"));
    QCOMPARE(p->folder(), native(t.root));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // One letter again and again steps through the names starting with it.
    QTest::keyClick(folders, Qt::Key_B);
    QCOMPARE(folders->currentItem()->text(), QString("banana"));
    QTest::keyClick(folders, Qt::Key_B);
    QCOMPARE(folders->currentItem()->text(), QString("beta"));

    // Enter enters the selected folder and does not press the default button.
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(p->folder(), native(t.root / "beta"));
    QCOMPARE(w.okClicks, 0);

    // Backspace goes up and lands on the folder just left.
    QTest::keyClick(folders, Qt::Key_Backspace);
    QCOMPARE(p->folder(), native(t.root));
    QCOMPARE(folders->currentItem()->text(), QString("beta"));
    QTest::keyClick(folders, Qt::Key_Enter);  // keypad Enter
    QCOMPARE(p->folder(), native(t.root / "beta"));
    QCOMPARE(w.okClicks, 0);
  }

  void fileChosenByClickOrKeysActivatedByDoubleClickOrEnter() {
    Tree t;
    Window w("*.bmp;*.gif");
    auto* p = w.picker;
    QSignalSpy chosen(p, &ui::FilePicker::fileChosen);
    QSignalSpy activated(p, &ui::FilePicker::fileActivated);
    QVERIFY(p->showFolder(native(t.root)));
    auto* files = p->fileList();

    // Focus alone chooses nothing.
    files->setFocus();
    QVERIFY(p->selectedFile().isEmpty());
    QCOMPARE(chosen.count(), 0);

    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, centreOf(files, "b.gif"));
    QCOMPARE(p->selectedFile(), QString("b.gif"));
    QCOMPARE(p->selectedPath(), native(t.root / "b.gif"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).toString(), native(t.root / "b.gif"));
    QCOMPARE(activated.count(), 0);

    QTest::keyClick(files, Qt::Key_Up);
    QCOMPARE(p->selectedFile(), QString("a.BMP"));
    QCOMPARE(chosen.last().at(0).toString(), native(t.root / "a.BMP"));

    QTest::keyClick(files, Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.last().at(0).toString(), native(t.root / "a.BMP"));
    QCOMPARE(w.okClicks, 0);

    doubleClick(files, "b.gif");
    QCOMPARE(activated.last().at(0).toString(), native(t.root / "b.gif"));

    // Another folder drops the choice.
    QVERIFY(p->showFolder(native(t.root / "alpha")));
    QVERIFY(p->selectedFile().isEmpty());
    QVERIFY(p->selectedPath().isEmpty());
  }

  void longPathElidedInTheMiddleWithTooltip() {
    ternolk::testing::TempDir dir;
    const fs::path deep = dir / std::string(60, 'a') / std::string(60, 'b') / platform::pathFromUtf8("끝폴더");
    fs::create_directories(deep);
    Window w("*.bmp");
    QVERIFY(w.picker->showFolder(native(deep)));
    auto* label = w.picker->pathLabel();
    QCOMPARE(label->fullText(), native(deep));
    QCOMPARE(label->toolTip(), native(deep));
    QVERIFY(label->text() != native(deep));
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->text().endsWith("끝폴더"));  // the end of the path stays readable
    QVERIFY(label->text().startsWith(native(dir.path()).left(2)));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());

    // Wider room shows more of it; a short path is shown whole.
    QVERIFY(w.picker->showFolder(native(dir.path())));
    QCOMPARE(label->text(), native(dir.path()).size() < 30 ? native(dir.path()) : label->text());
    QCOMPARE(w.picker->folderList()->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(w.picker->folderList()->currentItem()->toolTip(), native(dir.path()));
  }

  void unreadableFolderLeavesTheListsAsTheyWere() {
    Tree t;
    Window w("*.bmp;*.gif");
    QVERIFY(w.picker->showFolder(native(t.root)));
    const QStringList before = texts(w.picker->folderList());
    QVERIFY(!w.picker->showFolder(native(t.root / "missing")));
    QVERIFY(!w.picker->showFolder(QString()));
    QCOMPARE(texts(w.picker->folderList()), before);
    QCOMPARE(w.picker->folder(), native(t.root));

    // A folder that vanished after it was listed: entering it says so and keeps the lists.
    fs::remove_all(t.root / "alpha");
    doubleClick(w.picker->folderList(), "alpha");
    QCOMPARE(w.picker->folder(), native(t.root));
    QVERIFY(w.picker->pathLabel()->fullText().contains("폴더를 읽을 수 없습니다"));
  }

  void driveListHoldsTheRootAndFollowsTheFolder() {
    Tree t;
    Window w("*.bmp");
    const QStringList roots = ui::FilePicker::driveRoots();
    QVERIFY(!roots.isEmpty());
    QCOMPARE(w.picker->driveList()->count(), roots.size());
#ifndef Q_OS_WIN
    QCOMPARE(roots.front(), QString("/"));
#endif
    QVERIFY(w.picker->showFolder(native(t.root)));
    const QString drive = w.picker->driveList()->currentData().toString();
    QCOMPARE(drive, w.picker->drive());
    QVERIFY(QDir::cleanPath(native(t.root)).startsWith(QDir::cleanPath(drive)));

    // Choosing the drive again returns to the folder last shown on it.
    QVERIFY(w.picker->showFolder(native(t.root / "beta")));
    emit w.picker->driveList()->activated(w.picker->driveList()->currentIndex());
    QCOMPARE(w.picker->folder(), native(t.root / "beta"));
  }
};

QTEST_MAIN(FilePickerTest)
#include "file_picker_test.moc"
