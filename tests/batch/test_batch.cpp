// The batch: command lines, output names, and converting real lists with a stand-in converter
// and with the real pdf2djvu.
#include "about/about_window.h"
#include "app/error_box.h"
#include "app/open_dialog.h"
#include "batch/batch_report.h"
#include "batch/command_line.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"
#include "tests/support/converter_gate.h"
#include "tests/support/minimal_pdf.h"
#include "tests/support/test_support.h"
#include "ui_main_window.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The program's windows, made for each test as the start-up makes them.
std::unique_ptr<startup::ProgramWindows> windows;
} // namespace

using test_support::EntriesOf;
using test_support::Exists;
using test_support::ReadFile;
using test_support::WriteFile;

namespace {

// The argument vectors that the stand-in converter recorded, one per run (no argument here is
// empty, so a doubled NUL ends a run).
std::vector<std::vector<std::string>> RecordedRuns(const std::string& record) {
    // Walks the record byte by byte: a NUL after an argument closes that argument, and a NUL
    // straight after another closes the run. For the bytes pdf2djvu\0--output\0a.djvu\0\0, the
    // first three NULs close three arguments and the fourth closes a run of three. Bytes after the
    // last doubled NUL are dropped, since only a closed run is pushed.
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> run;
    std::string argument;
    bool ended = false;
    for (char c : ReadFile(record)) {
        if (c != '\0') {
            argument += c;
            ended = false;
        } else if (ended) {
            runs.push_back(run);
            run.clear();
            ended = false;
        } else {
            run.push_back(argument);
            argument.clear();
            ended = true;
        }
    }
    return runs;
}

// getcwd fills the buffer and returns it, or returns null when the directory can't be had, for
// example for a path over 4096 bytes; the result is then empty. Tests take it before and after a
// batch to see that the process's working directory is left as it was.
std::string CurrentDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

} // namespace

// Each test gets its own executable directory holding the fake converter, plus its own input
// directory, TMPDIR and windows. init builds them and cleanup takes them down.
class TestBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyList();
    void convertsEachEntryBesideItsPdf();
    void progressBarFollowsTheEntries();
    void eachDjvuIsPlacedWhileTheNextConverterRuns();
    void failedRunNeverReplacesTheUsersDjvu_data();
    void failedRunNeverReplacesTheUsersDjvu();
    void filesInTheExecutablesDirectoryAreNotTouched();
    void pdfInTheExecutablesDirectoryGetsItsOutput();
    void unplacedDjvuIsKeptUnderANameOfItsOwn();
    void keptDjvuIsNamedByAWholePath();
    void missingConverterReportsEveryEntry();
    void hostileNamesReachTheConverterUnchanged_data();
    void hostileNamesReachTheConverterUnchanged();
    void sameNameInTwoDirectories();
    void listEmptiedWhileTheBatchRuns();
    void entryRemovedWhileTheBatchRunsPassesOverNoOther();
    void closingDuringTheBatchEndsTheProgramAfterIt();
    void closingAConvertersWindowStopsItAndTheBatchGoesOn();
    void handlersDuringARunLeaveTheBatchWhole_data();
    void handlersDuringARunLeaveTheBatchWhole();
    void realConverterEndToEnd();
    void realConverterStoppedLeavesNothingInTheTemporaryDirectory();
    void realConverterSaysWhyAPdfFailed_data();
    void realConverterSaysWhyAPdfFailed();
    void realConverterTakesNamesThatArentAsciiUnderTheCLocale_data();
    void realConverterTakesNamesThatArentAsciiUnderTheCLocale();

private:
    // The main window and its generated controls, both reached through the windows made in init,
    // so they are usable only between init and cleanup.
    MainWindow& Window() { return windows->Main(); }
    Ui::MainWindow& Controls() { return windows->Main().Controls(); }
    // AddFiles feeds paths to the Add PDF button through the dialog handler, MakePdf writes a
    // minimal PDF, and Generate clicks the button that starts the batch.
    void AddFiles(const std::vector<std::string>& files);
    std::string MakePdf(const std::string& directory, const std::string& name);
    void Generate() { Controls().generateButton->click(); }

    std::unique_ptr<test_support::TempExeDir> exeDir;
    std::unique_ptr<test_support::ScriptedBoxes> boxes;
    std::unique_ptr<QTemporaryDir> inputs;
    std::unique_ptr<QTemporaryDir> temporaryDir; // the system's, as the program sees it
    // TMPDIR as it was before the test, put back in cleanup.
    QByteArray oldTemporaryDir;
    // The input directory's path in its file-system encoding, with a trailing slash, so names can
    // be appended directly.
    std::string inputDir;
    // The file in which the fake converter records each run's arguments, read back by
    // RecordedRuns.
    std::string record;
};

