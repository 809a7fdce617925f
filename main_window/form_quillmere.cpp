#include "main_window/form_quillmere.h"

#include "about/form_about.h"
#include "app/application.h"
#include "app/centre_on_screen.h"
#include "app/error_box.h"
#include "app/fit_layout.h"
#include "app/message_box.h"
#include "app/place_beside.h"
#include "app/progress_position.h"
#include "app/show_in_front.h"
#include "batch/batch.h"
#include "forms/form_resources.h"
#include "main_window/option_controls.h"
#include "settings/settings_file.h"
#include "ui_form_quillmere.h"

#include <QCloseEvent>
#include <QFile>
#include <QScopeGuard>

TFormQuillmere* FormQuillmere = nullptr;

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

TFormQuillmere::TFormQuillmere(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FormQuillmere>()) {
    InitFormResources();
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui_->ListViewPDF->setColumnWidth(0, 340);
    app::FitLayout(this);
    setFixedSize(size());
    JvOpenDialogpdf.filter = QStringLiteral("*.pdf");
    JvOpenDialogpdf.multiSelect = true;
    JvOpenDialogpdf.detailView = true;
    ui_->ListViewPDF->setFocus();
    connect(ui_->ButtonAddPdf, &QPushButton::clicked, this, &TFormQuillmere::ButtonAddPdfClick);
    connect(ui_->ButtonRemoveSelectedPDFS, &QPushButton::clicked, this,
            &TFormQuillmere::ButtonRemoveSelectedPDFSClick);
    connect(ui_->ButtonRemoveAll, &QPushButton::clicked, this,
            &TFormQuillmere::ButtonRemoveAllClick);
    connect(ui_->ButtonSetDefaultSettings, &QPushButton::clicked, this,
            &TFormQuillmere::ButtonSetDefaultSettingsClick);
    connect(ui_->CheckBoxSelectPages, &QCheckBox::toggled, this,
            &TFormQuillmere::CheckBoxSelectPagesClick);
    connect(ui_->ButtonAbout, &QPushButton::clicked, this, &TFormQuillmere::ButtonAboutClick);
    connect(ui_->ButtonGenerateDJVU, &QPushButton::clicked, this,
            &TFormQuillmere::ButtonGenerateDJVUClick);
    app::Guarded([this] { FormCreate(); });
}

TFormQuillmere::~TFormQuillmere() = default;

void TFormQuillmere::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        app::CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

void TFormQuillmere::FormCreate() {
    ui_->JvValidateEditRes->setValue(options::ConversionOptions().resolution);
    LoadSettings();
}

void TFormQuillmere::SaveSettings() {
    settings::WriteSettingsFile(settings::SettingsPath(app::ExeDir()), ReadOptions(*ui_));
}

void TFormQuillmere::LoadSettings() {
    options::ConversionOptions values = ReadOptions(*ui_);
    // What was read before a value that does not convert still reaches the controls.
    const auto apply = qScopeGuard([&] { WriteOptions(*ui_, values); });
    settings::ReadSettingsFile(settings::SettingsPath(app::ExeDir()), values);
}

void TFormQuillmere::FormClose() {
    SaveSettings();
}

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
    if (batchRunning_) {
        // The batch runs on to its end with the window on screen; it ends the program then.
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TFormQuillmere::ButtonAboutClick() {
    app::Guarded([] {
        if (FormAbout)
            app::ShowInFront(FormAbout);
    });
}

void TFormQuillmere::ButtonAddPdfClick() {
    app::Guarded([this] {
        JvOpenDialogpdf.Execute(this);
        const std::vector<std::string>& files = JvOpenDialogpdf.Files();
        if (files.empty()) {
            app::ShowMessage("Select at least one pdf");
            return;
        }
        for (const std::string& file : files)
            AppendEntry(ui_->ListViewPDF, file);
    });
}

void TFormQuillmere::ButtonRemoveSelectedPDFSClick() {
    app::Guarded([this] {
        QTreeWidget* list = ui_->ListViewPDF;
        // From the last entry to the first, so a deletion never moves one yet to be looked at.
        for (int position = list->topLevelItemCount() - 1; position >= 0; --position) {
            if (list->topLevelItem(position)->isSelected())
                delete list->takeTopLevelItem(position);
        }
    });
}

void TFormQuillmere::ButtonRemoveAllClick() {
    app::Guarded([this] { ui_->ListViewPDF->clear(); });
}

void TFormQuillmere::ButtonSetDefaultSettingsClick() {
    app::Guarded([this] { WriteOptions(*ui_, options::ConversionOptions()); });
}

void TFormQuillmere::CheckBoxSelectPagesClick() {
    app::Guarded([this] {
        ui_->JvSpinEditFrom->setEnabled(ui_->CheckBoxSelectPages->isChecked());
        ui_->JvSpinEditTo->setEnabled(ui_->CheckBoxSelectPages->isChecked());
    });
}

void TFormQuillmere::ButtonGenerateDJVUClick() {
    app::Guarded([this] { GenerateDjvu(); });
}

void TFormQuillmere::GenerateDjvu() {
    ui_->ButtonGenerateDJVU->setEnabled(false);
    batchRunning_ = true;
    // The batch's controls go back however the batch ends, an unexpected error included.
    const auto end = qScopeGuard([this] {
        batchRunning_ = false;
        ui_->ButtonGenerateDJVU->setEnabled(true);
        ui_->ProgressBar->setValue(0);
        if (app::Terminated()) {
            // The main window was closed while the batch ran: the program ends now.
            hide();
            QCoreApplication::quit();
        }
    });

    QTreeWidget* list = ui_->ListViewPDF;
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
    ui_->ProgressBar->setMinimum(0);
    ui_->ProgressBar->setMaximum(count);
    ui_->ProgressBar->setValue(0);

    for (int entry = 1; entry <= count; ++entry) {
        if (const QPersistentModelIndex& index = entries[std::size_t(entry - 1)]; index.isValid())
            batch.Convert(EntryPath(list->topLevelItem(index.row())),
                          ui_->CheckBoxHide->isChecked(), app::WindowToAvoid::Of(*this));
        app::SetProgressPosition(ui_->ProgressBar, entry);
    }
    batch.Finish();
    const batch::BatchReport& report = batch.Report();
    if (report.AllConverted())
        app::ShowMessage(report.Text());
    else
        app::ShowBox({app::Title(), report.Text(), app::BoxIcon::Warning, {app::ButtonOk}});
}
