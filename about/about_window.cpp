#include "about/about_window.h"

#include "about/web_addresses.h"
#include "app/centre_on_screen.h"
#include "app/error_box.h"
#include "app/fit_layout.h"
#include "app/line_breaks.h"
#include "app/shell.h"
#include "forms/form_resources.h"
#include "ui_about_window.h"
#include "update/update_checker.h"

#include <QShowEvent>

namespace {

// The label property that keeps a caption whose shown text differs from it.
constexpr char CaptionProperty[] = "caption";

// The full name of the converter's author, whom the thanks text names.
constexpr char ConverterAuthor[] = "Jakub Wilk";

// Sets a label's caption. The texts of this window separate their lines by lone carriage
// returns, which a label would draw as blanks: it shows them as line breaks instead.
void SetLabelCaption(QLabel* label, const QString& caption) {
    label->setProperty(CaptionProperty, caption);
    label->setText(app::WithLineFeeds(caption));
}

QString DescriptionText() {
    return QStringLiteral(
               "Quillmere is a freeware win32 application that converts any pdf into Djvu.\r"
               "Djvu files are generally smaller than the pdf files and are good looking.\r"
               "Quillmere from the version 2.0 is portable and come to two flavors Windows and "
               "Linux. \r"
               "Quillmere is based on pdf2djvu (") +
           QLatin1String(web_addresses::ConverterPage) + QStringLiteral(").");
}

// Opens a web address in the user's default browser, on behalf of the given window. Nothing is
// reported when it can't be opened: the desktop has already told the user what there is to tell.
void OpenUrl(QWidget* window, const QString& address) {
    app::ShellOpen(window, address);
}

QString ThanksText() {
    return QStringLiteral("I would like to thanks personally ") + QLatin1String(ConverterAuthor) +
           QStringLiteral(",\r"
                          "the author of pdf2djvu, which responded to\r"
                          "all of my questions. Without him this project\r"
                          "would not be possible to make.");
}

} // namespace

QString LabelCaption(const QLabel* label) {
    const QVariant caption = label->property(CaptionProperty);
    return caption.isValid() ? caption.toString() : label->text();
}

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::AboutWindow>()) {
    InitFormResources();
    // A window of its own with only a close box; closing it hides it and never ends the program.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui_->setupUi(this);
    // The layout cannot know the host that the build names.
    ui_->visitButton->setText(QStringLiteral("Visit ") + QLatin1String(web_addresses::MakerHost));
    connect(ui_->visitButton, &QPushButton::clicked, this, &AboutWindow::VisitMakerSite);
    connect(ui_->makerLink, &app::ClickableLabel::clicked, this, &AboutWindow::VisitMakerSite);
    connect(ui_->checkVersionButton, &QPushButton::clicked, this, &AboutWindow::CheckVersion);
    const std::pair<app::ClickableLabel*, QString> links[] = {
        {ui_->donateImage, web_addresses::DonationPage()},
        {ui_->converterLink, QLatin1String(web_addresses::ConverterPage)},
        {ui_->djvuLibreLink, QLatin1String(web_addresses::DjVuLibrePage)},
        {ui_->popplerLink, QLatin1String(web_addresses::PopplerPage)},
        {ui_->pstreamsLink, QLatin1String(web_addresses::PstreamsPage)},
    };
    for (const auto& [label, address] : links)
        connect(label, &app::ClickableLabel::clicked, this,
                [this, address] { OpenUrl(this, address); });
    app::Guarded([this] { FillTexts(); });
    // Every label but the thanks text sizes itself to its text, in whatever font the desktop
    // gives it; the thanks text keeps its fixed box. The Visit button widens for the host name.
    app::FitLayout(this);
    setFixedSize(size());
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::FillTexts() {
    SetLabelCaption(ui_->descriptionLabel, DescriptionText());
    SetLabelCaption(ui_->thanksLabel, ThanksText());
}

void AboutWindow::showEvent(QShowEvent* event) {
    // A show that the window system makes (a restore) keeps the place and focus that the user
    // left; only the program's own show centres the window.
    if (!event->spontaneous()) {
        app::CentreOnScreen(this);
        ui_->visitButton->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(event);
}

void AboutWindow::CheckVersion() {
    // While the check waits for its page, both windows stay live: this window may be closed
    // (it only hides, and stays until the program ends) and the button clicked again, which
    // meets the checker that lives here until the check has ended.
    app::Guarded([this] {
        const std::unique_ptr<update::UpdateChecker> updater = update::UpdateChecker::Create();
        if (!updater)
            return;
        updater->CheckForUpdate(this, LabelCaption(ui_->versionLabel).toStdString(),
                                web_addresses::MakerHost, web_addresses::VersionPagePath,
                                web_addresses::ProgramPage());
    });
}

void AboutWindow::VisitMakerSite() {
    OpenUrl(this, web_addresses::VisitPage());
}
