#include "app/application.h"

#include "app/error_box.h"
#include "base/path_parts.h"

#include <QFileInfo>
#include <optional>

namespace app {

namespace {
std::optional<std::string> exeNameOverride;

// QApplication keeps referring to its argc and argv for as long as it lives.
char fallbackName[] = "quillmere";
int nameOnlyArgc = 1;
char* nameOnlyArgv[] = {fallbackName, nullptr};

int& NameOnly(int argc, char** argv) {
    if (argc > 0 && argv[0])
        nameOnlyArgv[0] = argv[0];
    return nameOnlyArgc;
}
} // namespace

Application::Application(int argc, char** argv) : QApplication(NameOnly(argc, argv), nameOnlyArgv) {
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
    return base::ExtractFilePath(ExeName());
}

QString Title() {
    const std::string name = base::ExtractFileName(ExeName());
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).completeBaseName();
}

void ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace testing {
void SetExeName(const std::string& path) {
    exeNameOverride = path;
}
} // namespace testing

} // namespace app
