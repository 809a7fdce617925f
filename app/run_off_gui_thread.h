#pragma once

#include <functional>

namespace app {

// Runs work on a thread of its own, made and joined here, and meanwhile handles the window
// messages as they come, so that every window repaints and answers while work waits on the
// network. Returns once work has ended, whatever a handler run meanwhile did: a handler may end
// the program's event loop, start another such run or close a window. An exception that work
// throws is thrown again here. Call it on the GUI thread.
void RunOffGuiThread(const std::function<void()>& work);

} // namespace app