void TestBatch::init() {
    exeDir = std::make_unique<test_support::TempExeDir>();
    // The fake converter is installed first, so every test starts with a converter that succeeds
    // unless its knobs say otherwise.
    exeDir->InstallFakeConverter();
    boxes = std::make_unique<test_support::ScriptedBoxes>();
    inputs = std::make_unique<QTemporaryDir>();
    inputDir = QFile::encodeName(inputs->path()).toStdString() + "/";
    record = exeDir->Dir() + "record.bin";
    temporaryDir = std::make_unique<QTemporaryDir>();
    oldTemporaryDir = qgetenv("TMPDIR");
    // The program's temporary files go to a directory owned by the test, which the tests list and
    // require to be empty.
    qputenv("TMPDIR", QFile::encodeName(temporaryDir->path()));
    // Knobs left over from an earlier test are cleared, and FAKE_RECORD is set after the clearing
    // so that it is in place whatever the clearing removes.
    test_support::ClearFakeConverterKnobs();
    qputenv("FAKE_RECORD", QByteArray::fromStdString(record));
    // The windows are made last, once the environment the converter will run in has been set.
    windows = std::make_unique<startup::ProgramWindows>();
    // Converters run hidden unless a test unchecks this box to get their output windows.
    Controls().hideOutputCheckBox->setChecked(true);
}

void TestBatch::cleanup() {
    // Taken down roughly in the reverse order of init: handler and windows first, then the knobs,
    // the scripted boxes and the executable directory.
    app::testing::SetFileDialogHandler(nullptr);
    windows.reset();
    test_support::ClearFakeConverterKnobs();
    boxes.reset();
    exeDir.reset();
    // TMPDIR is restored before the test's temporary directory is removed.
    qputenv("TMPDIR", oldTemporaryDir);
    temporaryDir.reset();
    // By bytes: QTemporaryDir can't remove names that are not valid UTF-8.
    std::error_code ignored;
    // The overload with an error code doesn't throw, so a failed removal is ignored.
    std::filesystem::remove_all(inputDir, ignored);
    inputs.reset();
}

void TestBatch::AddFiles(const std::vector<std::string>& files) {
    // The handler answers the open dialog with the given paths without showing it. It is removed
    // at once so that it answers no later dialog.
    app::testing::SetFileDialogHandler([files](const app::OpenDialog&) { return files; });
    Controls().addPdfButton->click();
    app::testing::SetFileDialogHandler(nullptr);
}

std::string TestBatch::MakePdf(const std::string& directory, const std::string& name) {
    ::mkdir(directory.c_str(), 0755);
    const std::string path = directory + name;
    WriteFile(path, test_support::MinimalPdf());
    return path;
}

// With no entries the batch shows one information box and starts nothing: no run is recorded, the
// bar keeps 0 of 100 and the button stays enabled.
void TestBatch::emptyList() {
    const std::string before = CurrentDirectory();
    Generate();
    QCOMPARE(boxes->Shown().size(), size_t(1));
    QCOMPARE(boxes->Shown()[0].text, std::string("Please load at least one pdf."));
    QCOMPARE(boxes->Shown()[0].icon, app::BoxIcon::Information);
    QVERIFY(Controls().generateButton->isEnabled());
    QCOMPARE(Controls().progressBar->value(), 0);
    QCOMPARE(Controls().progressBar->maximum(), 100);
    QCOMPARE(CurrentDirectory(), before);
    QVERIFY(!Exists(record));
}

