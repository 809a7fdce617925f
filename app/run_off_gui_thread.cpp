#include "app/run_off_gui_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <atomic>
#include <exception>
#include <thread>

namespace app {

void RunOffGuiThread(const std::function<void()>& work) {
    QAbstractEventDispatcher* const dispatcher = QCoreApplication::eventDispatcher();
    std::atomic<bool> ended = false;
    std::exception_ptr error;
    {
        const std::jthread worker([&] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            ended = true;
            // Wakes the wait below; the wake-up stays pending when it comes before the wait.
            if (dispatcher)
                dispatcher->wakeUp();
        });
        // Started from a posted event's handler, the wait would take the events posted before
        // it for handled and sleep until the next wake-up; this one makes it look at them.
        if (dispatcher)
            dispatcher->wakeUp();
        // Not a nested event loop: a handler that ends the program's loop must not end this
        // wait, which only the work's end ends.
        while (dispatcher && !ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } // the worker is joined here
    // Waiting here may have taken a wake-up that the event loop around it still needs.
    if (dispatcher)
        dispatcher->wakeUp();
    if (error)
        std::rethrow_exception(error);
}

} // namespace app
