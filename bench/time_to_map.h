#pragma once

// How long a program takes from its start to its main window mapped on the X display.

#include <string>
#include <vector>

// Xlib's display, kept out of this header: Xlib's macros clash with Qt's headers.
struct _XDisplay;

namespace bench {

// The connection to the display that the programs are started on (DISPLAY).
class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    _XDisplay* Get() const { return display_; }

private:
    _XDisplay* display_ = nullptr;
};

// Starts the program (argv[0] is its path) and returns the seconds from just before its start
// to the mapping of its top-level window titled title; then ends the program. Stops the bench
// when no such window is mapped within timeoutSeconds.
double TimeToMap(XConnection& x, const std::vector<std::string>& argv, const std::string& title,
                 double timeoutSeconds);

} // namespace bench
