#include "startup/start_up.h"

#include "about/form_about.h"
#include "app/abrupt_end_handling.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/show_in_front.h"
#include "main_window/form_quillmere.h"

namespace startup {

void CreateForms() {
    FormQuillmere = new TFormQuillmere();
    FormAbout = new TFormAbout();
}

void DestroyForms() {
    delete FormAbout;
    FormAbout = nullptr;
    delete FormQuillmere;
    FormQuillmere = nullptr;
}

int RunProgram(int argc, char** argv) {
    app::Application application(argc, argv);
    const app::AbruptEndHandling abruptEnd;
    return RunForms();
}

int RunForms() {
    try {
        CreateForms();
    } catch (...) {
        // A window that cannot be built ends the program, whatever the answer to the box.
        app::HandleCurrentException();
        DestroyForms();
        return 1;
    }
    app::ShowInFront(FormQuillmere);
    const int status = QCoreApplication::exec();
    DestroyForms();
    return status;
}

} // namespace startup
