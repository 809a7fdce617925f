#include "batch/run_converter.h"

#include "app/message_box.h"
#include "app/output_window.h"

#include <QFile>
#include <QPointer>

namespace batch {

process::RunOutcome RunConverter(const std::string& converterPath,
                                 const std::vector<std::string>& arguments,
                                 const std::string& directory, bool hide,
                                 const std::function<void()>& started,
                                 const app::WindowToAvoid& avoid) {
    process::RunListener listener;
    if (hide) {
        listener.started = started;
        return process::RunProcess(converterPath, arguments, directory, listener);
    }

    // The user may close the window, which then goes, while the converter still writes.
    QPointer<app::OutputWindow> window;
    bool closed = false;
    listener.started = [&] {
        window =
            new app::OutputWindow(QFile::decodeName(QByteArray::fromStdString(arguments.front())));
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &app::OutputWindow::Closed, [&closed] { closed = true; });
        window->ShowBeside(avoid);
        if (started)
            started();
    };
    listener.output = [&](std::string_view piece) {
        if (window)
            window->Append(piece);
    };
    listener.stopWanted = [&closed] { return closed; };
    const process::RunOutcome outcome =
        process::RunProcess(converterPath, arguments, directory, listener);
    // Closed now and deleted with the next processing of events: deleting a shown window at
    // once waits on the window system, and the next converter would wait with it.
    if (window) {
        window->disconnect();
        window->close();
    }
    if (outcome.ending == process::RunOutcome::Ending::NotStarted)
        app::MessageBox("Couldn't execute the application", "Error");
    return outcome;
}

} // namespace batch
