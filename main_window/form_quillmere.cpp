#include "main_window/form_quillmere.h"

#include "about/form_about.h"
#include "app/application.h"
#include "app/error_box.h"

#include "ui_form_quillmere.h"

#include <QCloseEvent>

TFormQuillmere* FormQuillmere = nullptr;

static void InitFormResources() { Q_INIT_RESOURCE(forms); }

TFormQuillmere::TFormQuillmere(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FormQuillmere>()) {
    InitFormResources();
    ui->setupUi(this);
    app::Guarded([this] { FormCreate(); });
}

TFormQuillmere::~TFormQuillmere() = default;

void TFormQuillmere::FormCreate() {
    ui->JvValidateEditRes->setValue(300);
    LoadSettings();
}
void TFormQuillmere::FormClose() { SaveSettings(); }
void TFormQuillmere::ButtonAboutClick() {}
void TFormQuillmere::ButtonGenerateDJVUClick() {}
void TFormQuillmere::ButtonSetDefaultSettingsClick() {}
void TFormQuillmere::ButtonAddPdfClick() {}
void TFormQuillmere::ButtonRemoveAllClick() {}
void TFormQuillmere::ButtonRemoveSelectedPDFSClick() {}
void TFormQuillmere::CheckBoxSelectPagesClick() {}
void TFormQuillmere::closeEvent(QCloseEvent* event) {
    // A save that fails keeps the window open and the program running; the next close retries.
    bool saved = false;
    app::Guarded([this, &saved] {
        FormClose();
        saved = true;
    });
    if (!saved) {
        event->ignore();
        return;
    }
    app::Terminate();
    if (batchRunning) {
        // The batch runs on to its end with the window on screen; it ends the program then.
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
