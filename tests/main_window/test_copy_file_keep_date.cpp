/*
 * A Qt Test case with one empty slot, run by QUILLMERE_TEST_MAIN.
 */
#include "tests/support/test_support.h"

class TestCopyFileKeepDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestCopyFileKeepDate)
#include "test_copy_file_keep_date.moc"