void TestBatch::convertsEachEntryBesideItsPdf() {
    const std::string before = CurrentDirectory();
    const std::string directories = exeDir->Dir() + "directories.txt";
    // FAKE_CWD names a file to which the fake converter adds, one line per run, the directory it
    // ran in; the file is read back below.
    qputenv("FAKE_CWD", QByteArray::fromStdString(directories));
    const std::string a = MakePdf(inputDir, "a.pdf");
    const std::string b = MakePdf(inputDir + "sub/", "Report.PDF");
    // An older DjVu beside a.pdf must be replaced by the new output.
    WriteFile(inputDir + "a.djvu", "an older DjVu, replaced");
    Controls().noTextCheckBox->setChecked(true);
    Controls().resolutionSpinBox->setValue(450);
    AddFiles({a, b});
    Generate();

    QCOMPARE(ReadFile(inputDir + "a.djvu"), "FAKE-DJVU " + a + "\n");
    QCOMPARE(ReadFile(inputDir + "sub/Report.djvu"), "FAKE-DJVU " + b + "\n");
    QVERIFY(!Exists(exeDir->Dir() + "a.djvu"));
    QVERIFY(!Exists(exeDir->Dir() + "Report.djvu"));
    const auto runs = RecordedRuns(record);
    QCOMPARE(runs.size(), size_t(2));
    // The converter gets the output's bare name, the PDF's whole path and --verbose, then the
    // options from the controls: --no-text for the checked box and --dpi=450 for the resolution.
    QCOMPARE(runs[0], (std::vector<std::string>{"pdf2djvu", "--output", "a.djvu", a, "--verbose",
                                                "--no-text", "--dpi=450"}));
    // Report.PDF gives Report.djvu: the extension is replaced whatever its case, and the stem is
    // kept.
    QCOMPARE(runs[1][2], std::string("Report.djvu"));
    // The converter wrote in a directory of its own, gone with the batch; ours stayed as it was.
    const QStringList ran =
        QString::fromStdString(ReadFile(directories)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(ran.size(), 2);
    // Both runs share one working directory, under TMPDIR and named with the quillmere- prefix,
    // and TMPDIR is empty once the batch has ended.
    QCOMPARE(ran[0], ran[1]);
    QVERIFY2(ran[0].startsWith(temporaryDir->path() + "/quillmere-"), qPrintable(ran[0]));
    QVERIFY(EntriesOf(QFile::encodeName(temporaryDir->path()).toStdString()).isEmpty());
    QCOMPARE(CurrentDirectory(), before);
    QCOMPARE(boxes->Shown().size(), size_t(1));
    QCOMPARE(boxes->Shown()[0].text, std::string(batch::kAllConvertedMessage));
    QCOMPARE(boxes->Shown()[0].caption, QStringLiteral("quillmere"));
    // After the closing box the button is enabled again and the bar is back at zero.
    QVERIFY(Controls().generateButton->isEnabled());
    QCOMPARE(Controls().progressBar->value(), 0);
}

void TestBatch::progressBarFollowsTheEntries() {
    AddFiles({MakePdf(inputDir, "1.pdf"), MakePdf(inputDir, "2.pdf"), MakePdf(inputDir, "3.pdf")});
    // Seen while each converter runs: the bar moves only when an entry is finished.
    std::vector<int> positionsSeen;
    bool buttonDisabledDuringRun = true;
    // The gate calls its function while each converter runs, passing the run's number. Reading the
    // bar there gives 0, 1 and 2 for three entries, and the button must be disabled at every call.
    const test_support::ConverterGate gate([&](int) {
        positionsSeen.push_back(Controls().progressBar->value());
        buttonDisabledDuringRun =
            buttonDisabledDuringRun && !Controls().generateButton->isEnabled();
    });
    int positionAtClosingBox = -1;
    // The closing box sees the bar full at 3 of 3. After the box the bar is reset to 0 and keeps
    // its maximum of 3.
    app::testing::SetBoxHandler([&](const app::BoxRequest&) {
        positionAtClosingBox = Controls().progressBar->value();
        return int(app::ButtonOk);
    });
    Generate();
    QCOMPARE(positionsSeen, (std::vector<int>{0, 1, 2}));
    QVERIFY(buttonDisabledDuringRun);
    QCOMPARE(positionAtClosingBox, 3);
    QCOMPARE(Controls().progressBar->maximum(), 3);
    QCOMPARE(Controls().progressBar->value(), 0);
}

// Copying a DjVu file beside its PDF costs no time between two conversions: it is done while
// the next converter runs, and the last one before the closing box.
void TestBatch::eachDjvuIsPlacedWhileTheNextConverterRuns() {
    const std::vector<std::string> pdfs = {MakePdf(inputDir, "1.pdf"), MakePdf(inputDir, "2.pdf")};
    AddFiles(pdfs);
    std::vector<std::vector<bool>> placedWhileRunning;
    // During the first run neither DjVu exists. During the second, the first is already beside its
    // PDF, and the second must be there by the time the closing box is shown.
    const test_support::ConverterGate gate([&](int) {
        placedWhileRunning.push_back({Exists(inputDir + "1.djvu"), Exists(inputDir + "2.djvu")});
    });
    bool lastPlacedAtClosingBox = false;
    app::testing::SetBoxHandler([&](const app::BoxRequest&) {
        lastPlacedAtClosingBox = Exists(inputDir + "2.djvu");
        return int(app::ButtonOk);
    });
    Generate();
    QCOMPARE(placedWhileRunning, (std::vector<std::vector<bool>>{{false, false}, {true, false}}));
    QVERIFY(lastPlacedAtClosingBox);
}

void TestBatch::failedRunNeverReplacesTheUsersDjvu_data() {
    // Each row sets the fake converter's knobs. FAKE_OUTPUT says what it does to its output file
    // (truncate, write or none); it then exits with the code or is killed by the signal, having
    // written the said lines last.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("said");   // what the converter writes last
    QTest::addColumn<QString>("reason"); // what the report says of it
    QTest::newRow("truncates, then fails")
        << QByteArray("truncate") << QByteArray("1") << QByteArray() << "No pages selected"
        << "No pages selected";
    QTest::newRow("writes, then fails")
        << QByteArray("write") << QByteArray("2") << QByteArray() << "No pages selected"
        << "No pages selected";
    // A crash after a progress line: the reason is the signal, 11 with its description, not the
    // last line written.
    QTest::newRow("crashes") << QByteArray("truncate") << QByteArray() << QByteArray("11")
                             << "- page #1 -> #1"
                             << "the converter was stopped by signal 11, Segmentation fault";
    // When nothing is written, the reason falls back to the exit status.
    QTest::newRow("fails silently")
        << QByteArray("truncate") << QByteArray("1") << QByteArray() << ""
        << "the converter failed with exit status 1";
    // pdf2djvu's own lines for a damaged PDF and for a resolution out of its range.
    QTest::newRow("damaged PDF") << QByteArray("none") << QByteArray("1") << QByteArray()
                                 << "PDF syntax error: Couldn't find trailer dictionary\n"
                                    "PDF syntax error: Couldn't read xref table\n"
                                    "Unable to load document"
                                 << "Unable to load document (PDF syntax error: Couldn't read "
                                    "xref table)";
    // The reason comes from pdf2djvu's own words. In the damaged row the last line leads and the
    // line before it follows in parentheses; here only the first line counts, and the blank line
    // and usage text after it are left out.
    QTest::newRow("resolution out of range")
        << QByteArray("none") << QByteArray("1") << QByteArray()
        << "The specified resolution is outside the allowed range: 72 .. 6000\n\nUsage: \n"
           "   pdf2djvu [-o <output-djvu-file>] [options] <pdf-file>"
        << "The specified resolution is outside the allowed range: 72 .. 6000";
}

void TestBatch::failedRunNeverReplacesTheUsersDjvu() {
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, signal);
    QFETCH(QString, said);
    QFETCH(QString, reason);
    const std::string pdf = MakePdf(inputDir, "book.pdf");
    WriteFile(inputDir + "book.djvu", "the user's good DjVu");
    qputenv("FAKE_OUTPUT", output);
    // An empty column leaves its knob unset, since init cleared them all.
    if (!exitCode.isEmpty())
        qputenv("FAKE_EXIT", exitCode);
    if (!signal.isEmpty())
        qputenv("FAKE_SIGNAL", signal);
    if (!said.isEmpty())
        qputenv("FAKE_LAST_LINE", said.toUtf8());
    AddFiles({pdf});
    Generate();

    // The user's DjVu is kept byte for byte whether the failed converter truncated, wrote or never
    // opened its output, and no book.djvu appears in the executable's directory.
    QCOMPARE(ReadFile(inputDir + "book.djvu"), std::string("the user's good DjVu"));
    QVERIFY(!Exists(exeDir->Dir() + "book.djvu"));
    QCOMPARE(boxes->Shown().size(), size_t(1));
    // The report counts the converted entries and gives each failed one as its path, a colon and
    // the reason, under a warning icon.
    QCOMPARE(boxes->Shown()[0].text,
             "Converted 0 of 1 PDF files. Not converted:\n" + pdf + ": " + reason.toStdString());
    QCOMPARE(boxes->Shown()[0].icon, app::BoxIcon::Warning);
}

