#include "app/output_window.h"
#include "process/run_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(process::RunOutcome::Ending)

using app::OutputWindow;
using process::RunOutcome;
using process::RunProcess;

namespace {

using Ending = RunOutcome::Ending;
using test_support::ReadFile;

const char* const kFakeVariables[] = {
    "FAKE_RECORD",      "FAKE_STDOUT_BYTES", "FAKE_STDERR_BYTES",
    "FAKE_SLEEP_MS",    "FAKE_OUTPUT",       "FAKE_LAST_LINE",
    "FAKE_EXIT",        "FAKE_SIGNAL",       "FAKE_REQUIRE_SIGCHLD_DEFAULT",
    "FAKE_STDOUT_TEXT", "FAKE_FDS"};

void ClearFakeKnobs() {
    for (const char* name : kFakeVariables)
        qunsetenv(name);
}

// Sets the stand-in converter's knobs, given as "NAME=value".
void SetFakeKnobs(const QStringList& knobs) {
    for (const QString& knob : knobs) {
        const qsizetype equals = knob.indexOf(QLatin1Char('='));
        qputenv(knob.left(equals).toLatin1().constData(), knob.mid(equals + 1).toUtf8());
    }
}

RunOutcome RunFake(bool hide, const std::vector<std::string>& arguments = {"pdf2djvu"}) {
    return RunProcess(test_support::FakeConverterPath(), arguments, hide);
}

int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

bool NoChildLeft() {
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

std::vector<OutputWindow*> OutputWindows() {
    std::vector<OutputWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<OutputWindow*>(widget))
            found.push_back(window);
    return found;
}

std::string DescriptorTarget(int fd) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

// Parses the converter's "descriptor target" lines.
std::map<int, std::string> ParseDescriptors(const std::string& lines) {
    std::map<int, std::string> descriptors;
    for (const QString& line :
         QString::fromStdString(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        descriptors[line.left(blank).toInt()] = line.mid(blank + 1).toStdString();
    }
    return descriptors;
}

} // namespace

class TestRunProcess : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::ScriptedBoxes> boxes_;
    int descriptorsAtStart_ = 0;

private Q_SLOTS:
    void initTestCase() {
        ClearFakeKnobs();
        // The first window and the first run open what Qt keeps open for good; later runs are
        // measured against that.
        test_support::ScriptedBoxes boxes;
        RunFake(false);
        RunFake(true);
    }

    void init() {
        ClearFakeKnobs();
        boxes_ = std::make_unique<test_support::ScriptedBoxes>();
        descriptorsAtStart_ = OpenDescriptorCount();
    }

    // After every case, whatever became of the run: no descriptor, child, window or
    // unexpected message box is left behind.
    void cleanup() {
        ClearFakeKnobs();
        const std::size_t unexpectedBoxes = boxes_->Shown().size();
        boxes_.reset();
        QCOMPARE(unexpectedBoxes, std::size_t(0));
        QVERIFY(OutputWindows().empty());
        // Drawing a large text may start Qt's pooled threads, each with descriptors of its own.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(OpenDescriptorCount(), descriptorsAtStart_);
        QVERIFY(NoChildLeft());
    }

    void reportsHowTheRunEnded_data() {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("knobs");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("code");
        QTest::newRow("hidden, success") << true << QStringList{} << Ending::Exited << 0;
        QTest::newRow("visible, success") << false << QStringList{} << Ending::Exited << 0;
        QTest::newRow("hidden, exit status")
            << true << QStringList{"FAKE_EXIT=7"} << Ending::Exited << 7;
        QTest::newRow("visible, exit status")
            << false << QStringList{"FAKE_EXIT=7"} << Ending::Exited << 7;
        QTest::newRow("hidden, terminated")
            << true << QStringList{"FAKE_SIGNAL=15"} << Ending::Signalled << 15;
        QTest::newRow("visible, killed")
            << false << QStringList{"FAKE_SIGNAL=9"} << Ending::Signalled << 9;
    }

    void reportsHowTheRunEnded() {
        QFETCH(bool, hide);
        QFETCH(QStringList, knobs);
        QFETCH(Ending, ending);
        QFETCH(int, code);
        SetFakeKnobs(knobs);
        const RunOutcome outcome = RunFake(hide);
        QCOMPARE(outcome.ending, ending);
        QCOMPARE(outcome.code, code);
        QCOMPARE(outcome.Succeeded(), ending == Ending::Exited && code == 0);
    }

