/*
 * Builds a Qt test executable whose single slot, placeholder, makes no checks.
 */
#include "tests/support/test_support.h"

class TestUpdater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestUpdater)
#include "test_updater.moc"
