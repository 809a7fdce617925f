#pragma once

#include "app/open_dialog.h"

#include <QWidget>
#include <memory>

namespace Ui {
class FormQuillmere;
}

// The main window: the list of PDF files, the ten conversion options, and the batch.
// The options live in the controls alone; the batch and the settings file read them there.
class TFormQuillmere : public QWidget {
    Q_OBJECT
public:
    explicit TFormQuillmere(QWidget* parent = nullptr);
    ~TFormQuillmere() override;

    Ui::FormQuillmere& Controls() { return *ui_; }

    // Writes the ten options to the settings file beside the executable; reads them back into
    // the controls. Errors leave them as base::AppError for the default error handler.
    void SaveSettings();
    void LoadSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The controls' handlers, connected in the constructor.
    void ButtonAboutClick();
    void ButtonGenerateDJVUClick();
    void ButtonSetDefaultSettingsClick();
    void ButtonAddPdfClick();
    void ButtonRemoveAllClick();
    void ButtonRemoveSelectedPDFSClick();
    void CheckBoxSelectPagesClick();

    void FormCreate();
    void FormClose();
    void GenerateDjvu();

    std::unique_ptr<Ui::FormQuillmere> ui_;
    app::OpenDialog JvOpenDialogpdf;
    bool batchRunning_ = false;
    bool centred_ = false;
};

// The single main window, set by the start-up before the window is constructed.
extern TFormQuillmere* FormQuillmere;
