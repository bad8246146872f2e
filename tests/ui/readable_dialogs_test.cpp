// Text in the plain dialogs reads on its ground: the application's palette
// gives any dialog without a painted background (a preview, a menu) ink on
// parchment, and the CSV file dialogs show their labels the same way and
// their dates in Korean. Checked on the drawn pixels, as a reader sees them.
#include <QAbstractButton>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>
#include <QtTest>
#include <filesystem>

#include "platform/text_path.h"
#include "support/test_support.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/theme.h"

using namespace ternolk;

namespace {

double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : qPow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast between the lightest and the darkest pixel of a label as drawn
// in its window: its text against its ground (WCAG asks 4.5 for body text).
double drawnContrast(QWidget* window, QLabel* label) {
  const QImage shot = window->grab().toImage();
  const QRect r(label->mapTo(window, QPoint(0, 0)), label->size());
  double lo = 1, hi = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const double l = luminance(shot.pixel(QPoint(x, y) * shot.devicePixelRatio()));
      lo = qMin(lo, l);
      hi = qMax(hi, l);
    }
  return (hi + 0.05) / (lo + 0.05);
}

// Many desktops (the generic X11 one among them) ask for icons on dialog
// buttons; the offscreen platform does not. Tests stand on such a desktop.
class DesktopWithButtonIcons : public QProxyStyle {
public:
  DesktopWithButtonIcons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

struct Mark {
  int left = 0, right = 0;  // columns of the button
  double contrast = 0;      // of its body against the face
};

// The marks on a button as drawn in `shot` (its icon, its letters): runs of
// columns holding pixels that stand out from the face. Each run reads by its
// body against the face of its rows: the upper quartile of the contrasts of
// the pixels that stand out, so a stroke counts, not its antialiased edge.
QList<Mark> drawnMarks(const QImage& shot, const QRect& button) {
  const QRect inner = button.adjusted(4, 5, -4, -5);
  auto face = [&](int y) { return shot.pixel(button.left() + 2, y); };
  auto stands = [&](QRgb c, QRgb f) {
    return qAbs(qRed(c) - qRed(f)) + qAbs(qGreen(c) - qGreen(f)) + qAbs(qBlue(c) - qBlue(f)) > 60;
  };
  QList<Mark> marks;
  QList<double> run;
  int runLeft = -1;
  auto close = [&](int x) {
    if (runLeft < 0) return;
    std::sort(run.begin(), run.end());
    marks.append({runLeft - button.left(), x - 1 - button.left(), run[run.size() * 3 / 4]});
    run.clear();
    runLeft = -1;
  };
  for (int x = inner.left(); x <= inner.right(); ++x) {
    bool any = false;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
      const QRgb c = shot.pixel(x, y);
      const QRgb f = face(y);
      if (!stands(c, f)) continue;
      any = true;
      const double a = luminance(c), b = luminance(f);
      run.append((qMax(a, b) + 0.05) / (qMin(a, b) + 0.05));
    }
    if (any && runLeft < 0) runLeft = x;
    if (!any) close(x);
  }
  close(inner.right() + 1);
  return marks;
}

}  // namespace

class ReadableDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    QApplication::setStyle(new DesktopWithButtonIcons);
    ui::theme::applyApplicationStyle();
    ui::installKoreanTranslations();
  }

  // As the roster's import preview is made: a QDialog, a label, a list.
  void aPlainDialogsLabelReads() {
    QWidget owner;
    ui::theme::applyStyle(&owner);
    QDialog preview(&owner);
    auto* v = new QVBoxLayout(&preview);
    auto* header = new QLabel(QStringLiteral("바뀌는 칸 3개 (저장을 눌러야 파일에 씁니다)"), &preview);
    v->addWidget(header);
    preview.resize(420, 120);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const double contrast = drawnContrast(&preview, header);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
  }

  // Every push button of the plain dialogs is lacquer with gold letters; what
  // it carries (its words, an icon) must read on that face. Qt's stock icons
  // (a dark green arrow on 확인, a red cross on 취소) did not.
  void dialogButtonsReadOnTheirFace_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("message 확인") << 0;
    QTest::newRow("message 확인 취소") << 1;
    QTest::newRow("message 예 아니오") << 2;
    QTest::newRow("button box 확인 취소") << 3;
    QTest::newRow("file dialog 저장 취소") << 4;
    QTest::newRow("file dialog 열기 취소") << 5;
  }
  void dialogButtonsReadOnTheirFace() {
    QFETCH(int, kind);
    if (testing::runsUnderWine())
      QSKIP(
          "under wine the upright strokes of small letters come out at half strength (wine's own font "
          "rasteriser), so the contrast measured here is wine's; the style drawn is the one measured on Linux.");
    QWidget owner;  // a themed window's style sheet reaches its dialogs
    ui::theme::applyStyle(&owner);
    std::unique_ptr<QDialog> dialog;
    if (kind <= 2) {
      const QMessageBox::StandardButtons buttons[] = {QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
                                                      QMessageBox::Yes | QMessageBox::No};
      dialog = std::make_unique<ui::MessageBox>(QMessageBox::Information, QStringLiteral("알림"),
                                                QStringLiteral("저장했습니다."), buttons[kind], &owner);
    } else if (kind == 3) {  // as the roster's chooser and import preview are made
      dialog = std::make_unique<QDialog>(&owner);
      auto* v = new QVBoxLayout(dialog.get());
      v->addWidget(new QLabel(QStringLiteral("세력"), dialog.get()));
      auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
      box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
      v->addWidget(box);
    } else {
      dialog.reset(ui::makeFileDialog(&owner, QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"), kind == 4));
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage shot = dialog->grab().toImage();
    int seen = 0;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
      // A disabled button (열기 before a file is named) is grey on purpose.
      if (!b->isVisible() || !b->isEnabled() || b->text().isEmpty()) continue;
      ++seen;
      const QRect r(b->mapTo(dialog.get(), QPoint(0, 0)), b->size());
      const QList<Mark> marks = drawnMarks(shot, r);
      QVERIFY2(!marks.isEmpty(), qPrintable(b->text()));
      for (const Mark& m : marks)
        QVERIFY2(m.contrast >= 4.5, qPrintable(QStringLiteral("%1, columns %2-%3: %4")
                                                   .arg(b->text())
                                                   .arg(m.left)
                                                   .arg(m.right)
                                                   .arg(m.contrast, 0, 'f', 2)));
    }
    QVERIFY(seen >= 1);
  }

  void fileDialogLabelsReadAndDatesAreKorean_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("export") << true;
    QTest::newRow("import") << false;
  }
  void fileDialogLabelsReadAndDatesAreKorean() {
    QFETCH(bool, save);
    testing::TempDir dir;
    testing::writeFile(dir.path() / platform::pathFromUtf8("장수.csv"), {'a'});
    QWidget owner;  // the roster window's style sheet reaches its dialogs
    ui::theme::applyStyle(&owner);
    std::unique_ptr<QFileDialog> dialog(
        ui::makeFileDialog(&owner, QStringLiteral("CSV 내보내기"), QStringLiteral("CSV (*.csv)"), save));
    dialog->setDirectory(QString::fromStdString(platform::utf8Path(dir.path())));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
      auto* label = dialog->findChild<QLabel*>(QString::fromUtf8(name));
      QVERIFY2(label && label->isVisible() && !label->text().isEmpty(), name);
      const double contrast = drawnContrast(dialog.get(), label);
      QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(contrast)));
    }
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(files);
    QAbstractItemModel* model = files->model();
    QTRY_COMPARE(model->rowCount(files->rootIndex()), 1);
    const QModelIndex date = model->index(0, 3, files->rootIndex());
    const QString shown = date.data().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(shown).hasMatch(),
             qPrintable(shown));
    // Shown whole, not cut.
    QVERIFY(files->columnWidth(3) >= files->fontMetrics().horizontalAdvance(shown) + 8);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("수정한 날짜"));
  }

  // Every column of the file list speaks Korean: Qt's own type column said
  // "Folder" and "csv File", its sizes "1 bytes". Latin letters are allowed
  // only for a file's own extension and the size units.
  void everyColumnOfTheFileListIsKorean() {
    testing::TempDir dir;
    testing::writeFile(dir.path() / platform::pathFromUtf8("장수.csv"), {'a'});
    testing::writeFile(dir.path() / platform::pathFromUtf8("도시.csv"), Bytes(5000, 'b'));
    testing::writeFile(dir.path() / platform::pathFromUtf8("메모"), {'c'});
    std::filesystem::create_directory(dir.path() / platform::pathFromUtf8("내보낸 파일"));
    std::unique_ptr<QFileDialog> dialog(
        ui::makeFileDialog(nullptr, QStringLiteral("CSV 가져오기"), QStringLiteral("모든 파일 (*)"), false));
    dialog->setDirectory(QString::fromStdString(platform::utf8Path(dir.path())));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(files);
    QAbstractItemModel* model = files->model();
    QTRY_COMPARE(model->rowCount(files->rootIndex()), 4);
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 4; ++row) {
      const QString name = model->index(row, 0, files->rootIndex()).data().toString();
      for (int column = 1; column < model->columnCount(files->rootIndex()); ++column) {
        if (files->isColumnHidden(column)) continue;
        const QString shown = model->index(row, column, files->rootIndex()).data().toString();
        rows[name] << shown;
        QString rest = shown;
        rest.remove(QFileInfo(name).suffix().toUpper()).remove(QRegularExpression(QStringLiteral("\\b[KMGT]B\\b")));
        QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(QStringLiteral("%1: %2").arg(name, shown)));
      }
      const QString header = model->headerData(row, Qt::Horizontal).toString();
      QVERIFY2(!header.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(header));
    }
    QCOMPARE(rows[QStringLiteral("장수.csv")].mid(0, 2),
             (QStringList{QStringLiteral("1바이트"), QStringLiteral("CSV 파일")}));
    QCOMPARE(rows[QStringLiteral("도시.csv")].first(), QStringLiteral("4.9 KB"));
    QCOMPARE(rows[QStringLiteral("메모")].at(1), QStringLiteral("파일"));
    QCOMPARE(rows[QStringLiteral("내보낸 파일")].mid(0, 2), (QStringList{QString(), QStringLiteral("폴더")}));
  }

  // The dialogs open where the user last took or put a CSV file, the first
  // time (and when that folder is gone) in the home folder: never in the
  // working folder, which may be the game's own.
  void fileDialogsOpenWhereTheLastCsvWas() {
    testing::TempDir home, game, exported, settings;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldSettings = qgetenv("TERNOLK_SETTINGS");
    const QString oldWorking = QDir::currentPath();
    testing::setEnv("HOME", home.path());
    testing::setEnv("TERNOLK_SETTINGS", settings.path() / "_Sam_.tmx");
    QDir::setCurrent(QString::fromStdString(platform::utf8Path(game.path())));
    auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      qputenv("TERNOLK_SETTINGS", oldSettings);
      QDir::setCurrent(oldWorking);
    });
    auto opensIn = [](bool save) {
      std::unique_ptr<QFileDialog> dialog(ui::makeFileDialog(nullptr, "CSV", "CSV (*.csv)", save));
      return QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
    };
    auto canonical = [](const std::filesystem::path& p) {
      return QFileInfo(QString::fromStdString(platform::utf8Path(p))).canonicalFilePath();
    };
