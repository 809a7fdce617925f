#pragma once

#include "app/place_beside.h"

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <string_view>

namespace app {

// Shows a visible converter's output as it comes, like a console would: a plain top-level
// window, monospaced, read-only, following the end of the text. It is not modal and shows
// without taking the keyboard focus, so the program's other windows stay usable beside it.
class OutputWindow : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OutputWindow(const QString& title);

    // Adds bytes of output; a character split between two calls is put together. However the
    // output is cut into lines, adding it costs no more than its length.
    void Append(std::string_view bytes);

    // Shows the window beside the given one, so that this one covers nothing of it (made
    // smaller where the screen has too little room); with no window given, where the window
    // manager puts it.
    void ShowBeside(const WindowToAvoid& avoid);

Q_SIGNALS:
    // The user closed the window (its close button, Alt+F4): as closing a console ends the
    // program in it, whoever shows output here stops that program.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QStringDecoder decoder_;
    int lineLength_ = 0; // characters of the last line so far
};

} // namespace app
