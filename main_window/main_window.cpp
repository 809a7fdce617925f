#include "main_window/main_window.h"

#include "app/application.h"
#include "app/centre_on_screen.h"
#include "app/error_box.h"
#include "app/fit_layout.h"
#include "app/message_box.h"
#include "app/place_beside.h"
#include "app/progress_position.h"
#include "batch/batch.h"
#include "forms/form_resources.h"
#include "main_window/option_controls.h"
#include "settings/settings_file.h"
#include "ui_main_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QScopeGuard>

namespace {

// The list keeps each path as the file system names it (8-bit); the text shown is its
// decoded form, which may differ for names that are not valid UTF-8.
constexpr int kPathRole = Qt::UserRole;

void AppendEntry(QTreeWidget* list, const std::string& path) {
    auto* item = new QTreeWidgetItem(list);
    item->setData(0, kPathRole, QByteArray::fromStdString(path));
    item->setText(0, QFile::decodeName(QByteArray::fromStdString(path)));
}

std::string EntryPath(const QTreeWidgetItem* item) {
    return item->data(0, kPathRole).toByteArray().toStdString();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MainWindow>()) {
    InitFormResources();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui_->pdfList->setColumnWidth(0, 340);
    app::FitLayout(this);
    setFixedSize(size());
    pdfDialog_.filter = QStringLiteral("*.pdf");
    pdfDialog_.multiSelect = true;
    pdfDialog_.detailView = true;
    ui_->pdfList->setFocus();
    connect(ui_->addPdfButton, &QPushButton::clicked, this, &MainWindow::AddPdfs);
    connect(ui_->removeSelectedButton, &QPushButton::clicked, this,
            &MainWindow::RemoveSelectedPdfs);
    connect(ui_->removeAllButton, &QPushButton::clicked, this, &MainWindow::RemoveAllPdfs);
    connect(ui_->defaultSettingsButton, &QPushButton::clicked, this,
            &MainWindow::RestoreDefaultOptions);
    connect(ui_->selectPagesCheckBox, &QCheckBox::toggled, this, &MainWindow::EnablePageRange);
    connect(ui_->aboutButton, &QPushButton::clicked, this, &MainWindow::aboutRequested);
    connect(ui_->generateButton, &QPushButton::clicked, this, &MainWindow::ConvertList);
    app::Guarded([this] { LoadInitialOptions(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        app::CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

void MainWindow::LoadInitialOptions() {
    ui_->resolutionSpinBox->setValue(options::ConversionOptions().resolution);
    LoadSettings();
}

void MainWindow::SaveSettings() {
    settings::WriteSettingsFile(settings::SettingsPath(app::ExeDir()), ReadOptions(*ui_));
}

void MainWindow::LoadSettings() {
    options::ConversionOptions values = ReadOptions(*ui_);
    // What was read before a value that does not convert still reaches the controls.
    const auto apply = qScopeGuard([&] { WriteOptions(*ui_, values); });
    settings::ReadSettingsFile(settings::SettingsPath(app::ExeDir()), values);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A save that fails keeps the window open and the program running; the next close retries.
    bool saved = false;
    app::Guarded([this, &saved] {
        SaveSettings();
        saved = true;
    });
    if (!saved) {
        event->ignore();
        return;
    }
    if (batchRunning_) {
        // The batch runs on to its end with the window on screen; it ends the program then.
        closing_ = true;
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::AddPdfs() {
    app::Guarded([this] {
        pdfDialog_.Execute(this);
        const std::vector<std::string>& files = pdfDialog_.Files();
        if (files.empty()) {
            app::ShowMessage("Select at least one pdf");
            return;
        }
        for (const std::string& file : files)
            AppendEntry(ui_->pdfList, file);
    });
}

void MainWindow::RemoveSelectedPdfs() {
    app::Guarded([this] {
        QTreeWidget* list = ui_->pdfList;
        // From the last entry to the first, so a deletion never moves one yet to be looked at.
        for (int position = list->topLevelItemCount() - 1; position >= 0; --position) {
            if (list->topLevelItem(position)->isSelected())
                delete list->takeTopLevelItem(position);
        }
    });
}

void MainWindow::RemoveAllPdfs() {
    app::Guarded([this] { ui_->pdfList->clear(); });
}

void MainWindow::RestoreDefaultOptions() {
    app::Guarded([this] { WriteOptions(*ui_, options::ConversionOptions()); });
}

void MainWindow::EnablePageRange() {
    app::Guarded([this] {
        ui_->firstPageSpinBox->setEnabled(ui_->selectPagesCheckBox->isChecked());
        ui_->lastPageSpinBox->setEnabled(ui_->selectPagesCheckBox->isChecked());
    });
}

void MainWindow::ConvertList() {
    app::Guarded([this] { RunBatch(); });
}

void MainWindow::RunBatch() {
    ui_->generateButton->setEnabled(false);
    batchRunning_ = true;
    // The batch's controls go back however the batch ends, an unexpected error included.
    const auto end = qScopeGuard([this] {
        batchRunning_ = false;
        ui_->generateButton->setEnabled(true);
        ui_->progressBar->setValue(0);
        if (closing_) {
            // The main window was closed while the batch ran: the program ends now.
            hide();
            QCoreApplication::quit();
        }
    });

    QTreeWidget* list = ui_->pdfList;
    const int count = list->topLevelItemCount();
    if (count < 1) {
        app::ShowMessage("Please load at least one pdf.");
        return;
    }
    // The entries listed now are the batch's, in their order, as long as they stay listed:
    // removing one while the batch runs moves the later ones up, and none of them may be
    // passed over for it.
    std::vector<QPersistentModelIndex> entries;
    for (int row = 0; row < count; ++row)
        entries.emplace_back(list->model()->index(row, 0));
    batch::Batch batch(app::ExeDir(), ReadOptions(*ui_));
    ui_->progressBar->setMinimum(0);
    ui_->progressBar->setMaximum(count);
    ui_->progressBar->setValue(0);

    for (int entry = 1; entry <= count; ++entry) {
        if (const QPersistentModelIndex& index = entries[std::size_t(entry - 1)]; index.isValid())
            batch.Convert(EntryPath(list->topLevelItem(index.row())),
                          ui_->hideOutputCheckBox->isChecked(), app::WindowToAvoid::Of(*this));
        app::SetProgressPosition(ui_->progressBar, entry);
    }
    batch.Finish();
    const batch::BatchReport& report = batch.Report();
    if (report.AllConverted())
        app::ShowMessage(report.Text());
    else
        app::ShowBox({app::Title(), report.Text(), app::BoxIcon::Warning, {app::ButtonOk}});
}