// The executable's directory is no place for the converter's output: a user's DjVu there is
// neither overwritten by another PDF's output nor lost to a failed run of a PDF that lies there.
void TestBatch::filesInTheExecutablesDirectoryAreNotTouched() {
    // book.pdf lies in the executable's directory beside a user's book.djvu, and its run truncates
    // its output and then fails: the user's file must survive.
    const std::string local = MakePdf(exeDir->Dir(), "book.pdf");
    WriteFile(exeDir->Dir() + "book.djvu", "the user's book");
    WriteFile(exeDir->Dir() + "manual.djvu", "the user's manual");
    const std::string manual = MakePdf(inputDir, "manual.pdf");
    AddFiles({local});
    qputenv("FAKE_OUTPUT", "truncate");
    qputenv("FAKE_EXIT", "1");
    qputenv("FAKE_LAST_LINE", "No pages selected");
    Generate();
    QCOMPARE(ReadFile(exeDir->Dir() + "book.djvu"), std::string("the user's book"));

    // The second batch converts manual.pdf from elsewhere with the knobs unset. Its DjVu goes
    // beside it, while the executable's directory keeps the user's manual.djvu of the same name.
    Controls().removeAllButton->click();
    AddFiles({manual});
    qunsetenv("FAKE_OUTPUT");
    qunsetenv("FAKE_EXIT");
    qunsetenv("FAKE_LAST_LINE");
    // Cleared so that the first box shown is the second batch's report.
    boxes->Clear();
    Generate();
    QCOMPARE(ReadFile(inputDir + "manual.djvu"), "FAKE-DJVU " + manual + "\n");
    QCOMPARE(ReadFile(exeDir->Dir() + "manual.djvu"), std::string("the user's manual"));
    QCOMPARE(boxes->Shown()[0].text, std::string(batch::kAllConvertedMessage));
}

void TestBatch::pdfInTheExecutablesDirectoryGetsItsOutput() {
    MakePdf(exeDir->Dir(), "local.pdf");
    // The same directory written another way names the same place.
    AddFiles({exeDir->Dir() + "./local.pdf"});
    Generate();
    // The output lies in the executable's directory beside the PDF, and the converter got the path
    // as written, with the ./ included.
    QCOMPARE(ReadFile(exeDir->Dir() + "local.djvu"),
             "FAKE-DJVU " + exeDir->Dir() + "./local.pdf\n");
    QCOMPARE(boxes->Shown()[0].text, std::string(batch::kAllConvertedMessage));
}

// Two PDFs of the same name whose DjVu can't be placed (a directory stands in its place): each
// DjVu is kept under a name of its own in the temporary directory, private, and the report
// says that both were converted, why they could not be placed, and where they are.
void TestBatch::unplacedDjvuIsKeptUnderANameOfItsOwn() {
    const std::string first = MakePdf(inputDir + "one/", "x.pdf");
    const std::string second = MakePdf(inputDir + "two/", "x.pdf");
    // A directory named x.djvu beside each PDF stands where its DjVu would go, so placing the DjVu
    // fails with the directory's error.
    for (const std::string& directory : {inputDir + "one/", inputDir + "two/"})
        QCOMPARE(::mkdir((directory + "x.djvu").c_str(), 0755), 0);
    AddFiles({first, second});
    Generate();

    const QStringList kept = EntriesOf(QFile::encodeName(temporaryDir->path()).toStdString());
    // Both converted DjVus are in TMPDIR, each found by its content and named with the stem x, a
    // dash and .djvu, so the two of the same name don't clash.
    QCOMPARE(kept.size(), 2);
    std::string expected = "Converted 2 of 2 PDF files.\nConverted, but not placed beside the PDF:";
    for (const std::string& pdf : {first, second}) {
        const std::string content = "FAKE-DJVU " + pdf + "\n";
        const auto holding = std::find_if(kept.begin(), kept.end(), [&](const QString& name) {
            return ReadFile(QFile::encodeName(temporaryDir->filePath(name)).toStdString()) ==
                   content;
        });
        QVERIFY(holding != kept.end());
        QVERIFY(holding->startsWith("x-") && holding->endsWith(".djvu"));
        const std::string path = QFile::encodeName(temporaryDir->filePath(*holding)).toStdString();
        struct stat status {};
        QCOMPARE(::stat(path.c_str(), &status), 0);
        // Masking with 07777 leaves only the permission bits; 0600 gives read and write to the
        // owner alone.
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        // The report gives each PDF the text Is a directory and the whole path where its DjVu was
        // kept, in the order of the list.
        expected += "\n" + pdf + ": Is a directory; the DjVu file was kept at " + path;
    }
    QCOMPARE(boxes->Shown()[0].text, expected);
    QCOMPARE(boxes->Shown()[0].icon, app::BoxIcon::Warning);
}

