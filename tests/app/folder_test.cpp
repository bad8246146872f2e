#include <QTest>
class FolderTest : public QObject {
  Q_OBJECT
};
QTEST_MAIN(FolderTest)
#include "folder_test.moc"
