#include "tests/support/test_support.h"

class TestRunProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestRunProcess)
#include "test_run_process.moc"