// The report names where a DjVu was kept by a whole path, even when $TMPDIR is relative, and
// a long name cut to fit stays whole characters: a path that the user can open.
void TestBatch::keptDjvuIsNamedByAWholePath() {
    QString relative = QDir::current().relativeFilePath(temporaryDir->path());
    QVERIFY(QDir::isRelativePath(relative));
    // TMPDIR becomes a path to the test's temporary directory relative to the current one.
    qputenv("TMPDIR", QFile::encodeName(relative));
    // Each é is two bytes in UTF-8, so 125 of them make 250 bytes.
    std::string stem;
    for (int i = 0; i < 125; ++i)
        stem += "é"; // 250 bytes: with ".djvu", the longest name that a file can have
    const std::string pdf = MakePdf(inputDir, stem + ".pdf");
    QCOMPARE(::mkdir((inputDir + stem + ".djvu").c_str(), 0755), 0);
    AddFiles({pdf});
    Generate();

    const QStringList kept = EntriesOf(QFile::encodeName(temporaryDir->path()).toStdString());
    QCOMPARE(kept.size(), 1);
    const std::string name = QFile::encodeName(kept[0]).toStdString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(QByteArray::fromStdString(name));
    QVERIFY2(!utf8.hasError(), name.c_str());
    // The kept name keeps 121 é, which is 242 bytes, then a dash. With .djvu, at most 7 of a
    // name's 255 bytes are left for what follows the dash, and the UTF-8 check shows that the cut
    // fell between characters.
    QVERIFY(decoded.startsWith(QString::fromStdString(stem).left(121) + "-"));
    QVERIFY(decoded.endsWith(".djvu"));
    const std::string path = QFile::encodeName(temporaryDir->filePath(kept[0])).toStdString();
    // The path in the report is absolute although TMPDIR was relative.
    QVERIFY(QDir::isAbsolutePath(QFile::decodeName(QByteArray::fromStdString(path))));
    QCOMPARE(ReadFile(path), "FAKE-DJVU " + pdf + "\n");
    const std::string text = boxes->Shown()[0].text;
    QVERIFY2(text.find(pdf + ": Is a directory; the DjVu file was kept at " + path) !=
                 std::string::npos,
             text.c_str());
}

void TestBatch::missingConverterReportsEveryEntry() {
    ::unlink((exeDir->Dir() + "pdf2djvu").c_str());
    AddFiles({MakePdf(inputDir, "a.pdf"), MakePdf(inputDir, "b.pdf")});
    Controls().hideOutputCheckBox->setChecked(false);
    Generate();
    // The visible mode reports each failed start itself, then the batch closes with its summary.
    QCOMPARE(boxes->Shown().size(), size_t(3));
    // The first of the three boxes is a start failure with the caption Error. The last is the
    // summary, which gives the system's reason for the missing file.
    QCOMPARE(boxes->Shown()[0].text, std::string("Couldn't execute the application"));
    QCOMPARE(boxes->Shown()[0].caption, QStringLiteral("Error"));
    QVERIFY(boxes->Shown()[2].text.find("Converted 0 of 2 PDF files.") == 0);
    QVERIFY(boxes->Shown()[2].text.find("the converter could not be started: No such file or "
                                        "directory") != std::string::npos);
}

void TestBatch::hostileNamesReachTheConverterUnchanged_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("blanks") << QByteArray("my  annual report .pdf");
    QTest::newRow("double quotes") << QByteArray("say \"cheese\" --no-text.pdf");
    QTest::newRow("single quotes") << QByteArray("it's 'quoted'.pdf");
    QTest::newRow("leading dash") << QByteArray("--help.pdf");
    QTest::newRow("shell characters") << QByteArray("$(touch pwned);`x`|&.pdf");
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9 \xff.pdf");
    QTest::newRow("newline") << QByteArray("two\nlines.pdf");
    // 246 n plus .pdf make 250 bytes, so the output name with .djvu has 251.
    QTest::newRow("250 bytes") << QByteArray(246, 'n') + QByteArray(".pdf");
    QTest::newRow("non-Latin letters") << QByteArray("Отчёт 報告 تقرير.pdf");
}

