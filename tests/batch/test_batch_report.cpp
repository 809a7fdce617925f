// The wording of the closing report: what became of each PDF, in the converter's and the
// system's own words.
#include "batch/batch_report.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <csignal>

using batch::EntryResult;
using Ending = process::RunOutcome::Ending;
using State = EntryResult::State;

// Registers EntryResult with Qt's meta-type system so that test data rows can carry entry results.
Q_DECLARE_METATYPE(EntryResult)

namespace {

// A result that is marked Converted, with every other field left at its default.
EntryResult Converted() {
    EntryResult result;
    result.state = State::Converted;
    return result;
}

// A converter failure. The report words it by how the run ended: an exit with a last line shows
// only that line; an exit without one shows the exit status; a signal shows the signal number and
// its description and ignores any last line; a run that could not start shows the system message.
EntryResult Failed(Ending ending, int code, const std::string& lastLine = {},
                   const std::string& message = {}) {
    EntryResult result;
    result.state = State::ConverterFailed;
    result.run.ending = ending;
    result.run.code = code;
    result.run.lastLine = lastLine;
    result.run.message = message;
    return result;
}

// A conversion whose DjVu file could not be placed beside the PDF. placeError is the errno of that
// placing. keptAt is where the file was kept instead. A nonzero keepError means keeping it
// elsewhere failed too.
EntryResult NotPlaced(int placeError, const std::string& keptAt, int keepError = 0) {
    EntryResult result;
    result.state = State::PlaceFailed;
    result.placeError = placeError;
    result.keptAt = keptAt;
    result.keepError = keepError;
    return result;
}

} // namespace

class TestBatchReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wording_data() {
        QTest::addColumn<std::vector<EntryResult>>("results"); // for /in/1.pdf, /in/2.pdf, ...
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("allConverted");

        // With every entry converted, the whole report is the fixed all-converted message and
        // nothing else.
        QTest::newRow("all converted")
            << std::vector{Converted(), Converted()} << batch::kAllConvertedMessage << true;
        QTest::newRow("the converter's last words")
            << std::vector{Converted(), Failed(Ending::Exited, 1, "No pages selected")}
            << "Converted 1 of 2 PDF files. Not converted:\n/in/2.pdf: No pages selected" << false;
        // The first entry's last line "page 1 done" is left out of its line, because a signal
        // outranks whatever the converter printed before it.
        QTest::newRow("stopped by a signal, whatever it said before")
            << std::vector{Failed(Ending::Signalled, SIGSEGV, "page 1 done"),
                           Failed(Ending::Signalled, SIGKILL)}
            << "Converted 0 of 2 PDF files. Not converted:\n"
               "/in/1.pdf: the converter was stopped by signal 11, Segmentation fault\n"
               "/in/2.pdf: the converter was stopped by signal 9, Killed"
            << false;
        // With no last line to quote, the exit status itself becomes the reason.
        QTest::newRow("silent failure") << std::vector{Failed(Ending::Exited, 3)}
                                        << "Converted 0 of 1 PDF files. Not converted:\n"
                                           "/in/1.pdf: the converter failed with exit status 3"
                                        << false;
        QTest::newRow("not started")
            << std::vector{Failed(Ending::NotStarted, ENOENT, {}, "No such file or directory")}
            << "Converted 0 of 1 PDF files. Not converted:\n"
               "/in/1.pdf: the converter could not be started: No such file or directory"
            << false;
        // A file kept elsewhere still counts as converted, so this reads 3 of 3. It has no "Not
        // converted" section, yet AllConverted is false because two files did not land beside
        // their PDFs.
        QTest::newRow("converted, but kept elsewhere")
            << std::vector{Converted(), NotPlaced(EROFS, "/tmp/2-a1B2c3.djvu"),
                           NotPlaced(ENOSPC, "/tmp/3-d4E5f6.djvu")}
            << "Converted 3 of 3 PDF files.\n"
               "Converted, but not placed beside the PDF:\n"
               "/in/2.pdf: Read-only file system; the DjVu file was kept at /tmp/2-a1B2c3.djvu\n"
               "/in/3.pdf: No space left on device; the DjVu file was kept at /tmp/3-d4E5f6.djvu"
            << false;
        // When both sections appear, "Not converted" comes before "Converted, but not placed". The
        // placed-elsewhere entry still counts toward the 1 of 2.
        QTest::newRow("not converted, and kept elsewhere")
            << std::vector{Failed(Ending::Exited, 1, "No pages selected"),
                           NotPlaced(EACCES, "/tmp/2-a1B2c3.djvu")}
            << "Converted 1 of 2 PDF files. Not converted:\n"
               "/in/1.pdf: No pages selected\n"
               "Converted, but not placed beside the PDF:\n"
               "/in/2.pdf: Permission denied; the DjVu file was kept at /tmp/2-a1B2c3.djvu"
            << false;
        // An empty keptAt with a nonzero keepError means the DjVu file exists nowhere. The entry
        // then drops out of the converted count (0 of 1) and is listed under "Not converted",
        // naming both errors.
        QTest::newRow("placed nowhere")
            << std::vector{NotPlaced(ENOSPC, {}, ENOSPC)}
            << "Converted 0 of 1 PDF files. Not converted:\n"
               "/in/1.pdf: the DjVu file could not be placed beside the PDF (No space left on "
               "device), nor kept elsewhere (No space left on device)"
            << false;
    }

    void wording() {
        QFETCH(std::vector<EntryResult>, results);
        QFETCH(QString, expected);
        QFETCH(bool, allConverted);
        batch::BatchReport report;
        // Names are numbered from 1, so the entry at index 0 is reported as /in/1.pdf, matching
        // the expected texts.
        for (std::size_t i = 0; i < results.size(); ++i)
            report.Add("/in/" + std::to_string(i + 1) + ".pdf", results[i]);
        QCOMPARE(QString::fromStdString(report.Text()), expected);
        QCOMPARE(report.AllConverted(), allConverted);
    }
};

QUILLMERE_TEST_MAIN(TestBatchReport)
#include "test_batch_report.moc"
