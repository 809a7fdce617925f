#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace app {

// Hands an address to the user's default program for it, the web browser for a web page.
// A failure is not reported: the program has nothing to tell the user that the desktop did not.
void ShellOpen(QWidget* window, const QString& address);

namespace testing {
// Receives every address instead of the desktop; nullptr restores the desktop.
using ShellHandler = std::function<void(QWidget* window, const QString& address)>;
void SetShellHandler(ShellHandler handler);
} // namespace testing

} // namespace app