void TestBatch::hostileNamesReachTheConverterUnchanged() {
    QFETCH(QByteArray, name);
    const std::string pdf = MakePdf(inputDir, name.toStdString());
    // The expected output name comes from the same function that the batch uses.
    const std::string outputName = batch::MakeOutputName(pdf, "djvu");
    AddFiles({pdf});
    Generate();
    const auto runs = RecordedRuns(record);
    QCOMPARE(runs.size(), size_t(1));
    // Each name reaches the converter as one argument, byte for byte, with the default --dpi=300
    // and no --no-text.
    QCOMPARE(runs[0], (std::vector<std::string>{"pdf2djvu", "--output", outputName, pdf,
                                                "--verbose", "--dpi=300"}));
    QCOMPARE(ReadFile(inputDir + outputName), "FAKE-DJVU " + pdf + "\n");
    // No file named pwned appears in the executable's directory: the shell characters in the name
    // were not run.
    QVERIFY(!Exists(exeDir->Dir() + "pwned"));
    QCOMPARE(boxes->Shown()[0].text, std::string(batch::kAllConvertedMessage));
}

void TestBatch::sameNameInTwoDirectories() {
    const std::string first = MakePdf(inputDir + "one/", "same.pdf");
    const std::string second = MakePdf(inputDir + "two/", "same.pdf");
    // first is added twice, giving three runs, and each DjVu lies beside its own PDF rather than
    // beside the other one of the same name.
    AddFiles({first, second, first});
    Generate();
    QCOMPARE(ReadFile(inputDir + "one/same.djvu"), "FAKE-DJVU " + first + "\n");
    QCOMPARE(ReadFile(inputDir + "two/same.djvu"), "FAKE-DJVU " + second + "\n");
    QCOMPARE(RecordedRuns(record).size(), size_t(3));
}

void TestBatch::listEmptiedWhileTheBatchRuns() {
    AddFiles({MakePdf(inputDir, "a.pdf"), MakePdf(inputDir, "b.pdf"), MakePdf(inputDir, "c.pdf")});
    // While the first converter runs, the user removes every entry.
    const test_support::ConverterGate gate([this](int run) {
        // Run 1 is the one in progress when all entries are removed, so the later two never start.
        if (run == 1)
            Controls().removeAllButton->click();
    });
    Generate();
    QCOMPARE(RecordedRuns(record).size(), size_t(1));
    QCOMPARE(Controls().pdfList->topLevelItemCount(), 0);
    // The report counts only what ran, and the bar's maximum stays at the three entries the batch
    // began with.
    QCOMPARE(boxes->Shown().back().text, std::string(batch::kAllConvertedMessage));
    QCOMPARE(Controls().progressBar->maximum(), 3);
}

// While the first converter runs, the user removes the second entry: the later entries move
// up, and each of them is still converted.
void TestBatch::entryRemovedWhileTheBatchRunsPassesOverNoOther() {
    const std::vector<std::string> pdfs = {MakePdf(inputDir, "a.pdf"), MakePdf(inputDir, "b.pdf"),
                                           MakePdf(inputDir, "c.pdf"), MakePdf(inputDir, "d.pdf")};
    AddFiles(pdfs);
    const test_support::ConverterGate gate([this](int run) {
        if (run != 1)
            return;
        // Entry 1, b.pdf, is removed during the first run, so the PDF at index 3 of the runs'
        // arguments reads a, c and d.
        Controls().pdfList->topLevelItem(1)->setSelected(true);
        Controls().removeSelectedButton->click();
    });
    Generate();
    const auto runs = RecordedRuns(record);
    QCOMPARE(runs.size(), size_t(3));
    QCOMPARE(runs[0][3], pdfs[0]);
    QCOMPARE(runs[1][3], pdfs[2]);
    QCOMPARE(runs[2][3], pdfs[3]);
    QCOMPARE(boxes->Shown().back().text, std::string(batch::kAllConvertedMessage));
}

void TestBatch::closingDuringTheBatchEndsTheProgramAfterIt() {
    AddFiles({MakePdf(inputDir, "a.pdf"), MakePdf(inputDir, "b.pdf")});
    Window().show();
    bool closedWhileRunning = false;
    const test_support::ConverterGate gate([&](int run) {
        // close() returns false while the batch runs, because the close is held back.
        if (run == 1)
            closedWhileRunning = !Window().close();
    });
    Generate();
    QVERIFY(closedWhileRunning);                      // the close was held back while the batch ran
    QCOMPARE(RecordedRuns(record).size(), size_t(2)); // the batch ran to its end
    // Once the second run has ended, the window is closed.
    QVERIFY(!Window().isVisible());                   // and then the program ended
}

void TestBatch::closingAConvertersWindowStopsItAndTheBatchGoesOn() {
    const std::string a = MakePdf(inputDir, "a.pdf");
    const std::string b = MakePdf(inputDir, "b.pdf");
    WriteFile(inputDir + "a.djvu", "the user's DjVu");
    AddFiles({a, b});
    Controls().hideOutputCheckBox->setChecked(false);
    qputenv("FAKE_SLEEP_MS", "600000"); // the first converter would go on for ten minutes
    bool closed = false;
    const test_support::ConverterGate gate([&](int run) {
        if (run != 1)
            return;
        // Closing the visible window titled pdf2djvu stops the first converter.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("pdf2djvu"))
                closed = window->close();
        // Deletions posted by the close are carried out now, inside the gate's callback.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Unset so that the second converter, started later, doesn't sleep.
        qunsetenv("FAKE_SLEEP_MS");
    });
    Generate();
    QVERIFY(closed);
    QCOMPARE(RecordedRuns(record).size(), size_t(2));
    // The stopped run leaves the user's a.djvu as it was; b is converted, and the report gives a
    // the reason for stopping by closing.
    QCOMPARE(ReadFile(inputDir + "a.djvu"), std::string("the user's DjVu"));
    QCOMPARE(ReadFile(inputDir + "b.djvu"), "FAKE-DJVU " + b + "\n");
    QCOMPARE(boxes->Shown().size(), size_t(1));
    QCOMPARE(boxes->Shown()[0].text,
             "Converted 1 of 2 PDF files. Not converted:\n" + a + ": " + batch::kStoppedByClosing);
    QVERIFY(test_support::NoChildLeft());
}

