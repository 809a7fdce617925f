#include "tests/support/test_support.h"

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
