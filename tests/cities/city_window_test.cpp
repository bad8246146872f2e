#include <QtTest>
class CityWindowTest : public QObject { Q_OBJECT };
QTEST_MAIN(CityWindowTest)
#include "city_window_test.moc"
