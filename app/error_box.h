#pragma once

#include <functional>
#include <string>

namespace app {

// The text of the error box for an error's message.
std::string ErrorBoxText(const std::string& message);

// The application's default error handler. Shows the error box: OK goes on with the next
// message, Cancel (or closing the box) ends the program at once, without saving the options
// (only what must not outlive the program is cleaned up: base/abrupt_end_cleanup.h). A second
// error while the box is showing ends the program at once.
void HandleError(const std::string& message);

// Hands the exception being handled to HandleError; call it only inside a catch block.
void HandleCurrentException();

// Runs an event handler so that an error escaping it reaches the default error handler.
template <class Handler> void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        HandleCurrentException();
    }
}

namespace testing {
// Replaces ending the process (given the exit status); nullptr restores it.
void SetExitHandler(std::function<void(int)> handler);
} // namespace testing

} // namespace app
