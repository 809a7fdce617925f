#include "process/run_process.h"

#include "base/abrupt_end_cleanup.h"
#include "process/child_reaping_guard.h"
#include "process/converter_environment.h"
#include "process/exec_in_child.h"
#include "process/last_line.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <cstring>

namespace process {

namespace {

RunOutcome NotStarted(int error, std::string message) {
    RunOutcome outcome;
    outcome.ending = RunOutcome::Ending::NotStarted;
    outcome.code = error;
    outcome.message = std::move(message);
    return outcome;
}

RunOutcome OutcomeOf(const QProcess& converter, std::string lastLine) {
    RunOutcome outcome;
    outcome.lastLine = std::move(lastLine);
    outcome.code = converter.exitCode();
    if (converter.exitStatus() == QProcess::NormalExit)
        outcome.ending = RunOutcome::Ending::Exited;
    else if (outcome.code > 0)
        outcome.ending = RunOutcome::Ending::Signalled; // the code is the signal's number
    else
        outcome.ending = RunOutcome::Ending::Unknown;
    return outcome;
}

// Handles the window messages as they come until the converter has ended, whatever a handler
// among them does: a handler may end the program's event loop, which would end a nested one.
// Stops the converter once stopWanted says so; returns whether it did.
bool WaitForTheEnd(QProcess& converter, const std::function<bool()>& stopWanted = {}) {
    bool stopping = false;
    // The windows stay live while a converter that was asked to end takes its time.
    QTimer killer;
    killer.setSingleShot(true);
    QObject::connect(&killer, &QTimer::timeout, &converter, &QProcess::kill);
    QAbstractEventDispatcher* const dispatcher = QCoreApplication::eventDispatcher();
    // Started from a posted event's handler, the wait would take the events posted before it
    // for handled and sleep until the next wake-up; this one makes it look at them.
    if (dispatcher)
        dispatcher->wakeUp();
    while (converter.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!stopping && stopWanted && converter.state() != QProcess::NotRunning && stopWanted()) {
            stopping = true;
            converter.terminate();
            killer.start(kStopBoundMs);
        }
    }
    // Waiting here may have taken a wake-up that the event loop around it still needs.
    if (dispatcher)
        dispatcher->wakeUp();
    return stopping;
}

// Ends the converter now, without processing messages: the program is about to end.
void StopAtOnce(QProcess& converter) {
    if (converter.state() == QProcess::NotRunning)
        return;
    converter.terminate();
    if (!converter.waitForFinished(kStopBoundMs)) {
        converter.kill();
        converter.waitForFinished();
    }
}

} // namespace

RunOutcome RunProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, const RunListener& listener) {
    // Declared first, so that it is restored only after the converter has been reaped.
    ChildReapingGuard reaping;

    // The converter's own temporary files go where it works: the caller's scratch directory takes
    // them with it, also those of a converter that was stopped before it could remove them.
    ExecInChild exec(programPath, arguments, workingDirectory,
                     ConverterEnvironment(workingDirectory));
    if (exec.SetUpError() != 0)
        return NotStarted(exec.SetUpError(), std::strerror(exec.SetUpError()));

    QProcess converter;
    converter.setProgram(QFile::decodeName(QByteArray::fromStdString(programPath)));
    converter.setProcessChannelMode(QProcess::MergedChannels);
    converter.setInputChannelMode(QProcess::ForwardedInputChannel);
    converter.setChildProcessModifier(exec.Modifier());
    const base::CleanUpOnAbruptEnd stopOnAbruptEnd([&converter] { StopAtOnce(converter); });

    LastLine lastLine;
    const auto read = [&] {
        const QByteArray piece = converter.readAll();
        if (piece.isEmpty())
            return;
        const std::string_view bytes(piece.constData(), std::size_t(piece.size()));
        lastLine.Feed(bytes);
        if (listener.output)
            listener.output(bytes);
    };
    QObject::connect(&converter, &QProcess::readyReadStandardOutput, read);

    converter.start(QIODevice::ReadOnly);
    if (const int error = exec.StartError(); error != 0) {
        WaitForTheEnd(converter);
        return NotStarted(error, std::strerror(error));
    }
    if (converter.state() == QProcess::NotRunning)
        return NotStarted(0, converter.errorString().toStdString());
    if (listener.started)
        listener.started();

    const bool stopped = WaitForTheEnd(converter, listener.stopWanted);
    // What the converter wrote just before it ended has not been handed on yet.
    read();
    RunOutcome outcome = OutcomeOf(converter, lastLine.Text());
    outcome.stopped = stopped;
    return outcome;
}

} // namespace process
