// The converter's argument vector and the output name.
#include "batch/command_line.h"
#include "tests/support/test_support.h"

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test slot reads its rows from the _data slot of the same name, which QTest runs first.
    void converterArguments_data();
    void converterArguments();
    void outputName_data();
    void outputName();
};

void TestCommandLine::converterArguments_data() {
    // Each bit of flags sets one option. For example, 0b00010 sets only bit 1, so only noMetadata
    // is set.
    QTest::addColumn<int>("flags"); // antialias, metadata, outline, hyperlinks, text: bits 0..4
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("selectPages");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QStringList>("expected");

    // The order is fixed: the program, --output with a bare file name (no directory), the input
    // path, --verbose, the set flags in bit order, --dpi and finally --pages.
    QTest::newRow("worked example")
        << 0b00010 << 600 << true << 2 << 5 << "/papers/Annual report.pdf"
        << QStringList{
               "pdf2djvu",  "--output",      "Annual report.djvu", "/papers/Annual report.pdf",
               "--verbose", "--no-metadata", "--dpi=600",          "--pages=2-5"};
    // With selectPages false, no --pages argument appears, even though pages 7 and 9 are given.
    QTest::newRow("no options") << 0 << 300 << false << 7 << 9 << "/in/a.pdf"
                                << QStringList{"pdf2djvu",  "--output",  "a.djvu",
                                               "/in/a.pdf", "--verbose", "--dpi=300"};
    QTest::newRow("all options") << 0b11111 << 300 << true << 1 << 1 << "/in/a.pdf"
                                 << QStringList{"pdf2djvu",      "--output",     "a.djvu",
                                                "/in/a.pdf",     "--verbose",    "--antialias",
                                                "--no-metadata", "--no-outline", "--no-hyperlinks",
                                                "--no-text",     "--dpi=300",    "--pages=1-1"};
    // A reversed page range and a low resolution pass through unchanged, with no reordering or
    // clamping.
    QTest::newRow("reversed range")
        << 0 << 50 << true << 9 << 3 << "/in/a.pdf"
        << QStringList{"pdf2djvu",  "--output", "a.djvu",     "/in/a.pdf",
                       "--verbose", "--dpi=50", "--pages=9-3"};
    // Every argument is a separate vector element, so blanks, quotes and a name that looks like an
    // option need no shell quoting.
    QTest::newRow("quotes and blanks stay inside their argument")
        << 0 << 300 << false << 1 << 1 << "/in/say \"cheese\" --no-text.pdf"
        << QStringList{"pdf2djvu",
                       "--output",
                       "say \"cheese\" --no-text.djvu",
                       "/in/say \"cheese\" --no-text.pdf",
                       "--verbose",
                       "--dpi=300"};
}

void TestCommandLine::converterArguments() {
    QFETCH(int, flags);
    QFETCH(int, resolution);
    QFETCH(bool, selectPages);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, pdf);
    QFETCH(QStringList, expected);

    options::ConversionOptions values;
    // Each masked int converts to true when its bit is set. For example, flags & 16 is 16 for a
    // set bit and 0 otherwise.
    values.antialias = flags & 1;
    values.noMetadata = flags & 2;
    values.noOutline = flags & 4;
    values.noHyperlinks = flags & 8;
    values.noText = flags & 16;
    values.resolution = resolution;
    values.selectPages = selectPages;
    values.firstPage = first;
    values.lastPage = last;
    const std::string path = pdf.toStdString();
    QStringList arguments;
    for (const std::string& argument :
         batch::ConverterArguments(values, batch::MakeOutputName(path, "djvu"), path))
        arguments << QString::fromStdString(argument);
    QCOMPARE(arguments, expected);
}

// The rows show the rule: take the name after the last '/', drop its last four characters whatever
// they are, and append "." plus the extension. A name of three characters or fewer is kept whole.
void TestCommandLine::outputName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("report.pdf") << "/in/report.pdf"
                                << "report.djvu";
    QTest::newRow("Report.PDF") << "/in/Report.PDF"
                                << "Report.djvu";
    QTest::newRow("my.notes.pdf") << "/in/my.notes.pdf"
                                  << "my.notes.djvu";
    // "notes.ps" has eight characters, so dropping four leaves "note" and no extension check is
    // made.
    QTest::newRow("notes.ps") << "/in/notes.ps"
                              << "note.djvu";
    // Dropping the four characters "tiff" keeps the dot, which gives "scan." + ".djvu".
    QTest::newRow("scan.tiff") << "/in/scan.tiff"
                               << "scan..djvu";
    QTest::newRow("document") << "/in/document"
                              << "docu.djvu";
    // Exactly four characters leaves nothing, just as "/in/.pdf" and an empty name do.
    QTest::newRow("abcd") << "/in/abcd"
                          << ".djvu";
    QTest::newRow(".pdf") << "/in/.pdf"
                          << ".djvu";
    QTest::newRow("abc") << "/in/abc"
                         << "abc.djvu";
    QTest::newRow("empty name") << "/in/"
                                << ".djvu";
    QTest::newRow("no directory") << "report.pdf"
                                  << "report.djvu";
    // Only '/' separates directories, so a backslash stays part of the file name.
    QTest::newRow("backslash is a name character") << "/in/a\\b.pdf"
                                                   << "a\\b.djvu";
    QTest::newRow("non-Latin letters") << "/in/отчёт.pdf"
                                       << "отчёт.djvu";
    // Characters are counted, not bytes. Five CJK characters minus four leaves "日".
    QTest::newRow("non-Latin without extension") << "/in/日本語文書"
                                                 << "日.djvu";
}

void TestCommandLine::outputName() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(batch::MakeOutputName(path.toStdString(), "djvu")), expected);
}

QUILLMERE_TEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
