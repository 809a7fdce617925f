// A program that runs one batch as the real one would, for the tests of its abrupt ends. The
// executable's directory is QUILLMERE_EXE_DIR; the PDFs are the arguments. It adds them, shows
// the main window and presses "Generate DJVU"; while the first converter is held (FAKE_GATE,
// made in $TMPDIR) the program's temporary directory becomes SCRATCH_TMPDIR, and the program
// is ended as ABRUPT_END says: "SIGTERM", "SIGINT", "SIGHUP" (sent to itself), "cancel" (an
// error whose box is answered Cancel) or "x" (the X server, whose id is X_SERVER_PID, is
// killed). Ending normally, it exits 0: a failure of the test.
#include "app/abrupt_end_handling.h"
#include "app/error_box.h"
#include "app/open_dialog.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"
#include "tests/support/converter_gate.h"
#include "tests/support/test_support.h"
#include "ui_main_window.h"

#include <csignal>
#include <map>

int main(int argc, char** argv) {
    // As started from a terminal, whatever ran the tests.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    app::Application application(argc, argv);
    const app::AbruptEndHandling abruptEnd;
    app::testing::SetExeName(qgetenv("QUILLMERE_EXE_DIR").toStdString() + "quillmere");
    const std::vector<std::string> pdfs(argv + 1, argv + argc);
    const QByteArray how = qgetenv("ABRUPT_END");
    const std::map<QByteArray, int> signals = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

    test_support::ScriptedBoxes boxes;
    boxes.Answer(app::ButtonCancel);
    const test_support::ConverterGate gate([&](int) {
        if (how == "cancel")
            app::HandleError("Something went wrong");
        else if (how == "x")
            ::kill(qgetenv("X_SERVER_PID").toInt(), SIGKILL);
        else if (signals.count(how))
            ::raise(signals.at(how));
    });
    qputenv("TMPDIR", qgetenv("SCRATCH_TMPDIR"));

    const startup::ProgramWindows windows;
    app::testing::SetFileDialogHandler([&pdfs](const app::OpenDialog&) { return pdfs; });
    windows.Main().Controls().addPdfButton->click();
    windows.Main().show();
    windows.Main().Controls().generateButton->click();
    return 0;
}
