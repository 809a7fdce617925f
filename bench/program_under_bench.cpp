#include "bench/program_under_bench.h"

#include "app/application.h"
#include "app/message_box.h"
#include "app/open_dialog.h"
#include "batch/batch_report.h"
#include "main_window/main_window.h"
#include "startup/start_up.h"
#include "ui_main_window.h"

#include <QGuiApplication>
#include <unistd.h>

namespace bench {

ProgramUnderBench::ProgramUnderBench(const std::string& converter) {
    app::testing::SetExeName(ExeDir() + "quillmere");
    if (::symlink(converter.c_str(), ConverterPath().c_str()) != 0)
        Fail("cannot link the converter " + converter);
    startup::CreateForms();
    if (!FormQuillmere)
        Fail("the main window could not be made");
    // On a real display the window is on the screen, as it is for a person.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        FormQuillmere->show();
        app::ProcessMessages();
    }
}

ProgramUnderBench::~ProgramUnderBench() {
    startup::DestroyForms();
    app::testing::SetExeName(std::string());
}

void ProgramUnderBench::AddFiles(const std::vector<std::string>& files) {
    app::testing::SetFileDialogHandler([files](const app::OpenDialog&) { return files; });
    FormQuillmere->Controls().addPdfButton->click();
    app::testing::SetFileDialogHandler(nullptr);
}

double ProgramUnderBench::RunBatch(bool hide, const std::function<void()>& onClosingBox) {
    std::vector<std::string> shown;
    app::testing::SetBoxHandler([&](const app::BoxRequest& request) {
        if (onClosingBox)
            onClosingBox();
        shown.push_back(request.text);
        return int(app::ButtonOk);
    });
    FormQuillmere->Controls().hideOutputCheckBox->setChecked(hide);
    const Clock::time_point start = Clock::now();
    FormQuillmere->Controls().generateButton->click();
    const double seconds = SecondsSince(start);
    app::testing::SetBoxHandler(nullptr);
    if (shown.size() != 1 || shown.front() != batch::kAllConvertedMessage)
        Fail("the batch did not convert every PDF: " + (shown.empty() ? "no box" : shown.back()));
    return seconds;
}

} // namespace bench
