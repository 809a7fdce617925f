#include "app/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace app {

namespace {
testing::ShellHandler shellHandler;
}

void ShellOpen(QWidget* window, const QString& address) {
    if (shellHandler) {
        shellHandler(window, address);
        return;
    }
    // The address is one of the program's own fixed addresses, never text from outside.
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

namespace testing {
void SetShellHandler(ShellHandler handler) {
    shellHandler = std::move(handler);
}
} // namespace testing

} // namespace app
