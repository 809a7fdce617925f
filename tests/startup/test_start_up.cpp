// Start-up: both windows built before the loop, only the main one shown, the loop ended by
// closing the main window, and an error at creation reported before any window shows.
#include "about/about_window.h"
#include "app/error_box.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"
#include "startup/start_up.h"
#include "tests/support/test_support.h"
#include "tests/update/fake_resolver.h"
#include "ui_main_window.h"
#include "update/update_checker.h"

#include <QPushButton>
#include <QTimer>

namespace {

// The program's window of the given class, while it exists.
template <class Window> Window* Find() {
    // Takes the first top-level widget that casts to the class, so it turns null once the window
    // is deleted, and the tests rely on that to prove the loop's end destroyed both windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    return nullptr;
}

MainWindow* Main() {
    return Find<MainWindow>();
}

AboutWindow* About() {
    return Find<AboutWindow>();
}

// Hidden top-level widgets do not count, so this stays false after the windows are built but
// before any is shown.
bool AnyWindowVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return true;
    return false;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void runsUntilTheMainWindowCloses();
    void closingTheAboutWindowOnlyHidesIt();
    void closingTheMainWindowDuringACheck();
    void creationErrorIsShownBeforeAnyWindow_data();
    void creationErrorIsShownBeforeAnyWindow();
};

// Runs after every test function; the exit handler set in creationErrorIsShownBeforeAnyWindow
// captures that test's locals by reference and must not outlive them.
void TestStartUp::cleanup() {
    app::testing::SetExitHandler(nullptr);
}

void TestStartUp::runsUntilTheMainWindowCloses() {
    test_support::TempExeDir exeDir;
    test_support::ScriptedBoxes boxes;
    bool mainShownAboutHidden = false;
    // A zero-delay shot fires only once RunWindows has entered its event loop, so the checks see
    // the windows as the loop shows them.
    QTimer::singleShot(0, this, [&] {
        mainShownAboutHidden = Main() && Main()->isVisible() && About() && !About()->isVisible();
        Main()->Controls().aboutButton->click(); // the About window goes with the program
        Main()->close();
    });
    // RunWindows returns here only after the main window's close ends the loop, with status 0.
    QCOMPARE(startup::RunWindows(), 0);
    QVERIFY(mainShownAboutHidden);
    QVERIFY(!Main());
    QVERIFY(!About());
    QVERIFY(boxes.Shown().empty());
    // Closing the main window wrote the options.
    QCOMPARE(test_support::ReadFile(exeDir.Dir() + "QuillmereSettings.ini"),
             std::string("[Settings]\r\nResolution=300\r\nIsAntialias=0\r\nIsNoMetadata=0\r\n"
                         "IsNoOutline=0\r\nIsNoHyperlinks=0\r\nIsNoText=0\r\nIsHide=0\r\n"
                         "IsSelectPages=0\r\nFromPage=1\r\nToPage=1\r\n"));
}

void TestStartUp::closingTheAboutWindowOnlyHidesIt() {
    test_support::TempExeDir exeDir;
    bool stillRunning = false;
    QTimer::singleShot(0, this, [&] {
        Main()->Controls().aboutButton->click();
        About()->close();
        // A second zero shot lets what the close posted run first, so the check sees the state the
        // loop settles in.
        QTimer::singleShot(0, this, [&] {
            stillRunning = Main()->isVisible() && !About()->isVisible();
            Main()->close();
        });
    });
    QCOMPARE(startup::RunWindows(), 0);
    QVERIFY(stillRunning);
}

