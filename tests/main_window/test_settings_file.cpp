/*
 * A Qt Test case with one empty slot, run by QUILLMERE_TEST_MAIN.
 */
#include "tests/support/test_support.h"

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};

QUILLMERE_TEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
