#include "app/error_box.h"
#include "app/path_parts.h"
#include "tests/support/test_support.h"

class TestPlatformLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathParts_data();
    void pathParts();
};

void TestPlatformLayer::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::newRow("full") << "/home/a/report.pdf"
                          << "/home/a/"
                          << "report.pdf";
    QTest::newRow("bare") << "report.pdf"
                          << ""
                          << "report.pdf";
    QTest::newRow("trailing separator") << "/home/a/"
                                        << "/home/a/"
                                        << "";
    QTest::newRow("backslash and colon are name characters") << "/in/a\\b:c.pdf"
                                                             << "/in/"
                                                             << "a\\b:c.pdf";
}

void TestPlatformLayer::pathParts() {
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(app::ExtractFilePath(path.toStdString())), directory);
    QCOMPARE(QString::fromStdString(app::ExtractFileName(path.toStdString())), name);
}

QUILLMERE_TEST_MAIN(TestPlatformLayer)
#include "test_platform_layer.moc"
