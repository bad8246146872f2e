// Layouts that hold: every number box shows its largest value whole; the
// folder window's selected folder keeps its icon in sight; a header sorted
// ascending shows the arrow pointing up.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "app/folder_window.h"
#include "cities/city_record.h"
#include "cities/city_window.h"
#include "demo/demo_game.h"
#include "generals/general_window.h"
#include "newgenerals/newgeneral_window.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "ui/app_context.h"
#include "ui/theme.h"

using namespace ternolk;
using ternolk::testing::control;

namespace {

// Whether the whole text stands in the box at once: the cursor's place at
// its end and at its start lie as far apart as the text is wide (a text
// wider than the box scrolls between the two).
// A box that corrects a value above its limit measures the limit.
bool showsWhole(QLineEdit* box, const QString& typed) {
  box->setText(typed);
  const QString text = box->text();
  box->setCursorPosition(0);
  const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  box->setCursorPosition(static_cast<int>(text.size()));
  const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  const int wide = box->fontMetrics().horizontalAdvance(text);
  return end - start >= wide - 1 && box->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() < box->width();
}

// Rows of ink in an arrow picture: the widths of its first and last rows.
std::pair<int, int> arrowEnds(const QImage& img) {
  std::vector<int> widths;
  for (int y = 0; y < img.height(); ++y) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 100 ? 1 : 0;
    if (n) widths.push_back(n);
  }
  if (widths.empty()) return {0, 0};
  return {widths.front(), widths.back()};
}

QImage drawnArrow(QStyle* style, QStyleOptionHeader::SortIndicator indicator,
                  QStyle::PrimitiveElement element = QStyle::PE_IndicatorHeaderArrow) {
  QImage img(24, 24, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  QStyleOptionHeader opt;
  opt.rect = img.rect();
  opt.sortIndicator = indicator;
  opt.palette.setColor(QPalette::ButtonText, Qt::black);
  opt.palette.setColor(QPalette::Text, Qt::black);
  opt.palette.setColor(QPalette::WindowText, Qt::black);
  style->drawPrimitive(element, &opt, &p, nullptr);
  return img;
}

}  // namespace

class LayoutsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir;
  std::unique_ptr<ui::AppContext> ctx;

private slots:
  void initTestCase() { ui::theme::applyApplicationStyle(); }
  void init() {
    dir = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = dir->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->openSlotFile(0, 222, 185);
  }
  void cleanup() {
    ctx.reset();
    dir.reset();
  }

  // The largest value each box takes, typed whole into it, stands whole.
  void numberBoxesShowTheirLargestValueWhole() {
    {
      cities::CityWindow w(*ctx);
      w.show();
      const struct {
        const char* name;
        int index;
        cities::CityRow field;
      } boxes[] = {{"도시인구", -1, cities::cityRow("population")},
                   {"내정", 1, cities::cityRow("development")},
                   {"금", -1, cities::cityRow("gold")},
                   {"군량", -1, cities::cityRow("food")},
                   {"병사", -1, cities::cityRow("soldiers")}};
      for (const auto& b : boxes) {
        const QString widest = QString::number(cities::fieldSpec(b.field).max);
        QVERIFY2(showsWhole(control<QLineEdit>(&w, b.name, b.index), widest), b.name);
      }
    }
    {
      generals::GeneralWindow w(*ctx);
      w.show();
      for (const auto& [name, widest] : {std::pair{"공적_값", "65535"},
                                         {"명성_값", "65535"},
                                         {"소지금_값", "-32768"},
                                         {"봉록_값", "255"},
                                         {"행동력_값", "200"},
                                         {"임관_값", "255"}})
        QVERIFY2(showsWhole(control<QLineEdit>(&w, name), QString::fromUtf8(widest)), name);
      for (int i = 1; i <= 4; ++i) {
        QVERIFY(showsWhole(control<QLineEdit>(&w, "능력치", i), QStringLiteral("100")));
        QVERIFY(showsWhole(control<QLineEdit>(&w, "경험치", i), QStringLiteral("100")));
      }
      QVERIFY(showsWhole(control<QLineEdit>(&w, "출생"), QStringLiteral("255")));
    }
    {
      newgenerals::NewGeneralWindow w(*ctx);
      w.show();
      QVERIFY(showsWhole(control<QLineEdit>(&w, "출생"), QStringLiteral("-32768")));
      for (int i = 1; i <= 4; ++i) QVERIFY(showsWhole(control<QLineEdit>(&w, "능력치", i), QStringLiteral("100")));
    }
  }

  // The selected folder (the open one, drawn on lacquer) keeps an icon
  // that stands off the selection.
  void theSelectedFolderKeepsItsIcon() {
    app::FolderWindow w(*ctx);
    w.show();
    auto* folders = w.findChild<QListWidget*>();
    QVERIFY(folders);
    QListWidget* list = nullptr;
    for (auto* l : w.findChildren<QListWidget*>())
      if (l->currentItem() && l->currentItem()->isSelected()) list = l;
    QVERIFY(list);
    const QIcon icon = list->currentItem()->icon();
    const QImage selected = icon.pixmap(QSize(16, 16), QIcon::Selected).toImage();
    const QColor lacquer(0x6e, 0x24, 0x16);  // the selection's colour
    int standing = 0, ink = 0;
    for (int x = 0; x < selected.width(); ++x)
      for (int y = 0; y < selected.height(); ++y) {
        const QColor c = selected.pixelColor(x, y);
        if (c.alpha() < 200) continue;
        ++ink;
        if (std::abs(c.red() - lacquer.red()) + std::abs(c.green() - lacquer.green()) +
                std::abs(c.blue() - lacquer.blue()) >
            200)
          ++standing;
      }
    QVERIFY(ink > 10);
    QCOMPARE(standing, ink);
  }

  // Ascending (which Qt hands the style as SortDown) points up, as the base
  // style draws "up"; descending points down.
  void anAscendingHeaderPointsUp() {
    // The measure itself: an arrow that points up is narrow at the top.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto up = arrowEnds(drawnArrow(fusion.get(), QStyleOptionHeader::None, QStyle::PE_IndicatorArrowUp));
    QVERIFY2(up.first < up.second, "an up arrow is narrow at the top");
    QTableView view;
    view.setSortingEnabled(true);
    const auto ascending = arrowEnds(drawnArrow(view.style(), QStyleOptionHeader::SortDown));
    QVERIFY2(ascending.first < ascending.second,
             qPrintable(QStringLiteral("%1 %2").arg(ascending.first).arg(ascending.second)));
    const auto descending = arrowEnds(drawnArrow(view.style(), QStyleOptionHeader::SortUp));
    QVERIFY(descending.first > descending.second);
  }
};

QTEST_MAIN(LayoutsTest)
#include "layouts_test.moc"
