#pragma once

#include <QString>

namespace app {

// The program's texts may separate lines by a lone carriage return, which Qt draws as a blank:
// every carriage return, alone or before a line feed, becomes one line feed for display.
inline QString WithLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace app
