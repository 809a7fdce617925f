#include "about/about_window.h"
#include "about/web_addresses.h"
#include "app/shell.h"
#include "tests/support/layout_checks.h"
#include "tests/support/test_support.h"
#include "tests/update/fake_resolver.h"
#include "tests/update/scripted_http_server.h"
#include "update/update_checker.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <vector>

namespace {
// The About window under test, made and destroyed by each test.
AboutWindow* aboutWindow = nullptr;
} // namespace

namespace {

const QString kHost = QStringLiteral(QUILLMERE_MAKER_HOST);
const QString kVisitPage =
    QStringLiteral("http://") + kHost + QStringLiteral("/GeneralTools/SoftwareQuillmere.php?b2=1");

const QString kDescription = QStringLiteral(
    "Quillmere is a freeware win32 application that converts any pdf into Djvu.\r"
    "Djvu files are generally smaller than the pdf files and are good looking.\r"
    "Quillmere from the version 2.0 is portable and come to two flavors Windows and Linux. \r"
    "Quillmere is based on pdf2djvu (http://jwilk.net/software/pdf2djvu).");

const QString kThanks = QStringLiteral("I would like to thanks personally Jakub Wilk,\r"
                                       "the author of pdf2djvu, which responded to\r"
                                       "all of my questions. Without him this project\r"
                                       "would not be possible to make.");

const QStringList kMemoLines = {
    QStringLiteral("How to use : "),
    QStringLiteral("1. Just run Quillmere. "),
    QStringLiteral("2. Load your pdf files"),
    QStringLiteral("3. Press the convert button and wait :)"),
    QStringLiteral("4. You are done"),
    QString(),
    QStringLiteral("Tips : "),
    QStringLiteral("1. The output files are in the same location where pdf files are. "),
    QStringLiteral("Example : "),
    QStringLiteral("c:\\mydocs\\1.pdf "),
    QStringLiteral("c:\\mydocs\\1.djvu"),
    QStringLiteral(
        "2. A really nice djvu viewer is windjview ( http://windjview.sourceforge.net/ )"),
    QStringLiteral("3. From the version 2.0 and above Quillmere is portable."),
    QStringLiteral("4. The convertion is a slow so give some time."),
};

// Every address handed to the shell, with the window it was handed for.
struct ShellCall {
    QWidget* window;
    QString address;
};

class RecordedShell {
public:
    RecordedShell() {
        app::testing::SetShellHandler([this](QWidget* window, const QString& address) {
            calls.push_back({window, address});
        });
    }
    ~RecordedShell() { app::testing::SetShellHandler(nullptr); }
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

    std::vector<ShellCall> calls;
};

template <class T> T* Control(const char* name) {
    T* control = aboutWindow ? aboutWindow->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!control)
        qFatal("the About window has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

// Clicks a control the way the user does: a button or a label that takes a click.
void Click(const char* name) {
    QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton);
}

// Whether libcurl is mapped into this process.
bool LibcurlLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos)
            return true;
    return false;
}

// The client area is what is centred: the frame is not known before the first show.
bool CentredOnDesktop(const QWidget* window) {
    const QRect desktop = window->screen()->availableGeometry();
    return (window->geometry().center() - desktop.center()).manhattanLength() <= 2;
}

const QString kWindow = QStringLiteral("AboutWindow");
const QString kGroup = QStringLiteral("thanksGroupBox");

