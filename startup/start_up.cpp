#include "startup/start_up.h"

#include "app/abrupt_end_handling.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/show_in_front.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"

#include <optional>

namespace startup {

int RunProgram(int argc, char** argv) {
    app::Application application(argc, argv);
    const app::AbruptEndHandling abruptEnd;
    return RunWindows();
}

int RunWindows() {
    std::optional<ProgramWindows> windows;
    try {
        windows.emplace();
    } catch (...) {
        // A window that cannot be built ends the program, whatever the answer to the box.
        app::HandleCurrentException();
        return 1;
    }
    app::ShowInFront(&windows->Main());
    return QCoreApplication::exec();
}

} // namespace startup