// What the user can do while a converter runs, each run from inside the batch's wait: none of
// it deletes or changes what the batch works with.
void TestBatch::handlersDuringARunLeaveTheBatchWhole_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("About window shown and closed") << "about";
    QTest::newRow("error box answered OK") << "error";
    QTest::newRow("Add PDF(s)") << "add";
    QTest::newRow("Default Settings") << "defaults";
}

void TestBatch::handlersDuringARunLeaveTheBatchWhole() {
    QFETCH(QString, action);
    const std::vector<std::string> pdfs = {MakePdf(inputDir, "a.pdf"), MakePdf(inputDir, "b.pdf")};
    const std::string added = MakePdf(inputDir, "added.pdf");
    AddFiles(pdfs);
    Controls().noTextCheckBox->setChecked(true);
    const test_support::ConverterGate gate([&](int run) {
        if (run != 1)
            return;
        // Each action runs once, during the first converter.
        if (action == "about") {
            Controls().aboutButton->click();
            windows->About().close();
        } else if (action == "error") {
            app::HandleError("Something failed");
        } else if (action == "add") {
            AddFiles({added});
        } else {
            Controls().defaultSettingsButton->click();
        }
    });
    Generate();
    const auto runs = RecordedRuns(record);
    QCOMPARE(runs.size(), size_t(2));
    for (std::size_t run = 0; run < runs.size(); ++run) {
        QCOMPARE(runs[run][3], pdfs[run]);
        // Index 5 holds the first option. --no-text in both runs shows that Default Settings,
        // pressed during the batch, changed no run's options.
        QCOMPARE(runs[run][5], std::string("--no-text")); // the options as the batch began
        QCOMPARE(ReadFile(inputDir + (run == 0 ? "a.djvu" : "b.djvu")),
                 "FAKE-DJVU " + pdfs[run] + "\n");
    }
    QCOMPARE(boxes->Shown().back().text, std::string(batch::kAllConvertedMessage));
    // An entry added during the batch joins the list but gets no run in this batch.
    QCOMPARE(Controls().pdfList->topLevelItemCount(), action == "add" ? 3 : 2);
    QVERIFY(windows && !windows->About().isVisible());
    QVERIFY(test_support::NoChildLeft());
}

void TestBatch::realConverterEndToEnd() {
    // Skipped when the real pdf2djvu can't be installed in the executable's directory.
    if (!exeDir->InstallRealConverter())
        QSKIP("pdf2djvu is not installed");
    // The real converter writes no record.
    qunsetenv("FAKE_RECORD");
    const std::string one = MakePdf(inputDir, "one page.pdf");
    const std::string two = inputDir + "Двa файла.pdf";
    // A two-page PDF, under a name with a blank and letters outside ASCII.
    WriteFile(two, test_support::MinimalPdf(2));
    AddFiles({one, two});
    Generate();
    QCOMPARE(boxes->Shown().back().text, std::string(batch::kAllConvertedMessage));

    const std::pair<std::string, QString> expected[] = {{inputDir + "one page.djvu", "1"},
                                                        {inputDir + "Двa файла.djvu", "2"}};
    for (const auto& [djvu, pages] : expected) {
        struct stat status {};
        QVERIFY(::stat(djvu.c_str(), &status) == 0 && status.st_size > 0);
        const QString path = QFile::decodeName(QByteArray::fromStdString(djvu));
        QProcess dump;
        // djvudump must read each file with exit status 0, and djvused -e n must print its page
        // count, 1 and 2.
        dump.start(QStringLiteral("djvudump"), {path});
        QVERIFY(dump.waitForFinished(60000));
        QCOMPARE(dump.exitCode(), 0);
        QProcess count;
        count.start(QStringLiteral("djvused"), {QStringLiteral("-e"), QStringLiteral("n"), path});
        QVERIFY(count.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(count.readAllStandardOutput()).trimmed(), pages);
    }
    // Nothing is written to the executable's directory.
    QVERIFY(!Exists(exeDir->Dir() + "one page.djvu"));
}

