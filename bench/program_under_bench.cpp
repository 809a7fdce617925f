/*
 * Drives the program's real windows in-process. The constructor links the converter as "pdf2djvu"
 * in a temporary executable directory and sets the executable name there, so the program looks for
 * its converter beside it. Files reach the list through the file dialog's seam or the real dialog.
 * RunBatch sets the hide checkbox, clicks generate, checks the box count and the outputs, and
 * times the click to the closing box's first appearance.
 */
#include "bench/program_under_bench.h"

#include "app/application.h"
#include "app/open_dialog.h"
#include "batch/command_line.h"
#include "bench/closing_box.h"
#include "bench/file_dialog_user.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"
#include "ui_main_window.h"

#include <QGuiApplication>
#include <unistd.h>

namespace bench {

ProgramUnderBench::ProgramUnderBench(const std::string& converter) {
    // The executable name is set before the windows are built, and the destructor clears it only
    // after they are gone.
    app::testing::SetExeName(ExeDir() + "quillmere");
    if (::symlink(converter.c_str(), ConverterPath().c_str()) != 0)
        Fail("cannot link the converter " + converter);
    windows_ = std::make_unique<startup::ProgramWindows>();
    // On a real display the window is on the screen, as it is for a person.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        Main().show();
        app::ProcessMessages();
    }
}

ProgramUnderBench::~ProgramUnderBench() {
    windows_.reset();
    app::testing::SetExeName(std::string());
}

void ProgramUnderBench::AddFiles(const std::vector<std::string>& files) {
    // The handler holds its own copy of files and is removed right after the click, so later
    // dialogs get no canned answer.
    app::testing::SetFileDialogHandler([files](const app::OpenDialog&) { return files; });
    Main().Controls().addPdfButton->click();
    app::testing::SetFileDialogHandler(nullptr);
    files_.insert(files_.end(), files.begin(), files.end());
}

void ProgramUnderBench::AddFilesThroughDialog(const std::string& directory,
                                              const std::vector<std::string>& files) {
    // The count before the click lets the check measure only what this dialog added.
    const int listed = Main().Controls().pdfList->topLevelItemCount();
    {
        // The scope keeps the dialog user alive for this one click only.
        const FileDialogUser user(directory, int(files.size()));
        Main().Controls().addPdfButton->click();
    }
    const int added = Main().Controls().pdfList->topLevelItemCount() - listed;
    if (added != int(files.size()))
        Fail("the file dialog added " + std::to_string(added) + " entries, not " +
             std::to_string(files.size()));
    files_.insert(files_.end(), files.begin(), files.end());
}

double ProgramUnderBench::RunBatch(bool hide, const std::function<void()>& onClosingBox) {
    const ClosingBoxWatch box(onClosingBox);
    Main().Controls().hideOutputCheckBox->setChecked(hide);
    const Clock::time_point start = Clock::now();
    Main().Controls().generateButton->click();
    if (box.Boxes() != 1)
        Fail("the batch showed " + std::to_string(box.Boxes()) + " boxes, not one");
    for (const std::string& pdf : files_) {
        // The output sits beside its PDF: "/tmp/a/x.pdf" gives "/tmp/a/" plus the output name. A
        // path without "/" makes rfind return npos, and npos + 1 wraps to 0, so the prefix is
        // empty.
        const std::string djvu =
            pdf.substr(0, pdf.rfind('/') + 1) + batch::MakeOutputName(pdf, "djvu");
        if (::access(djvu.c_str(), F_OK) != 0)
            Fail("the batch left " + pdf + " without its DjVu file");
    }
    // The time ends when the box first reaches the screen, not when the click returns.
    return std::chrono::duration<double>(box.FirstOnScreen() - start).count();
}

} // namespace bench
