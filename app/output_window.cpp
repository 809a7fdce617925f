#include "app/output_window.h"

#include "app/line_breaks.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

namespace app {

namespace {
// Enough to read what the converter last said; older lines go, so that a chatty converter
// cannot fill the memory.
constexpr int kMaxLines = 10000;
} // namespace

OutputWindow::OutputWindow(const QString& title) : decoder_(QStringDecoder::Utf8) {
    setWindowTitle(title);
    setReadOnly(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMaximumBlockCount(kMaxLines);
    setUndoRedoEnabled(false);
    resize(720, 420);
}

void OutputWindow::Append(std::string_view bytes) {
    QString text = decoder_.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (text.isEmpty())
        return;
    // A console moves to the next line on a lone carriage return as far as reading goes.
    text = app::WithLineFeeds(text);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace app