// pdf2djvu keeps its own temporary files in $TMPDIR and leaves them there when it is stopped:
// they go with the batch's scratch directory instead.
void TestBatch::realConverterStoppedLeavesNothingInTheTemporaryDirectory() {
    if (!exeDir->InstallRealConverter())
        QSKIP("pdf2djvu is not installed");
    const std::string pdf = inputDir + "long.pdf";
    // Two hundred pages at 1200 dpi keep the converter busy long enough to be caught at work.
    WriteFile(pdf, test_support::MinimalPdf(200));
    AddFiles({pdf});
    Controls().hideOutputCheckBox->setChecked(false);
    Controls().resolutionSpinBox->setValue(1200);
    const QString temporary = temporaryDir->path();
    // True once an entry named pdf2djvu.* exists anywhere under TMPDIR, hidden entries included.
    const auto converterKeepsFiles = [&] {
        QDirIterator it(temporary, {QStringLiteral("pdf2djvu.*")}, QDir::AllEntries | QDir::Hidden,
                        QDirIterator::Subdirectories);
        return it.hasNext();
    };
    bool closed = false;
    QTimer whileConverting;
    // Polled every millisecond. On the first sight of the converter's files the polling stops and
    // the converter's output window is closed.
    connect(&whileConverting, &QTimer::timeout, this, [&] {
        if (!converterKeepsFiles())
            return;
        whileConverting.stop();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QStringLiteral("pdf2djvu"))
                closed = window->close();
    });
    whileConverting.start(1);
    Generate();
    QVERIFY(closed);
    QCOMPARE(boxes->Shown().size(), size_t(1));
    QCOMPARE(boxes->Shown()[0].text, "Converted 0 of 1 PDF files. Not converted:\n" + pdf + ": " +
                                         batch::kStoppedByClosing);
    // TMPDIR is left empty: neither the converter's files nor the batch's directory remain.
    QCOMPARE(EntriesOf(QFile::encodeName(temporary).toStdString()), QStringList());
}

void TestBatch::realConverterSaysWhyAPdfFailed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %1 stands for the PDF's path
    // The file is deleted after being added, so the converter is given a path that no longer
    // exists.
    QTest::newRow("removed before the batch")
        << "removed"
        << "Unable to load document (Input/output error: Couldn't open file '%1': No such file "
           "or directory.)";
    QTest::newRow("damaged") << "damaged"
                             << "Unable to load document (PDF syntax error: Couldn't read xref "
                                "table)";
    QTest::newRow("encrypted") << "encrypted"
                               << "Unable to load document (PDF error: Incorrect password)";
    QTest::newRow("resolution out of range")
        << "resolution"
        << "The specified resolution is outside the allowed range: 72 .. 6000";
    QTest::newRow("page range backwards") << "pages"
                                          << "Unable to parse page numbers";
}

void TestBatch::realConverterSaysWhyAPdfFailed() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (!exeDir->InstallRealConverter())
        QSKIP("pdf2djvu is not installed");
    qunsetenv("FAKE_RECORD");
    const std::string pdf = MakePdf(inputDir, "book.pdf");
    // Cut to its first 300 bytes, the PDF is damaged.
    if (kind == "damaged")
        WriteFile(pdf, test_support::MinimalPdf().substr(0, 300));
    if (kind == "encrypted")
        WriteFile(pdf, test_support::EncryptedPdf("secret"));
    if (kind == "resolution")
        Controls().resolutionSpinBox->setValue(60);
    if (kind == "pages") {
        Controls().selectPagesCheckBox->setChecked(true);
        Controls().firstPageSpinBox->setValue(5);
        // Pages 5 to 3 run backwards.
        Controls().lastPageSpinBox->setValue(3);
    }
    AddFiles({pdf});
    if (kind == "removed")
        QCOMPARE(::unlink(pdf.c_str()), 0);
    Generate();

    QCOMPARE(QString::fromStdString(boxes->Shown().back().text),
             "Converted 0 of 1 PDF files. Not converted:\n" + QString::fromStdString(pdf) + ": " +
                 QString(reason).replace("%1", QString::fromStdString(pdf)));
}

// Under a locale whose character type isn't UTF-8 the converter can't hand such a name on to
// the DjVu tools that it runs, and fails after all its work: it gets a UTF-8 one.
void TestBatch::realConverterTakesNamesThatArentAsciiUnderTheCLocale_data() {
    QTest::addColumn<QStringList>("locale");
    QTest::newRow("LANG=C") << QStringList{"LANG=C"};
    // LC_ALL=C overrides LANG=C.UTF-8, so both rows give a C character type.
    QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"};
}

void TestBatch::realConverterTakesNamesThatArentAsciiUnderTheCLocale() {
    QFETCH(QStringList, locale);
    if (!exeDir->InstallRealConverter())
        QSKIP("pdf2djvu is not installed");
    qunsetenv("FAKE_RECORD");
    const std::string pdf = MakePdf(inputDir, "Spécification – Ærø 文書.pdf");
    AddFiles({pdf});
    {
        // The C locale variables hold only inside this block, around the batch.
        const test_support::LocaleVariables theCLocale(locale);
        Generate();
    }
    QCOMPARE(boxes->Shown().back().text, std::string(batch::kAllConvertedMessage));
    QProcess count;
    count.start(QStringLiteral("djvused"),
                {QStringLiteral("-e"), QStringLiteral("n"),
                 QFile::decodeName(QByteArray::fromStdString(inputDir + "Spécification – Ærø "
                                                                        "文書.djvu"))});
    QVERIFY(count.waitForFinished(60000));
    // The DjVu exists under the same non-ASCII name and has one page.
    QCOMPARE(QString::fromUtf8(count.readAllStandardOutput()).trimmed(), QStringLiteral("1"));
}

QUILLMERE_TEST_MAIN(TestBatch)
#include "test_batch.moc"
