#include "tests/support/test_support.h"

class TestAboutWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
