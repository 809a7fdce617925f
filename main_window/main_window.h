#pragma once

#include "app/open_dialog.h"

#include <QWidget>
#include <memory>

namespace Ui {
class MainWindow;
}

// The main window: the list of PDF files, the ten conversion options, and the batch.
// The options live in the controls alone; the batch and the settings file read them there.
// Closing it saves the options and ends the program, once a batch that runs has ended.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow& Controls() { return *ui_; }

    // Writes the ten options to the settings file beside the executable; reads them back into
    // the controls. Errors leave them as base::AppError for the default error handler.
    void SaveSettings();
    void LoadSettings();

Q_SIGNALS:
    // The About button was pressed: the About window is to be shown in front.
    void aboutRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The controls' handlers, connected in the constructor.
    void ConvertList();
    void RestoreDefaultOptions();
    void AddPdfs();
    void RemoveAllPdfs();
    void RemoveSelectedPdfs();
    void EnablePageRange();

    void LoadInitialOptions();
    void RunBatch();

    std::unique_ptr<Ui::MainWindow> ui_;
    app::OpenDialog pdfDialog_;
    bool batchRunning_ = false;
    bool closing_ = false; // closed while a batch ran: the program ends when the batch does
    bool centred_ = false;
};
