// The window that shows a visible converter's output: lines as the converter ends them, and a
// bounded cost however long a line grows.
#include "app/output_window.h"
#include "tests/support/test_support.h"

#include <QTextBlock>

class TestOutputWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheOutputAsItComes_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lines") << QByteArrayList{"one\ntwo\n"} << "one\ntwo\n";
        QTest::newRow("carriage returns") << QByteArrayList{"10%\r20%\r\n"} << "10%\n20%\n";
        QTest::newRow("character split between pieces")
            << QByteArrayList{"caf\xc3", "\xa9\n"} << QStringLiteral("café\n");
    }
    void showsTheOutputAsItComes() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QString, shown);
        app::OutputWindow window(QStringLiteral("pdf2djvu"));
        for (const QByteArray& piece : pieces)
            window.Append(std::string_view(piece.constData(), std::size_t(piece.size())));
        QCOMPARE(window.toPlainText(), shown);
    }

    // A megabyte without a line break, in the pieces that the runner reads: it is all shown, in
    // lines of a bounded length, so that no piece costs more than its own length to lay out.
    void aLineWithoutEndIsShownInBoundedLines() {
        app::OutputWindow window(QStringLiteral("pdf2djvu"));
        window.show();
        const std::string piece(64 * 1024, 'x');
        for (int i = 0; i < 16; ++i)
            window.Append(piece);
        window.Append("\nlast line\n");
        const QTextDocument* document = window.document();
        int longest = 0;
        qsizetype characters = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            longest = std::max(longest, block.length() - 1);
            characters += block.length() - 1;
        }
        QVERIFY2(longest <= 1000, qPrintable(QString::number(longest)));
        QCOMPARE(characters, qsizetype(16 * piece.size() + std::string("last line").size()));
        QCOMPARE(document->lastBlock().previous().text(), QStringLiteral("last line"));
    }
};

QUILLMERE_TEST_MAIN(TestOutputWindow)
#include "test_output_window.moc"
