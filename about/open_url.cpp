/*
 * Hands a web address to the desktop shell, on a window's behalf.
 */
#include "about/open_url.h"

#include "app/shell.h"

void OpenUrl(QWidget* window, const QString& address) {
    app::ShellOpen(window, address);
}
