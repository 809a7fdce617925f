#pragma once

namespace startup {

// The program's entry: creates the application object and both windows, runs the message loop
// until the main window is closed, and returns the exit status. The arguments are ignored. Ended
// abruptly (a signal, the error box's Cancel, a lost X connection), it leaves nothing behind.
int RunProgram(int argc, char** argv);

// Creates both windows, shows the main one and runs the message loop until the main window is
// closed; destroys the windows and returns the exit status. Needs the application object.
int RunWindows();

} // namespace startup
