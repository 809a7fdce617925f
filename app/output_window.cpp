#include "app/output_window.h"

#include "app/line_breaks.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>

namespace app {

namespace {
// Enough to read what the converter last said; older lines go, so that a chatty converter
// cannot fill the memory.
constexpr int kMaxLines = 5000;
// A line goes on in a new line after this many characters. Laying out a line costs as much as
// the line is long, and a line that grows with every piece of output would be laid out anew
// each time: the windows would freeze.
constexpr int kMaxLineLength = 1000;
// The size that it has where there is room, and the least that it is made smaller to: a few
// lines of output stay readable.
constexpr QSize kSize(720, 420);
constexpr QSize kMinimumSize(320, 160);
// At least the frame that common window managers give a window that can be resized (a title
// bar, a resize handle): the avoided window's frame may be smaller (it can't be resized), or
// not known yet.
constexpr QMargins kLeastFrame(6, 32, 6, 6);

// The larger of two margins, side by side.
QMargins Larger(const QMargins& a, const QMargins& b) {
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()),
                    std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}
} // namespace

OutputWindow::OutputWindow(const QString& title) : decoder_(QStringDecoder::Utf8) {
    setWindowTitle(title);
    // A window for each converter that runs: taking the keyboard from the user's windows each
    // time would be in the way, and costs the converter time as the window manager switches.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setReadOnly(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setMaximumBlockCount(kMaxLines);
    setUndoRedoEnabled(false);
    resize(kSize);
}

void OutputWindow::Append(std::string_view bytes) {
    QString text = decoder_.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (text.isEmpty())
        return;
    // A console moves to the next line on a lone carriage return as far as reading goes.
    text = app::WithLineFeeds(text);
    QString broken;
    broken.reserve(text.size() + text.size() / kMaxLineLength + 1);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            lineLength_ = 0;
        } else if (!c.isLowSurrogate()) {
            if (lineLength_ == kMaxLineLength) {
                broken += QLatin1Char('\n');
                lineLength_ = 0;
            }
            ++lineLength_;
        }
        broken += c;
    }
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(broken);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputWindow::ShowBeside(const WindowToAvoid& avoid) {
    if (!avoid.frame.isEmpty()) {
        const QScreen* screen = QGuiApplication::screenAt(avoid.frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            // What the avoided window's frame may hold beyond what is known of it.
            const QMargins unknown = Larger(avoid.decoration, kLeastFrame) - avoid.decoration;
            const WindowToAvoid placed{avoid.frame.marginsAdded(unknown),
                                       Larger(avoid.decoration, kLeastFrame)};
            setGeometry(PlaceBeside(kSize, kMinimumSize, placed, screen->availableGeometry()));
        }
    }
    show();
}

void OutputWindow::closeEvent(QCloseEvent* event) {
    QPlainTextEdit::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT Closed();
}

} // namespace app