// The controls as the layout plans them: each at its place in its parent's client area, the
// labels that size themselves to their text at the size that they have in the design font.
const std::vector<test_support::PlannedControl> kPlan = {
    {.name = "versionLabel",
     .parent = kWindow,
     .rect = {360, 120, 17, 14},
     .caption = "2.1",
     .sizedToText = true},
    {.name = "donateImage", .parent = kWindow, .rect = {319, 484, 64, 32}, .link = true},
    {.name = "descriptionLabel",
     .parent = kWindow,
     .rect = {96, 8, 1, 14},
     .caption = kDescription,
     .sizedToText = true},
    {.name = "portrait", .parent = kWindow, .rect = {8, 8, 80, 90}},
    {.name = "portraitCaption",
     .parent = kWindow,
     .rect = {16, 104, 57, 14},
     .caption = "Olvastre",
     .sizedToText = true},
    {.name = "madeByLabel",
     .parent = kWindow,
     .rect = {8, 120, 49, 14},
     .caption = "Made By :",
     .sizedToText = true},
    {.name = "makerLink",
     .parent = kWindow,
     .rect = {88, 120, 40, 14},
     .caption = "Velnoth",
     .sizedToText = true,
     .link = true},
    {.name = "currentVersionLabel",
     .parent = kWindow,
     .rect = {216, 120, 86, 14},
     .caption = "Current Version : ",
     .sizedToText = true},
    {.name = "visitButton",
     .parent = kWindow,
     .rect = {8, 488, 123, 25},
     .caption = "Visit " + kHost},
    {.name = "checkVersionButton",
     .parent = kWindow,
     .rect = {557, 488, 123, 25},
     .caption = "Check version"},
    {.name = "usageTips", .parent = kWindow, .rect = {8, 144, 672, 208}},
    {.name = "thanksGroupBox",
     .parent = kWindow,
     .rect = {8, 352, 672, 128},
     .caption = "Special Thanks :"},
    {.name = "thanksLabel", .parent = kGroup, .rect = {6, 16, 280, 85}, .caption = kThanks},
    {.name = "converterLink",
     .parent = kGroup,
     .rect = {6, 0, 63, 17},
     .caption = "pdf2djvu",
     .sizedToText = true,
     .link = true},
    {.name = "djvuLibreLink",
     .parent = kGroup,
     .rect = {302, 0, 72, 17},
     .caption = "DjVuLibre",
     .sizedToText = true,
     .link = true},
    {.name = "popplerLink",
     .parent = kGroup,
     .rect = {302, 28, 56, 17},
     .caption = "Poppler",
     .sizedToText = true,
     .link = true},
    {.name = "pstreamsLink",
     .parent = kGroup,
     .rect = {302, 54, 68, 17},
     .caption = "pstreams",
     .sizedToText = true,
     .link = true},
    {.name = "djvuLibreDescription",
     .parent = kGroup,
     .rect = {382, 0, 281, 17},
     .caption = "A open source implementation of DjVu",
     .sizedToText = true},
    {.name = "popplerDescription",
     .parent = kGroup,
     .rect = {382, 28, 169, 17},
     .caption = "A PDF rendering library",
     .sizedToText = true},
    {.name = "pstreamsDescription",
     .parent = kGroup,
     .rect = {382, 54, 241, 17},
     .caption = "A POSIX Process Control in C++",
     .sizedToText = true},
};

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        aboutWindow = new AboutWindow;
        aboutWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(aboutWindow));
    }

    void cleanup() {
        delete aboutWindow;
        aboutWindow = nullptr;
    }

    // Making the window loads no libcurl: the first check does. First here, before any other
    // test has made a checker.
    void libcurlLoadedByTheFirstCheck() {
        QVERIFY(!LibcurlLoaded());
        ScriptedHttpServer server;
        server.Reply("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n2.1");
        QCOMPARE(update::UpdateChecker().GetPage("127.0.0.1", web_addresses::VersionPagePath,
                                                 server.Port()),
                 std::string("2.1"));
        QVERIFY(LibcurlLoaded());
    }

    void window() {
        QCOMPARE(aboutWindow->windowTitle(), QStringLiteral("About"));
        QCOMPARE(aboutWindow->size(), QSize(689, 519));
        QCOMPARE(aboutWindow->minimumSize(), QSize(689, 519));
        QCOMPARE(aboutWindow->maximumSize(), QSize(689, 519));
        const Qt::WindowFlags flags = aboutWindow->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!aboutWindow->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(aboutWindow->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    }

    void layout_data() { test_support::AddPlannedControls(kPlan); }

    // Each control as the layout makes it; where it stands is layoutFitsAnyFont's.
    void layout() {
        QFETCH(test_support::PlannedControl, planned);
        QWidget* control = Control<QWidget>(QTest::currentDataTag());
        QCOMPARE(control->parentWidget()->objectName(), planned.parent);
        if (planned.sizedToText) {
            QCOMPARE(control->size(), control->sizeHint());
        } else if (control->objectName() == QLatin1String("thanksLabel")) {
            // The thanks text's box, which its text fits at the desktop's font.
            QCOMPARE(control->size(), planned.rect.size());
        } else {
            // Controls widen to the right for their content; a group box grows downwards too.
            QVERIFY(control->width() >= planned.rect.width());
            if (qobject_cast<QGroupBox*>(control))
                QVERIFY(control->height() >= planned.rect.height());
            else
                QCOMPARE(control->height(), planned.rect.height());
        }
        if (const auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(LabelCaption(label), planned.caption);
        else if (const auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), planned.caption);
        else if (const auto* box = qobject_cast<QGroupBox*>(control))
            QCOMPARE(box->title(), planned.caption);
        control->ensurePolished();
        QCOMPARE(control->cursor().shape(),
                 planned.link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A link drawn as text is blue; one drawn as a picture has no text to colour.
        const auto* label = qobject_cast<QLabel*>(control);
        if (planned.link && label && label->pixmap().isNull())
            QCOMPARE(control->palette().color(control->foregroundRole()), QColor(Qt::blue));
    }

    void layoutFitsAnyFont_data() {
        QTest::addColumn<QFont>("font");
        // Wider captions in each, and taller lines in the bold one.
        QTest::newRow("the desktop's font") << QApplication::font();
        QTest::newRow("a larger bold font")
            << QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
        QTest::newRow("a monospaced font") << QFont(QStringLiteral("DejaVu Sans Mono"), 9);
    }

    // No control cuts its caption, leaves its group or overlaps another, and each keeps its
    // place relative to the others, whatever the font.
    void layoutFitsAnyFont() {
        QFETCH(QFont, font);
        const QFont desktopFont = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktopFont); });
        delete aboutWindow;
        QApplication::setFont(font);
        aboutWindow = new AboutWindow;

        for (const test_support::PlannedControl& place : kPlan) {
            const QString problem = test_support::PlaceProblem(aboutWindow, kPlan, place);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        const QString problem = test_support::SiblingProblem(aboutWindow, kPlan);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The check button, the memo and the thanks group end at one edge.
        const int edge = Control<QWidget>("usageTips")->geometry().right();
        QCOMPARE(Control<QWidget>("checkVersionButton")->geometry().right(), edge);
        QCOMPARE(Control<QWidget>("thanksGroupBox")->geometry().right(), edge);
        QCOMPARE(aboutWindow->minimumSize(), aboutWindow->maximumSize());
        QVERIFY(aboutWindow->width() >= 689 && aboutWindow->height() >= 519);
    }

    void layoutFitsAnyTextSize_data() { test_support::AddTextSizes(); }

    // The same in every font at each text size that the desktop offers, whose larger fonts
    // need taller rows and a wider thanks text.
    void layoutFitsAnyTextSize() {
        QFETCH(int, dotsPerInch);
        const QString failure = test_support::FailureAtTextSize("layoutFitsAnyFont", dotsPerInch);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The pictures stand at their own size in the top left corner of their controls: the
    // portrait's control shows the top 90 of its 99 rows.
    void pictures_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("lastShown");
        QTest::newRow("portrait") << QSize(78, 99) << QPoint(77, 89);
        QTest::newRow("donateImage") << QSize(62, 30) << QPoint(40, 20);
    }

    void pictures() {
        QFETCH(QSize, size);
        QFETCH(QPoint, lastShown);
        QLabel* image = Control<QLabel>(QTest::currentDataTag());
        const QImage picture = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), size);
        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint point : {QPoint(5, 5), QPoint(30, 15), lastShown})
            QCOMPARE(shown.pixel(point), picture.pixel(point));
    }

    void links_data() {
        QTest::addColumn<QString>("address");
        const QString donation =
            QStringLiteral("https://www.paypal.com/cgi-bin/webscr?cmd=_xclick&business=") +
            QString::fromStdString(web_addresses::EncodeAccount(web_addresses::PaymentAccount())) +
            QStringLiteral("&item_name=Velnoth&no_shipping=0&no_note=1&tax=0&currency_code=EUR"
                           "&lc=GB&bn=PP%2dDonationsBF&charset=UTF%2d8");
        QTest::newRow("visitButton") << kVisitPage;
        QTest::newRow("makerLink") << kVisitPage;
        QTest::newRow("donateImage") << donation;
        QTest::newRow("converterLink") << QStringLiteral("http://jwilk.net/software/pdf2djvu");
        QTest::newRow("djvuLibreLink") << QStringLiteral("http://djvu.sourceforge.net/");
        QTest::newRow("popplerLink") << QStringLiteral("http://poppler.freedesktop.org/");
        QTest::newRow("pstreamsLink") << QStringLiteral("http://pstreams.sourceforge.net/");
    }

    // Each link opens its address once, for the About window whichever control was clicked,
    // and tells the user nothing (the shell here opens nothing, as when no browser is set up).
    void links() {
        QFETCH(QString, address);
        test_support::ScriptedBoxes boxes;
        RecordedShell shell;
        Click(QTest::currentDataTag());
        QCOMPARE(shell.calls.size(), size_t(1));
        QCOMPARE(shell.calls[0].address, address);
        QCOMPARE(shell.calls[0].window, static_cast<QWidget*>(aboutWindow));
        QVERIFY(boxes.Shown().empty());
        QVERIFY(aboutWindow->isVisible());
    }

    void makerNameOpensWhatVisitOpens() {
        RecordedShell shell;
        Click("makerLink");
        Click("visitButton");
        QCOMPARE(shell.calls.size(), size_t(2));
        QCOMPARE(shell.calls[0].address, shell.calls[1].address);
        QVERIFY(shell.calls[0].address.endsWith(QLatin1String("?b2=1")));
    }

    void paymentAccount_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("business");
        QTest::newRow("www") << "www.example.com"
                             << "donate%40example%2ecom";
        QTest::newRow("no www") << "example.org"
                                << "donate%40example%2eorg";
        QTest::newRow("hyphen, subdomains") << "www.my-site.co.uk"
                                            << "donate%40my-site%2eco%2euk";
    }

    void paymentAccount() {
        QFETCH(QString, host);
        QFETCH(QString, business);
        const std::string hostText = host.toStdString();
        QCOMPARE(QString::fromStdString(
                     web_addresses::EncodeAccount(web_addresses::PaymentAccount(hostText))),
                 business);
        QVERIFY(web_addresses::DonationPage(hostText).contains("&business=" + business + "&"));
    }

    void memo() {
        auto* memo = Control<QPlainTextEdit>("usageTips");
        QCOMPARE(memo->document()->blockCount(), 14);
        QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')), kMemoLines);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral("typed"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')), kMemoLines);
    }

    // The captions hold lone carriage returns; the window shows four lines for each.
    void multiLineTexts_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("descriptionLabel") << kDescription;
        QTest::newRow("thanksLabel") << kThanks;
    }

    void multiLineTexts() {
        QFETCH(QString, caption);
        const QLabel* label = Control<QLabel>(QTest::currentDataTag());
        QCOMPARE(LabelCaption(label), caption);
        QCOMPARE(caption.count(QLatin1Char('\r')), 3);
        QVERIFY(!caption.contains(QLatin1Char('\n')));
        const QStringList shown = label->text().split(QLatin1Char('\n'));
        QCOMPARE(shown, caption.split(QLatin1Char('\r')));
        QVERIFY(label->height() >= 4 * label->fontMetrics().lineSpacing());
    }

    void versionLabel() { QCOMPARE(LabelCaption(Control<QLabel>("versionLabel")), "2.1"); }

    void closeHidesAndShowCentresAgain() {
        QVERIFY(CentredOnDesktop(aboutWindow));
        const QPointer<AboutWindow> window = aboutWindow;
        window->move(window->pos() + QPoint(40, 30));
        QVERIFY(!CentredOnDesktop(window));

        QVERIFY(window->close());
        QCoreApplication::processEvents();
        QVERIFY(window);
        QVERIFY(!window->isVisible());

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(CentredOnDesktop(window));
        QCOMPARE(LabelCaption(Control<QLabel>("descriptionLabel")), kDescription);
        QCOMPARE(LabelCaption(Control<QLabel>("thanksLabel")), kThanks);
        QCOMPARE(Control<QPlainTextEdit>("usageTips")->toPlainText().split('\n'), kMemoLines);
    }

    // The Visit button has the focus whenever the window is shown; Tab then goes through the
    // check button and the memo.
    void focusAndTabOrder() {
        aboutWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(aboutWindow));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("visitButton"));
        for (const char* next :
             {"checkVersionButton", "usageTips", "visitButton", "checkVersionButton"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Control<QWidget>(next));
        }

        aboutWindow->close();
        aboutWindow->show();
        aboutWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(aboutWindow));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("visitButton"));
    }

    // The check waits for its answer with both windows live. While the lookup of the maker's
    // host hangs, a second click on the button meets the single checker, the window can be
    // closed, and the event loop around the check can be told to end (as closing the main window
    // does); the check still ends as it would have, with its box, and only then the loop ends.
    void windowLiveWhileTheCheckWaits() {
        QVERIFY2(fake_resolver::Interposes(), "a held lookup would reach a real name server");
        fake_resolver::HeldLookup lookup(QUILLMERE_MAKER_HOST);
        test_support::ScriptedBoxes boxes;
        QEventLoop loop; // stands for the program's own
        bool checkEnded = false;
        bool handledWhileWaiting = false;
        bool countedWhileWaiting = false;
        bool released = false;
        QTimer::singleShot(0, &loop, [&] {
            lookup.WhenBlocked([&] {
                handledWhileWaiting = !checkEnded;
                countedWhileWaiting = update::UpdateChecker::LiveCount() == 1;
                Click("checkVersionButton");
                aboutWindow->close();
                loop.quit();
                released = lookup.Release();
            });
            Click("checkVersionButton");
            checkEnded = true;
        });
        loop.exec();

        QVERIFY(handledWhileWaiting);
        QVERIFY(countedWhileWaiting);
        QVERIFY(released);
        QVERIFY(checkEnded);
        QCOMPARE(update::UpdateChecker::LiveCount(), 0);
        QVERIFY(!aboutWindow->isVisible());
        QCOMPARE(boxes.Shown().size(), size_t(2));
        QCOMPARE(boxes.Shown()[0].text, std::string("Max Updaters created"));
        QCOMPARE(
            boxes.Shown()[1].text,
            "You are Offline. Connect to internet and retry. Error : Could not resolve host: " +
                std::string(QUILLMERE_MAKER_HOST));
    }

    // With a checker alive, the check button's own checker can't be made: the user is told so,
    // and no checker is left behind.
    void checkVersionWhileAnotherCheckerLivesMakesNone() {
        test_support::ScriptedBoxes boxes;
        const std::unique_ptr<update::UpdateChecker> alive = update::UpdateChecker::Create();
        QVERIFY(alive);
        Click("checkVersionButton");
        QCOMPARE(boxes.Shown().size(), size_t(1));
        QCOMPARE(boxes.Shown()[0].text, std::string("Max Updaters created"));
        QCOMPARE(update::UpdateChecker::LiveCount(), 1);
    }
};

QUILLMERE_TEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
