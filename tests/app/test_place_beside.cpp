// Where a new window goes beside one that must stay in sight: never over it, always inside the
// screen, whole where there is room and smaller where there is not.
#include "app/place_beside.h"
#include "tests/support/test_support.h"

namespace {
const QSize kWanted(720, 420);
const QSize kMinimum(320, 160);
const QMargins kDecoration(4, 24, 4, 4); // what a window manager's frame adds
} // namespace

class TestPlaceBeside : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leavesTheOtherWindowInSight_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("avoided"); // the other window's frame
        QTest::addColumn<bool>("whole");
        const QSize main(756, 292); // the main window with its frame
        const auto centred = [&](const QRect& screen) {
            return QRect(QPoint(), main)
                .translated(screen.center() - QRect(QPoint(), main).center());
        };
        const QRect small(0, 0, 1280, 1024);
        const QRect full(0, 0, 1920, 1080);
        const QRect large(0, 0, 2560, 1440);
        QTest::newRow("1280x1024, centred") << small << centred(small) << false;
        QTest::newRow("1920x1080, centred") << full << centred(full) << false;
        QTest::newRow("2560x1440, centred") << large << centred(large) << true;
        QTest::newRow("top left corner") << small << QRect(QPoint(0, 0), main) << true;
        QTest::newRow("bottom left corner") << full << QRect(QPoint(0, 1080 - 292), main) << true;
        QTest::newRow("bottom right corner")
            << full << QRect(QPoint(1920 - 756, 1080 - 292), main) << true;
        QTest::newRow("panel at the top, second screen")
            << QRect(1920, 32, 1280, 992) << QRect(QPoint(2180, 400), main) << false;
    }
    void leavesTheOtherWindowInSight() {
        QFETCH(QRect, screen);
        QFETCH(QRect, avoided);
        QFETCH(bool, whole);
        const QRect contents = app::PlaceBeside(kWanted, kMinimum, {avoided, kDecoration}, screen);
        const QRect frame = contents.marginsAdded(kDecoration);
        QVERIFY2(screen.contains(frame), qPrintable(QDebug::toString(frame)));
        QVERIFY2(!frame.intersects(avoided), qPrintable(QDebug::toString(frame)));
        QCOMPARE(contents.size() == kWanted, whole);
        QVERIFY(contents.width() >= kMinimum.width() && contents.height() >= kMinimum.height());
        QVERIFY(contents.width() <= kWanted.width() && contents.height() <= kWanted.height());
    }
};

QUILLMERE_TEST_MAIN(TestPlaceBeside)
#include "test_place_beside.moc"
