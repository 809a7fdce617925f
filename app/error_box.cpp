/*
 * Shows the error box for an error's message and ends the program at once on Cancel or on a second
 * error while the box is up. Ending runs the abrupt-end clean-up, then a test's exit handler if
 * one is set, else flushes all streams and exits with status 1, skipping destructors.
 */
#include "app/error_box.h"

#include "app/application.h"
#include "app/message_box.h"
#include "base/abrupt_end_cleanup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace app {

namespace {

std::function<void(int)> exitHandler;
bool boxShowing = false;

void EndAtOnce() {
    constexpr int kKilled = 1;
    base::CleanUpForAbruptEnd();
    if (exitHandler) {
        exitHandler(kKilled);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(kKilled);
}

} // namespace

std::string ErrorBoxText(const std::string& message) {
    std::string text = message;
    // An empty message, or one without a final full stop, gains one: "Disk full" becomes "Disk
    // full.".
    if (text.empty() || text.back() != '.')
        text += '.';
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    return text;
}

void HandleError(const std::string& message) {
    if (boxShowing) {
        EndAtOnce();
        return;
    }
    boxShowing = true;
    const int answer =
        ShowBox({Title(), ErrorBoxText(message), BoxIcon::Error, {ButtonOk, ButtonCancel}});
    boxShowing = false;
    if (answer != ButtonOk)
        EndAtOnce();
}

void HandleCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        HandleError(error.what());
    } catch (...) {
        HandleError("Unknown error");
    }
}

namespace testing {
void SetExitHandler(std::function<void(int)> handler) {
    exitHandler = std::move(handler);
}
} // namespace testing

} // namespace app
