#include "batch/run_converter.h"

#include "app/message_box.h"
#include "app/output_window.h"

#include <QFile>
#include <optional>

namespace batch {

process::RunOutcome RunConverter(const std::string& converterPath,
                                 const std::vector<std::string>& arguments,
                                 const std::string& directory, bool hide) {
    if (hide)
        return process::RunProcess(converterPath, arguments, directory);

    std::optional<app::OutputWindow> window;
    process::RunListener listener;
    listener.started = [&] {
        window.emplace(QFile::decodeName(QByteArray::fromStdString(arguments.front())));
        window->show();
    };
    listener.output = [&](std::string_view piece) { window->Append(piece); };
    const process::RunOutcome outcome =
        process::RunProcess(converterPath, arguments, directory, listener);
    if (outcome.ending == process::RunOutcome::Ending::NotStarted) {
        app::ShowBox({QStringLiteral("Error"),
                      "Couldn't execute the application",
                      app::BoxIcon::Warning,
                      {app::ButtonOk}});
    }
    return outcome;
}

} // namespace batch
