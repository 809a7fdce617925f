/*
 * Tests process::ChildProcess against the fake converter. A running child is killed and reaped
 * when dropped, even after being moved from, and the moved-from object counts as not started.
 * While a ChildReapingGuard lives, a child's exit status is collected under any SIGCHLD
 * disposition, and the disposition is back to what it was once the guard ends. cleanup clears the
 * fake converter's environment knobs and checks that no child process is left, running or
 * unreaped.
 */
#include "app/unique_fd.h"
#include "process/child_process.h"
#include "process/child_reaping_guard.h"
#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>

using process::ChildProcess;
using process::ChildReapingGuard;

namespace {

// waitpid with WNOHANG returns 0 while a child still runs. It returns -1 with ECHILD only when no
// child exists at all, not even a zombie.
bool NoChildLeft() {
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Output goes to /dev/null. error receives Spawn's error code, and the tests expect 0.
ChildProcess SpawnFake(int& error) {
    const app::UniqueFd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    return ChildProcess::Spawn(test_support::FakeConverterPath(), {"pdf2djvu"}, {}, devNull.Get(),
                               error);
}

} // namespace

class TestChildProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        qunsetenv("FAKE_SLEEP_MS");
        qunsetenv("FAKE_EXIT");
        QVERIFY(NoChildLeft());
    }

    void droppingARunningChildKillsAndReapsIt() {
        // 600000 ms keeps the fake running far longer than the 300000 ms bound checked at 724, so
        // passing means it was killed.
        qputenv("FAKE_SLEEP_MS", "600000");
        QElapsedTimer elapsed;
        elapsed.start();
        {
            int error = -1;
            ChildProcess child = SpawnFake(error);
            QCOMPARE(error, 0);
            QVERIFY(child.Started());
            QVERIFY(!child.Poll());
            ChildProcess movedTo = std::move(child);
            QVERIFY(!child.Started());
            QVERIFY(!movedTo.Poll());
        }
        QVERIFY(NoChildLeft());
        QVERIFY(elapsed.elapsed() < 300000); // killed, not waited out
    }

    void childStatusIsCollected_data() {
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<int>("flags");
        QTest::newRow("default") << false << 0;
        QTest::newRow("ignored") << true << 0;
        // SIG_IGN or SA_NOCLDWAIT lets the system reap children itself, so their status could be
        // lost. The status must still come back while the guard lives.
        QTest::newRow("no zombies asked for") << false << int(SA_NOCLDWAIT);
        QTest::newRow("ignored, no zombies asked for") << true << int(SA_NOCLDWAIT);
    }

    void childStatusIsCollected() {
        QFETCH(bool, ignore);
        QFETCH(int, flags);
        struct sigaction wanted {};
        wanted.sa_handler = ignore ? SIG_IGN : SIG_DFL;
        wanted.sa_flags = flags;
        struct sigaction original {};
        QCOMPARE(::sigaction(SIGCHLD, &wanted, &original), 0);
        // Puts the original SIGCHLD action back on any return, including a failed check.
        struct Restore {
            struct sigaction action;
            ~Restore() { ::sigaction(SIGCHLD, &action, nullptr); }
        } restore{original};

        qputenv("FAKE_EXIT", "4");
        {
            ChildReapingGuard guard;
            int error = -1;
            ChildProcess child = SpawnFake(error);
            QCOMPARE(error, 0);
            child.Wait();
            QVERIFY(child.Status().has_value());
            QVERIFY(WIFEXITED(*child.Status()));
            QCOMPARE(WEXITSTATUS(*child.Status()), 4);
        }
        struct sigaction after {};
        QCOMPARE(::sigaction(SIGCHLD, nullptr, &after), 0);
        // After the guard's scope, the handler and the SA_NOCLDWAIT flag are again the ones this
        // row set.
        QCOMPARE(after.sa_handler == SIG_IGN, ignore);
        QCOMPARE(after.sa_flags & SA_NOCLDWAIT, flags);
    }
};

QUILLMERE_TEST_MAIN(TestChildProcess)
#include "test_child_process.moc"
