/*
 * Builds the main window, then the About window, and shows the About window in front on the main
 * window's aboutRequested signal.
 */
#include "startup/program_windows.h"

#include "about/about_window.h"
#include "app/error_box.h"
#include "app/show_in_front.h"
#include "main_window/main_window.h"

namespace startup {

ProgramWindows::ProgramWindows()
    : main_(std::make_unique<MainWindow>()), about_(std::make_unique<AboutWindow>()) {
    QObject::connect(
        main_.get(), &MainWindow::aboutRequested, about_.get(),
        [about = about_.get()] { app::Guarded([about] { app::ShowInFront(about); }); });
}

// Defined here, where both window types are complete, as unique_ptr's deleter requires.
ProgramWindows::~ProgramWindows() = default;

} // namespace startup