#ifdef _WIN32
    // Windows' home folder is the user's profile, which no variable moves.
    const QString homeFolder = QFileInfo(QDir::homePath()).canonicalFilePath();
#else
    const QString homeFolder = canonical(home.path());
#endif
    QVERIFY(homeFolder != canonical(game.path()));
    QCOMPARE(opensIn(true), homeFolder);
    QCOMPARE(opensIn(false), homeFolder);

    // The user puts an export elsewhere; both dialogs then open there.
    const QString target = QDir::fromNativeSeparators(
        QString::fromStdString(platform::utf8Path(exported.path() / platform::pathFromUtf8("장수.csv"))));
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->selectFile(target);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(ui::chooseFileToSave(nullptr, "CSV 내보내기", "CSV (*.csv)"), target);
    QCOMPARE(opensIn(true), canonical(exported.path()));
    QCOMPARE(opensIn(false), canonical(exported.path()));

    // 취소 changes nothing.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    QCOMPARE(ui::chooseFileToOpen(nullptr, "CSV 가져오기", "CSV (*.csv)"), QString());
    QCOMPARE(opensIn(false), canonical(exported.path()));

    std::filesystem::remove_all(exported.path());
    QCOMPARE(opensIn(false), homeFolder);
  }
};

QTEST_MAIN(ReadableDialogsTest)
#include "readable_dialogs_test.moc"
