/*
 * Feeds byte pieces to LastLine one after another, as successive reads of the converter's output
 * would arrive, and checks what Text() then holds. Each data row pairs the pieces with the
 * expected text. Line ends, whether LF, CRLF or a bare CR, may fall inside or between pieces, and
 * blank or whitespace-only lines are passed over. Surrounding blanks are trimmed, and long lines
 * are cut to kMaxLength bytes without splitting a UTF-8 character. pdf2djvu's bare failure lines
 * are joined, in parentheses, with the line before them.
 */
#include "process/last_line.h"
#include "tests/support/test_support.h"

using process::LastLine;

class TestLastLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTheLastNonEmptyLine_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray longLine(5000, 'a');
        // Only the first kMaxLength bytes of an overlong line are expected to survive, so kept is
        // that prefix of longLine.
        const QByteArray kept(int(LastLine::kMaxLength), 'a');

        QTest::newRow("nothing") << QByteArrayList{} << QByteArray();
        // Line ends alone, CRLF included, leave Text() empty, the same as no input at all.
        QTest::newRow("only line ends") << QByteArrayList{"\n\r\n\n"} << QByteArray();
        QTest::newRow("two lines") << QByteArrayList{"one\ntwo\n"} << QByteArray("two");
        QTest::newRow("line split between reads")
            << QByteArrayList{"hel", "lo\nwor", "ld\n"} << QByteArray("world");
        // Each CR closes one piece and its LF opens the next, so a line end has to be recognized
        // across piece boundaries; the final blank CRLF line leaves "b" kept.
        QTest::newRow("CRLF split between reads")
            << QByteArrayList{"a\r", "\nb\r", "\n\r\n"} << QByteArray("b");
        QTest::newRow("blank lines after it")
            << QByteArrayList{"kept\n", "   \n\t\n"} << QByteArray("kept");
        QTest::newRow("blanks around it")
            << QByteArrayList{"  spaced out \t\n"} << QByteArray("spaced out");
        QTest::newRow("unfinished last line")
            << QByteArrayList{"done\npartial"} << QByteArray("partial");
        // A trailing line of blanks with no line end does not displace the last finished line.
        QTest::newRow("unfinished blank line") << QByteArrayList{"done\n   "} << QByteArray("done");
        // A bare CR ends a line too, so a counter that rewrites itself leaves only its latest
        // value.
        QTest::newRow("progress on carriage returns")
            << QByteArrayList{"10%\r20%\r"} << QByteArray("20%");
        QTest::newRow("raw bytes kept")
            << QByteArrayList{"bad \xff\xfe bytes\n"} << QByteArray("bad \xff\xfe bytes");
        QTest::newRow("long line keeps its beginning") << QByteArrayList{longLine + "\n"} << kept;
        QTest::newRow("long line over several reads")
            << QByteArrayList{longLine.left(700), longLine.mid(700), "\n"} << kept;
        QTest::newRow("long line, then a short one")
            << QByteArrayList{longLine + "\nshort\n"} << QByteArray("short");
        // Worked case: kMaxLength-1 'a's are followed by the two bytes of é. The cut at kMaxLength
        // falls after é's first byte, so that byte is dropped as well and the result is one byte
        // short of the limit.
        QTest::newRow("cut inside a two-byte character")
            << QByteArrayList{kept.left(int(LastLine::kMaxLength) - 1) + "\xc3\xa9" + "tail\n"}
            << kept.left(int(LastLine::kMaxLength) - 1);
        QTest::newRow("cut inside a three-byte character")
            << QByteArrayList{kept.left(int(LastLine::kMaxLength) - 2) + "\xe2\x82\xac" + "\n"}
            << kept.left(int(LastLine::kMaxLength) - 2);
        // Here é occupies exactly bytes kMaxLength-1 and kMaxLength, so it fits whole and is kept.
        QTest::newRow("whole character at the limit")
            << QByteArrayList{kept.left(int(LastLine::kMaxLength) - 2) + "\xc3\xa9" + "tail\n"}
            << kept.left(int(LastLine::kMaxLength) - 2) + "\xc3\xa9";
        // pdf2djvu's answer to a resolution out of its range, as it writes it.
        const QByteArray usage = "\nUsage: \n   pdf2djvu [-o <output-djvu-file>] [options] "
                                 "<pdf-file>\n\nOptions: \n -o, --output=FILE\n     --version\n";
        const QByteArray error =
            "The specified resolution is outside the allowed range: 72 .. 6000";
        // The usage text that follows an error must not win: the error line is kept, not the last
        // option line.
        QTest::newRow("error, then the usage text")
            << QByteArrayList{error + "\n" + usage} << error;
        // Usage text still counts as usage when it arrives in pieces and its last line has no line
        // end.
        QTest::newRow("usage text split between reads")
            << QByteArrayList{error + "\n\nUsa", "ge: \n   pdf2djvu\n", "     --version"} << error;
        QTest::newRow("usage text not yet ended") << QByteArrayList{error + "\n\nUsage:"} << error;

        // pdf2djvu's closing lines that say only that it failed come with the line before
        // them, which says why; these are its own words for each case.
        const QByteArray unable = "Unable to load document";
        const QByteArray missing = "Input/output error: Couldn't open file '/in/gone.pdf': No "
                                   "such file or directory.";
        // Worked case: the closing line takes the line before it in parentheses, giving unable + "
        // (" + missing + ")".
        QTest::newRow("PDF removed before the batch")
            << QByteArrayList{missing + "\n" + unable + "\n"} << unable + " (" + missing + ")";
        // Only the line immediately before the closing line is joined, not the earlier syntax
        // errors.
        QTest::newRow("damaged PDF")
            << QByteArrayList{"PDF syntax warning: May not be a PDF file (continuing anyway)\n"
                              "PDF syntax error: Couldn't find trailer dictionary\n"
                              "PDF syntax error: Couldn't find trailer dictionary\n"
                              "PDF syntax error: Couldn't read xref table\n" +
                              unable + "\n"}
            << unable + " (PDF syntax error: Couldn't read xref table)";
        QTest::newRow("PDF that wants a password")
            << QByteArrayList{"PDF error: Incorrect password\n", unable + "\n"}
            << unable + " (PDF error: Incorrect password)";
        QTest::newRow("closing line not yet ended")
            << QByteArrayList{"PDF error: Incorrect password\n" + unable}
            << unable + " (PDF error: Incorrect password)";
        const QByteArray toolFailed =
            "External command \"/usr/bin/djvmcvt ...\" failed with exit status 1";
        QTest::newRow("DjVu tool failed")
            << QByteArrayList{"- page #1 -> #1\n  - 326 bytes out\n"
                              "ByteStream.open_fail\t\tNo such file or directory\n" +
                              toolFailed + "\n"}
            << toolFailed + " (ByteStream.open_fail\t\tNo such file or directory)";
        // A progress line such as "  - 326 bytes out" is not taken as the reason, so the closing
        // line stands alone.
        QTest::newRow("DjVu tool failed silently after a page")
            << QByteArrayList{"book.pdf:\n- page #1 -> #1\n  - 326 bytes out\n" + toolFailed + "\n"}
            << toolFailed;
        QTest::newRow("nothing said before it") << QByteArrayList{unable + "\n"} << unable;
        // The PDF's name followed by a colon is not taken as a reason either.
        QTest::newRow("only the PDF's name before it")
            << QByteArrayList{"book.pdf:\n" + unable + "\n"} << unable;
        // "No pages selected" is not among the closing lines that pull in the line before them.
        QTest::newRow("a line that says why by itself keeps only itself")
            << QByteArrayList{"PDF syntax warning: Invalid least number of objects reading page "
                              "offset hints table\nNo pages selected\n"}
            << QByteArray("No pages selected");
        // The closing words have to make up the whole line; inside a longer line they join
        // nothing.
        QTest::newRow("closing words inside another line")
            << QByteArrayList{"first\nsecond: Unable to load document\n"}
            << QByteArray("second: Unable to load document");
    }

    void keepsTheLastNonEmptyLine() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QByteArray, expected);
        LastLine lastLine;
        // Each piece is passed as a string_view over its raw bytes, so bytes such as \xff reach
        // Feed unchanged.
        for (const QByteArray& piece : pieces)
            lastLine.Feed(std::string_view(piece.constData(), std::size_t(piece.size())));
        QCOMPARE(QByteArray::fromStdString(lastLine.Text()), expected);
    }
};

QUILLMERE_TEST_MAIN(TestLastLine)
#include "test_last_line.moc"
