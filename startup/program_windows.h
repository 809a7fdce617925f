#pragma once

#include <memory>

class AboutWindow;
class MainWindow;

namespace startup {

// The program's two windows, made once, the main window first, and destroyed together, the
// About window first. The main window's About button shows the About window in front: the one
// link between them. Throws when a window can't be built.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    MainWindow& Main() const { return *main_; }
    AboutWindow& About() const { return *about_; }

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
};

} // namespace startup
