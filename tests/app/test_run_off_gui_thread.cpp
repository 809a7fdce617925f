#include "app/run_off_gui_thread.h"
#include "tests/support/test_support.h"

#include <QEventLoop>
#include <QTimer>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

// Work that waits until the GUI thread lets it go, as a fetch waits for its answer: it can end
// only when the window messages are handled while it runs.
class HeldWork {
public:
    void operator()() {
        thread_ = std::this_thread::get_id();
        go_.get_future().wait();
        ended_ = true;
    }
    void Release() { go_.set_value(); }
    bool Ended() const { return ended_; }
    std::thread::id Thread() const { return thread_; }

private:
    std::promise<void> go_;
    std::thread::id thread_;
    bool ended_ = false;
};

} // namespace

class TestRunOffGuiThread : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The work runs on a thread of its own while the GUI thread handles its messages.
    void messagesHandledWhileTheWorkRuns() {
        HeldWork work;
        QTimer::singleShot(0, [&] { work.Release(); });

        app::RunOffGuiThread([&] { work(); });

        QVERIFY(work.Ended());
        QVERIFY(work.Thread() != std::this_thread::get_id());
    }

    // A handler run during the wait may end the event loop around it, and start another run:
    // each run returns only when its own work has ended, and the loop ends after them.
    void endsOnlyWithItsWork() {
        HeldWork outer;
        HeldWork inner;
        bool outerReturned = false;
        bool innerEndedOnReturn = false;
        bool outerEndedOnReturn = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            app::RunOffGuiThread([&] { outer(); });
            outerEndedOnReturn = outer.Ended();
            outerReturned = true;
        });
        QTimer::singleShot(0, &loop, [&] {
            loop.quit();
            QTimer::singleShot(0, [&] { inner.Release(); });
            app::RunOffGuiThread([&] { inner(); });
            innerEndedOnReturn = inner.Ended();
            outer.Release();
        });
        loop.exec();

        QVERIFY(innerEndedOnReturn);
        QVERIFY(outerReturned);
        QVERIFY(outerEndedOnReturn);
    }

    // An exception of the work reaches the caller, on the caller's thread.
    void throwsTheWorksException() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 app::RunOffGuiThread([] { throw std::runtime_error("broken"); }));
    }
};

QUILLMERE_TEST_MAIN(TestRunOffGuiThread)
#include "test_run_off_gui_thread.moc"
