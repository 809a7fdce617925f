#include "app/application.h"

#include "app/error_box.h"
#include "app/path_parts.h"

#include <QFileInfo>
#include <optional>

namespace app {

namespace {
std::optional<std::string> exeNameOverride;
bool terminated = false;
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Closing the About window must never end the program; only the main window does.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

std::string ExeName() {
    if (exeNameOverride)
        return *exeNameOverride;
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

std::string ExeDir() {
    return ExtractFilePath(ExeName());
}

QString Title() {
    const std::string name = ExtractFileName(ExeName());
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).completeBaseName();
}

void ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Terminate() {
    terminated = true;
}

bool Terminated() {
    return terminated;
}

namespace testing {
void SetExeName(const std::string& path) {
    exeNameOverride = path;
}
void ResetTerminated() {
    terminated = false;
}
} // namespace testing

} // namespace app
