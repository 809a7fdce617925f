#pragma once

#include <QString>

class QWidget;

// Opens a web address in the user's default browser, on behalf of the given window. Nothing is
// reported when it can't be opened: the desktop has already told the user what there is to tell.
void OpenUrl(QWidget* window, const QString& address);
