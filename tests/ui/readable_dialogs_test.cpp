// Text in the plain dialogs reads on its ground: the application's palette
// gives any dialog without a painted background (a preview, a menu) ink on
// parchment, and the CSV file dialogs show their labels the same way and
// their dates in Korean. Checked on the drawn pixels, as a reader sees them.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtMath>
#include <QtTest>
#include <filesystem>

#include "support/test_support.h"
#include "ui/file_dialogs.h"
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

}  // namespace

class ReadableDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { ui::theme::applyApplicationStyle(); }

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

  void fileDialogLabelsReadAndDatesAreKorean_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("export") << true;
    QTest::newRow("import") << false;
  }
  void fileDialogLabelsReadAndDatesAreKorean() {
    QFETCH(bool, save);
    testing::TempDir dir;
    testing::writeFile(dir.path() / "장수.csv", {'a'});
    QWidget owner;  // the roster window's style sheet reaches its dialogs
    ui::theme::applyStyle(&owner);
    std::unique_ptr<QFileDialog> dialog(
        ui::makeFileDialog(&owner, QStringLiteral("CSV 내보내기"), QStringLiteral("CSV (*.csv)"), save));
    dialog->setDirectory(QString::fromStdString(dir.path().string()));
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
};

QTEST_MAIN(ReadableDialogsTest)
#include "readable_dialogs_test.moc"
