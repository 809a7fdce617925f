#pragma once

#include <QApplication>
#include <string>

namespace app {

// The application object: QApplication plus what the windows expect of it. Errors that
// escape an event handler end up in the default error handler instead of ending the process.
class Application : public QApplication {
    Q_OBJECT
public:
    // Takes main's arguments but hands Qt only the program's name: the program reads no
    // arguments, so Qt's own (-style, -reverse, -qwindowtitle...) must not change it either.
    // Qt's environment variables (QT_QPA_PLATFORM...) still count.
    Application(int argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Full path of the running executable, as the system names it (8-bit).
std::string ExeName();

// The executable's directory: the directory part of ExeName(), with its trailing separator.
// The settings file and the converter live there; the converter writes elsewhere, into the
// batch's scratch directory.
std::string ExeDir();

// The application's title: the executable's file name without directory and extension.
QString Title();

// Handles every window message that is already waiting, and returns without waiting for more.
void ProcessMessages();

namespace testing {
// Lets a test place the executable (and so the settings file and the converter) elsewhere.
void SetExeName(const std::string& path);
} // namespace testing

} // namespace app
