// Running the converter for one PDF: visible, its output shows live in a window of its own that
// goes when it ends, and a converter that can't be started is reported in a box; hidden,
// nothing shows.
#include "app/output_window.h"
#include "batch/run_converter.h"
#include "tests/support/converter_gate.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <csignal>
#include <memory>

namespace {

std::vector<app::OutputWindow*> OutputWindows() {
    std::vector<app::OutputWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<app::OutputWindow*>(widget))
            found.push_back(window);
    return found;
}

} // namespace

class TestRunConverter : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::ScriptedBoxes> boxes_;

private Q_SLOTS:
    void init() { boxes_ = std::make_unique<test_support::ScriptedBoxes>(); }
    void cleanup() {
        test_support::ClearFakeConverterKnobs();
        boxes_.reset();
        // An output window goes with the next processing of events once its converter ended.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(OutputWindows().empty());
    }

    void outputShowsInAWindowOfItsOwnWhenVisible_data() { test_support::AddHideRows(); }
    void outputShowsInAWindowOfItsOwnWhenVisible() {
        QFETCH(bool, hide);
        struct Seen {
            QString title;
            bool visible = false;
            bool readOnly = false;
            QString text;
        };
        std::vector<Seen> seen;
        const test_support::ConverterGate gate([&seen](int) {
            // The output written before the converter was held may still be on its way; whether
            // it came is checked below.
            (void)QTest::qWaitFor([] {
                const auto windows = OutputWindows();
                return windows.empty() || !windows.front()->toPlainText().isEmpty();
            });
            for (app::OutputWindow* window : OutputWindows())
                seen.push_back({window->windowTitle(), window->isVisible(), window->isReadOnly(),
                                window->toPlainText()});
        });
        qputenv("FAKE_STDOUT_TEXT", "page 1 of 3\n");
        const process::RunOutcome outcome = batch::RunConverter(
            test_support::FakeConverterPath(), {"pdf2djvu", "--verbose"}, {}, hide);
        QVERIFY(outcome.Succeeded());
        QVERIFY(boxes_->Shown().empty());
        if (hide) {
            QVERIFY(seen.empty());
            return;
        }
        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].title, QStringLiteral("pdf2djvu"));
        QVERIFY(seen[0].visible);
        QVERIFY(seen[0].readOnly);
        QVERIFY(seen[0].text.contains(QStringLiteral("page 1 of 3")));
    }

    // Closing the window while the converter runs stops the converter, as closing a console
    // ends the program in it: asked to end first, killed when it does not.
    void closingTheWindowStopsTheConverter_data() {
        QTest::addColumn<bool>("ignoresTheRequest");
        QTest::addColumn<int>("endingSignal");
        QTest::newRow("ends when asked") << false << int(SIGTERM);
        QTest::newRow("ignores the request") << true << int(SIGKILL);
    }
    void closingTheWindowStopsTheConverter() {
        QFETCH(bool, ignoresTheRequest);
        QFETCH(int, endingSignal);
        qputenv("FAKE_STDOUT_TEXT", "page 1 of 3\n");
        qputenv("FAKE_SLEEP_MS", "600000"); // left alone, it would go on for ten minutes
        if (ignoresTheRequest)
            qputenv("FAKE_IGNORE_TERM", "1");
        bool closed = false;
        const test_support::ConverterGate gate([&closed](int) {
            const auto windows = OutputWindows();
            if (windows.size() != 1)
                return;
            closed = windows.front()->close();
            // Gone at once, as the window goes with the next processing of events.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const process::RunOutcome outcome =
            batch::RunConverter(test_support::FakeConverterPath(), {"pdf2djvu"}, {}, false);
        QVERIFY(closed);
        QVERIFY(outcome.stopped);
        QVERIFY(!outcome.Succeeded());
        QCOMPARE(outcome.ending, process::RunOutcome::Ending::Signalled);
        QCOMPARE(outcome.code, endingSignal);
        QVERIFY(test_support::NoChildLeft());
        QVERIFY(boxes_->Shown().empty());
    }

    void failedStartIsToldOnlyWhenVisible_data() { test_support::AddHideRows(); }
    void failedStartIsToldOnlyWhenVisible() {
        QFETCH(bool, hide);
        const process::RunOutcome outcome =
            batch::RunConverter("/nonexistent/pdf2djvu", {"pdf2djvu"}, {}, hide);
        QCOMPARE(outcome.ending, process::RunOutcome::Ending::NotStarted);
        if (hide) {
            QVERIFY(boxes_->Shown().empty());
            return;
        }
        QCOMPARE(boxes_->Shown().size(), std::size_t(1));
        const app::BoxRequest& box = boxes_->Shown().front();
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.text, std::string("Couldn't execute the application"));
        QCOMPARE(box.icon, app::BoxIcon::Warning);
        QCOMPARE(box.buttons, std::vector<app::BoxButton>{app::ButtonOk});
    }
};

QUILLMERE_TEST_MAIN(TestRunConverter)
#include "test_run_converter.moc"