// Closed while a version check waits for its page, the main window writes the options and goes;
// the check ends as usual, with its box, and then the program ends.
void TestStartUp::closingTheMainWindowDuringACheck() {
    QVERIFY2(fake_resolver::Interposes(), "a held lookup would reach a real name server");
    test_support::TempExeDir exeDir;
    test_support::ScriptedBoxes boxes;
    fake_resolver::HeldLookup lookup(QUILLMERE_MAKER_HOST);
    bool closedWhileChecking = false;
    bool released = false;
    QTimer::singleShot(0, this, [&] {
        Main()->Controls().aboutButton->click();
        // Registered before the click on the check button, so the handler is in place when the
        // check's lookup blocks.
        lookup.WhenBlocked([&] {
            Main()->close();
            // The closed window is still found, only hidden, and one live checker shows that the
            // check outlives the window's close.
            closedWhileChecking = !Main()->isVisible() && update::UpdateChecker::LiveCount() == 1;
            released = lookup.Release();
        });
        About()->findChild<QPushButton*>(QStringLiteral("checkVersionButton"))->click();
    });
    QCOMPARE(startup::RunWindows(), 0);
    QVERIFY(closedWhileChecking);
    QVERIFY(released);
    QVERIFY(!Main());
    QVERIFY(!About());
    QCOMPARE(update::UpdateChecker::LiveCount(), 0);
    // Exactly one box: the released lookup fails to resolve, and the check reports that as being
    // offline.
    QCOMPARE(boxes.Shown().size(), std::size_t(1));
    QCOMPARE(boxes.Shown()[0].text,
             "You are Offline. Connect to internet and retry. Error : Could not resolve host: " +
                 std::string(QUILLMERE_MAKER_HOST));
    QVERIFY(test_support::Exists(exeDir.Dir() + "QuillmereSettings.ini"));
}

// The answer is stored as an int because the box handler returns it as the pressed button.
void TestStartUp::creationErrorIsShownBeforeAnyWindow_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("OK goes on") << int(app::ButtonOk);
    QTest::newRow("Cancel ends the program") << int(app::ButtonCancel);
}

void TestStartUp::creationErrorIsShownBeforeAnyWindow() {
    QFETCH(int, answer);
    test_support::TempExeDir exeDir;
    const std::string settings = exeDir.Dir() + "QuillmereSettings.ini";
    // Resolution=600 and IsAntialias=-1 are accepted (the OK row expects 600 and a checked box),
    // while "maybe" raises the box.
    const std::string bad =
        "[Settings]\r\nResolution=600\r\nIsAntialias=-1\r\nIsNoMetadata=maybe\r\n";
    test_support::WriteFile(settings, bad);

    // Starts true so that a box handler that is never called makes the final check fail.
    bool windowVisibleAtBox = true;
    std::string boxText;
    app::testing::SetBoxHandler([&](const app::BoxRequest& request) {
        windowVisibleAtBox = AnyWindowVisible();
        boxText = request.text;
        return answer;
    });
    int exitStatus = -1;
    // Records the status instead of ending the process, so the Cancel row can go on checking after
    // construction.
    app::testing::SetExitHandler([&](int status) { exitStatus = status; });
    bool shownWithValuesReadSoFar = false;
    if (answer == app::ButtonCancel) {
        // Ending the program is the exit handler's; the windows are never shown.
        {
            // Construction alone, with no event loop, reads the settings and raises the box; the
            // scope destroys the windows before the file is read back.
            const startup::ProgramWindows windows;
            QCOMPARE(exitStatus, 1);
            QVERIFY(!AnyWindowVisible());
        }
        // On Cancel, destroying the windows did not rewrite the options, so the bad text stays as
        // it was.
        QCOMPARE(test_support::ReadFile(settings), bad);
    } else {
        QTimer::singleShot(0, this, [&] {
            auto& c = Main()->Controls();
            // The shown window holds the values read before the bad entry: 600, and -1 taken as
            // checked.
            shownWithValuesReadSoFar = Main()->isVisible() && c.resolutionSpinBox->value() == 600 &&
                                       c.antialiasCheckBox->isChecked();
            Main()->close();
        });
        QCOMPARE(startup::RunWindows(), 0);
        // With OK the program went on, so the exit handler was never called.
        QCOMPARE(exitStatus, -1);
        QVERIFY(shownWithValuesReadSoFar);
    }
    // Reset before the checks, since a failing check returns early and the handler captures this
    // test's locals.
    app::testing::SetBoxHandler(nullptr);
    QVERIFY(!windowVisibleAtBox);
    QCOMPARE(boxText, std::string("\"maybe\" is not a valid boolean.\n\nPress OK to ignore and "
                                  "risk data corruption.\nPress Cancel to kill the program."));
}

QUILLMERE_TEST_MAIN(TestStartUp)
#include "test_start_up.moc"
