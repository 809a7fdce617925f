/*
 * A Qt Test case with one empty slot, run by QUILLMERE_TEST_MAIN.
 */
#include "tests/support/test_support.h"

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