    void failedStart_data() {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("error");
        QTest::newRow("hidden, missing") << true << "missing" << ENOENT;
        QTest::newRow("visible, missing") << false << "missing" << ENOENT;
        QTest::newRow("hidden, not executable") << true << "not executable" << EACCES;
        QTest::newRow("visible, a directory") << false << "directory" << EACCES;
    }

    // Only a visible run tells of a failed start, with exactly one box, and then returns.
    void failedStart() {
        QFETCH(bool, hide);
        QFETCH(QString, what);
        QFETCH(int, error);
        test_support::TempExeDir exeDir;
        const std::string converter = exeDir.Dir() + "pdf2djvu";
        if (what == "not executable") {
            test_support::WriteFile(converter, "#!/bin/sh\nexit 0\n");
            QCOMPARE(::chmod(converter.c_str(), 0644), 0);
        } else if (what == "directory") {
            QCOMPARE(::mkdir(converter.c_str(), 0755), 0);
        }

        const RunOutcome outcome = RunProcess(converter, {"pdf2djvu"}, hide);
        QCOMPARE(outcome.ending, Ending::NotStarted);
        QCOMPARE(outcome.code, error);
        QVERIFY(!outcome.Succeeded());
        QVERIFY(outcome.lastLine.empty());

        if (hide) {
            QCOMPARE(boxes_->Shown().size(), std::size_t(0));
        } else {
            QCOMPARE(boxes_->Shown().size(), std::size_t(1));
            const app::BoxRequest& box = boxes_->Shown().front();
            QCOMPARE(box.caption, QStringLiteral("Error"));
            QCOMPARE(box.text, std::string("Couldn't execute the application"));
            QCOMPARE(box.icon, app::BoxIcon::Warning);
            QCOMPARE(box.buttons, std::vector<app::BoxButton>{app::ButtonOk});
            boxes_->Clear();
        }
    }

    void outputFarBeyondThePipeBuffer_data() {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<int>("stdoutBytes");
        QTest::addColumn<int>("stderrBytes");
        QTest::newRow("hidden") << true << 8 * 1024 * 1024 << 8 * 1024 * 1024;
        QTest::newRow("visible") << false << 3 * 1024 * 1024 << 1024 * 1024;
    }

