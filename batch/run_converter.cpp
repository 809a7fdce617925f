#include "batch/run_converter.h"

#include "app/message_box.h"
#include "app/output_window.h"

#include <QFile>
#include <QPointer>

namespace batch {

process::RunOutcome RunConverter(const std::string& converterPath,
                                 const std::vector<std::string>& arguments,
                                 const std::string& directory, bool hide,
                                 const std::function<void()>& started) {
    process::RunListener listener;
    if (hide) {
        listener.started = started;
        return process::RunProcess(converterPath, arguments, directory, listener);
    }

    QPointer<app::OutputWindow> window;
    listener.started = [&] {
        window =
            new app::OutputWindow(QFile::decodeName(QByteArray::fromStdString(arguments.front())));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (started)
            started();
    };
    listener.output = [&](std::string_view piece) { window->Append(piece); };
    const process::RunOutcome outcome =
        process::RunProcess(converterPath, arguments, directory, listener);
    // Closed now and deleted with the next processing of events: deleting a shown window at
    // once waits on the window system, and the next converter would wait with it.
    if (window)
        window->close();
    if (outcome.ending == process::RunOutcome::Ending::NotStarted)
        app::MessageBox("Couldn't execute the application", "Error");
    return outcome;
}

} // namespace batch