    // The converter never blocks on a full pipe: it runs to its end, and its last line is
    // the one it wrote after all the rest.
    void outputFarBeyondThePipeBuffer() {
        QFETCH(bool, hide);
        QFETCH(int, stdoutBytes);
        QFETCH(int, stderrBytes);
        qputenv("FAKE_STDOUT_BYTES", QByteArray::number(stdoutBytes));
        qputenv("FAKE_STDERR_BYTES", QByteArray::number(stderrBytes));
        qputenv("FAKE_LAST_LINE", "all written");
        const RunOutcome outcome = RunFake(hide);
        QCOMPARE(outcome.ending, Ending::Exited);
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.lastLine, std::string("all written"));
    }

    void keepsTheLastLine_data() {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("knobs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing written") << true << QStringList{} << "";
        QTest::newRow("standard output")
            << true << QStringList{"FAKE_STDOUT_TEXT=first\nsecond\n"} << "second";
        QTest::newRow("no final line end")
            << true << QStringList{"FAKE_STDOUT_TEXT=first\nsecond"} << "second";
        QTest::newRow("blank lines after it")
            << true << QStringList{"FAKE_STDOUT_TEXT=kept\n\n \t\n"} << "kept";
        QTest::newRow("CRLF") << true << QStringList{"FAKE_STDOUT_TEXT=dos line\r\n"} << "dos line";
        QTest::newRow("standard error after standard output")
            << true << QStringList{"FAKE_STDOUT_TEXT=out\n", "FAKE_LAST_LINE=why it failed"}
            << "why it failed";
        QTest::newRow("visible, nothing written") << false << QStringList{} << "";
        QTest::newRow("visible, standard error after standard output")
            << false
            << QStringList{"FAKE_STDOUT_TEXT=out\n", "FAKE_LAST_LINE=why it failed", "FAKE_EXIT=1"}
            << "why it failed";
    }

    void keepsTheLastLine() {
        QFETCH(bool, hide);
        QFETCH(QStringList, knobs);
        QFETCH(QString, expected);
        SetFakeKnobs(knobs);
        const RunOutcome outcome = RunFake(hide);
        QCOMPARE(QString::fromStdString(outcome.lastLine), expected);
    }

    void lastLineWrittenWhileAHandlerRuns_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    // A handler that runs from inside the wait keeps the runner away from the pipe while the
    // converter writes its last line and ends; that line is still read.
    void lastLineWrittenWhileAHandlerRuns() {
        QFETCH(bool, hide);
        QTimer::singleShot(50, this, [] { QThread::msleep(1500); });
        qputenv("FAKE_SLEEP_MS", "200");
        qputenv("FAKE_LAST_LINE", "last words");
        const RunOutcome outcome = RunFake(hide);
        QCOMPARE(outcome.ending, Ending::Exited);
        QCOMPARE(outcome.lastLine, std::string("last words"));
    }

    // Each run waits for its own converter, also after a failed start: its last line is
    // written only just before it ends, and nothing is left to kill.
    void visibleRunsInARow() {
        const RunOutcome failed = RunProcess("/nonexistent/pdf2djvu", {"pdf2djvu"}, false);
        QCOMPARE(failed.ending, Ending::NotStarted);
        QCOMPARE(boxes_->Shown().size(), std::size_t(1));
        boxes_->Clear();

        const std::pair<const char*, const char*> runs[] = {{"300", "first run"},
                                                            {"900", "second run"}};
        for (const auto& [sleepMs, line] : runs) {
            qputenv("FAKE_SLEEP_MS", sleepMs);
            qputenv("FAKE_LAST_LINE", line);
            const RunOutcome outcome = RunFake(false);
            QCOMPARE(outcome.ending, Ending::Exited);
            QCOMPARE(outcome.code, 0);
            QCOMPARE(outcome.lastLine, std::string(line));
            QVERIFY(NoChildLeft());
        }
    }

    void windowsStayResponsiveWhileTheConverterIsSilent_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    void windowsStayResponsiveWhileTheConverterIsSilent() {
        QFETCH(bool, hide);
        int fired = 0;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [&fired] { ++fired; });
        timer.start();
        qputenv("FAKE_SLEEP_MS", "1500");
        const RunOutcome outcome = RunFake(hide);
        timer.stop();
        QCOMPARE(outcome.ending, Ending::Exited);
        QVERIFY2(fired >= 10, qPrintable(QStringLiteral("fired %1 times").arg(fired)));
    }

    void outputShownInItsOwnWindowWhenVisible_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    void outputShownInItsOwnWindowWhenVisible() {
        QFETCH(bool, hide);
        struct Seen {
            QString title;
            bool visible = false;
            bool readOnly = false;
            QString text;
        };
        std::vector<Seen> seen;
        QTimer timer;
        timer.setInterval(50);
        connect(&timer, &QTimer::timeout, this, [&seen] {
            for (OutputWindow* window : OutputWindows())
                seen.push_back({window->windowTitle(), window->isVisible(), window->isReadOnly(),
                                window->toPlainText()});
        });
        timer.start();
        qputenv("FAKE_STDOUT_TEXT", "page 1 of 3\n");
        qputenv("FAKE_SLEEP_MS", "1200");
        RunFake(hide, {"pdf2djvu", "--verbose"});
        timer.stop();

        if (hide) {
            QVERIFY(seen.empty());
            return;
        }
        QVERIFY(!seen.empty());
        const Seen& last = seen.back();
        QCOMPARE(last.title, QStringLiteral("pdf2djvu"));
        QVERIFY(last.visible);
        QVERIFY(last.readOnly);
        QVERIFY(last.text.contains(QStringLiteral("page 1 of 3")));
    }

    void childSeesSigchldAtItsDefault_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    // This program may inherit an ignored SIGCHLD; the converter must not, and its exit
    // status must not be lost to it.
    void childSeesSigchldAtItsDefault() {
        QFETCH(bool, hide);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction original {};
        QCOMPARE(::sigaction(SIGCHLD, &ignore, &original), 0);
        struct Restore {
            struct sigaction action;
            ~Restore() { ::sigaction(SIGCHLD, &action, nullptr); }
        } restore{original};

        qputenv("FAKE_REQUIRE_SIGCHLD_DEFAULT", "1");
        qputenv("FAKE_EXIT", "5"); // 3 would say that it saw SIGCHLD ignored
        const RunOutcome outcome = RunFake(hide);
        QCOMPARE(outcome.ending, Ending::Exited);
        QCOMPARE(outcome.code, 5);

        struct sigaction after {};
        QCOMPARE(::sigaction(SIGCHLD, nullptr, &after), 0);
        QVERIFY(after.sa_handler == SIG_IGN);
    }

    void converterGetsOnlyThePipe_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    // Standard output and standard error are the pipe's write end, standard input is ours,
    // and nothing else of ours reaches the converter, not even a descriptor left inheritable.
    void converterGetsOnlyThePipe() {
        QFETCH(bool, hide);
        QTemporaryDir dir;
        const std::string list = QFile::encodeName(dir.filePath("fds")).toStdString();
        const int stray = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC on purpose
        QVERIFY(stray > STDERR_FILENO);
        qputenv("FAKE_FDS", QByteArray::fromStdString(list));
        const RunOutcome outcome = RunFake(hide);
        ::close(stray);
        QCOMPARE(outcome.ending, Ending::Exited);

        std::map<int, std::string> descriptors = ParseDescriptors(ReadFile(list));
        QVERIFY(descriptors.count(STDOUT_FILENO) && descriptors.count(STDERR_FILENO));
        QVERIFY(QString::fromStdString(descriptors[STDOUT_FILENO]).startsWith("pipe:"));
        QCOMPARE(descriptors[STDERR_FILENO], descriptors[STDOUT_FILENO]);
        QCOMPARE(descriptors.count(STDIN_FILENO) != 0, !DescriptorTarget(STDIN_FILENO).empty());
        if (descriptors.count(STDIN_FILENO))
            QCOMPARE(descriptors[STDIN_FILENO], DescriptorTarget(STDIN_FILENO));
        QCOMPARE(descriptors.size(), std::size_t(descriptors.count(STDIN_FILENO) ? 3 : 2));
    }

    void argumentsArriveUnchanged_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("visible") << false;
    }

    void argumentsArriveUnchanged() {
        QFETCH(bool, hide);
        QTemporaryDir dir;
        const std::string record = QFile::encodeName(dir.filePath("record")).toStdString();
        const std::vector<std::string> arguments = {"pdf2djvu",
                                                    "--output",
                                                    "name with  blanks.djvu",
                                                    "\"double\" and 'single' quotes",
                                                    "-leading-dash",
                                                    "raw \xff\xfe\x80 bytes",
                                                    "line\nbreak",
                                                    "",
                                                    "$HOME * ; | `x`"};
        qputenv("FAKE_RECORD", QByteArray::fromStdString(record));
        qputenv("FAKE_OUTPUT", "none");
        const RunOutcome outcome = RunFake(hide, arguments);
        QCOMPARE(outcome.ending, Ending::Exited);

        std::string expected;
        for (const std::string& argument : arguments)
            expected += argument + '\0';
        expected += '\0';
        QCOMPARE(ReadFile(record), expected);
    }

    // The converter writes its output into the current directory, which it inherits.
    void runsInTheCurrentDirectory() {
        QTemporaryDir dir;
        const std::string previous = std::filesystem::current_path().string();
        QVERIFY(QDir::setCurrent(dir.path()));
        const RunOutcome outcome = RunFake(true, {"pdf2djvu", "--output", "out.djvu", "in.pdf"});
        QVERIFY(QDir::setCurrent(QString::fromStdString(previous)));
        QCOMPARE(outcome.ending, Ending::Exited);
        QCOMPARE(ReadFile(QFile::encodeName(dir.filePath("out.djvu")).toStdString()),
                 std::string("FAKE-DJVU in.pdf\n"));
    }
};

QUILLMERE_TEST_MAIN(TestRunProcess)
#include "test_run_process.moc"
