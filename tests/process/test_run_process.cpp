// The converter runner: how a run ended and what the converter last said, its output heard as it
// comes, the argument vector, directory, signals and descriptors that the converter gets, and the
// windows kept usable while it runs.
#include "base/unique_fd.h"
#include "process/run_process.h"
#include "tests/support/converter_gate.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using process::RunListener;
using process::RunOutcome;
using process::RunProcess;

Q_DECLARE_METATYPE(RunOutcome::Ending)

namespace {

using Ending = RunOutcome::Ending;
using test_support::ReadFile;

// One run of the stand-in converter, and what a listener heard of it.
struct FakeRun {
    RunOutcome outcome;
    int startedHeard = 0;
    bool outputBeforeStart = false;
    std::string output;
};

FakeRun RunFake(bool hear, const std::vector<std::string>& arguments = {"pdf2djvu"},
                const std::string& directory = {}) {
    FakeRun run;
    RunListener listener;
    if (hear) {
        listener.started = [&run] { ++run.startedHeard; };
        listener.output = [&run](std::string_view piece) {
            run.outputBeforeStart = run.outputBeforeStart || run.startedHeard == 0;
            run.output += piece;
        };
    }
    run.outcome = RunProcess(test_support::FakeConverterPath(), arguments, directory, listener);
    return run;
}

// Each behaviour holds whether the output is thrown away or heard as it comes.
void AddHearingRows() {
    QTest::addColumn<bool>("hear");
    QTest::newRow("output thrown away") << false;
    QTest::newRow("output heard") << true;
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

    int descriptorsAtStart_ = 0;

private Q_SLOTS:
    void initTestCase() {
        test_support::ClearFakeConverterKnobs();
        // The first runs open what Qt keeps open for good; later runs are measured against that.
        RunFake(false);
        RunFake(true);
    }

    void init() {
        test_support::ClearFakeConverterKnobs();
        descriptorsAtStart_ = test_support::OpenDescriptorCount();
    }

    // After every case, whatever became of the run: no descriptor and no child is left behind.
    void cleanup() {
        test_support::ClearFakeConverterKnobs();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(test_support::OpenDescriptorCount(), descriptorsAtStart_);
        QVERIFY(test_support::NoChildLeft());
    }

    void reportsHowTheRunEnded_data() {
        QTest::addColumn<bool>("hear");
        QTest::addColumn<QStringList>("knobs");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("code");
        for (const bool hear : {false, true}) {
            const char* how = hear ? "heard" : "thrown away";
            QTest::addRow("success, %s", how) << hear << QStringList{} << Ending::Exited << 0;
            QTest::addRow("exit status, %s", how)
                << hear << QStringList{"FAKE_EXIT=7"} << Ending::Exited << 7;
            QTest::addRow("terminated, %s", how)
                << hear << QStringList{"FAKE_SIGNAL=15"} << Ending::Signalled << 15;
            QTest::addRow("killed, %s", how)
                << hear << QStringList{"FAKE_SIGNAL=9"} << Ending::Signalled << 9;
        }
    }

    void reportsHowTheRunEnded() {
        QFETCH(bool, hear);
        QFETCH(QStringList, knobs);
        QFETCH(Ending, ending);
        QFETCH(int, code);
        test_support::SetFakeConverterKnobs(knobs);
        const FakeRun run = RunFake(hear);
        QCOMPARE(run.outcome.ending, ending);
        QCOMPARE(run.outcome.code, code);
        QCOMPARE(run.outcome.Succeeded(), ending == Ending::Exited && code == 0);
        QCOMPARE(run.startedHeard, hear ? 1 : 0);
    }

    void failedStart_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "missing" << ENOENT;
        QTest::newRow("not executable") << "not executable" << EACCES;
        QTest::newRow("a directory") << "directory" << EACCES;
    }

    // A program that cannot be started is told in the outcome alone: the listener hears nothing.
    void failedStart() {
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

        bool heard = false;
        RunListener listener;
        listener.started = [&heard] { heard = true; };
        listener.output = [&heard](std::string_view) { heard = true; };
        const RunOutcome outcome = RunProcess(converter, {"pdf2djvu"}, {}, listener);
        QCOMPARE(outcome.ending, Ending::NotStarted);
        QCOMPARE(outcome.code, error);
        QCOMPARE(outcome.message, std::string(std::strerror(error)));
        QVERIFY(!outcome.Succeeded());
        QVERIFY(outcome.lastLine.empty());
        QVERIFY(!heard);
    }

    void outputFarBeyondThePipeBuffer_data() { AddHearingRows(); }

    // The converter never blocks on a full pipe: it runs to its end, every byte is heard in its
    // order, and its last line is the one it wrote after all the rest.
    void outputFarBeyondThePipeBuffer() {
        QFETCH(bool, hear);
        constexpr int kBytes = 8 * 1024 * 1024;
        qputenv("FAKE_STDOUT_BYTES", QByteArray::number(kBytes));
        qputenv("FAKE_STDERR_BYTES", QByteArray::number(kBytes));
        qputenv("FAKE_LAST_LINE", "all written");
        const FakeRun run = RunFake(hear);
        QCOMPARE(run.outcome.ending, Ending::Exited);
        QCOMPARE(run.outcome.code, 0);
        QCOMPARE(run.outcome.lastLine, std::string("all written"));
        if (hear) {
            QCOMPARE(run.output.size(), std::size_t(2 * kBytes) + std::strlen("all written\n"));
            QVERIFY(!run.outputBeforeStart);
        }
    }

    void keepsTheLastLine_data() {
        QTest::addColumn<QStringList>("knobs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing written") << QStringList{} << "";
        QTest::newRow("standard output")
            << QStringList{"FAKE_STDOUT_TEXT=first\nsecond\n"} << "second";
        QTest::newRow("no final line end")
            << QStringList{"FAKE_STDOUT_TEXT=first\nsecond"} << "second";
        QTest::newRow("blank lines after it")
            << QStringList{"FAKE_STDOUT_TEXT=kept\n\n \t\n"} << "kept";
        QTest::newRow("CRLF") << QStringList{"FAKE_STDOUT_TEXT=dos line\r\n"} << "dos line";
        QTest::newRow("standard error after standard output")
            << QStringList{"FAKE_STDOUT_TEXT=out\n", "FAKE_LAST_LINE=why it failed", "FAKE_EXIT=1"}
            << "why it failed";
        QTest::newRow("error, then the usage text")
            << QStringList{"FAKE_STDOUT_TEXT=Unable to parse page numbers\n\nUsage: \n   "
                           "pdf2djvu [options] <pdf-file>\n     --version\n"}
            << "Unable to parse page numbers";
    }

    void keepsTheLastLine() {
        QFETCH(QStringList, knobs);
        QFETCH(QString, expected);
        test_support::SetFakeConverterKnobs(knobs);
        QCOMPARE(QString::fromStdString(RunFake(false).outcome.lastLine), expected);
    }

    void lastLineWrittenWhileAHandlerRuns_data() { AddHearingRows(); }

    // A handler that runs from inside the wait keeps the runner away from the pipe while the
    // converter writes its last line and ends; that line is still read.
    void lastLineWrittenWhileAHandlerRuns() {
        QFETCH(bool, hear);
        qputenv("FAKE_LAST_LINE", "last words");
        test_support::ConverterGate* held = nullptr;
        test_support::ConverterGate gate([&held](int) { held->ReleaseAndAwaitEnd(); });
        held = &gate;
        const FakeRun run = RunFake(hear);
        QCOMPARE(gate.Held(), 1);
        QCOMPARE(run.outcome.ending, Ending::Exited);
        QCOMPARE(run.outcome.lastLine, std::string("last words"));
    }

    // Each run waits for its own converter: its last line is written only just before it ends.
    void runsInARow() {
        const std::pair<const char*, const char*> runs[] = {{"100", "first run"},
                                                            {"300", "second run"}};
        for (const auto& [sleepMs, line] : runs) {
            qputenv("FAKE_SLEEP_MS", sleepMs);
            qputenv("FAKE_LAST_LINE", line);
            const FakeRun run = RunFake(true);
            QCOMPARE(run.outcome.ending, Ending::Exited);
            QCOMPARE(run.outcome.lastLine, std::string(line));
            QVERIFY(test_support::NoChildLeft());
        }
    }

    void aProcessLeftBehindDoesNotHoldTheRunUp_data() { AddHearingRows(); }

    // The converter ends but leaves a process behind that holds its output open: the run ends
    // with the converter, with what it wrote before it ended.
    void aProcessLeftBehindDoesNotHoldTheRunUp() {
        QFETCH(bool, hear);
        QTemporaryDir dir;
        const std::string hold = QFile::encodeName(dir.filePath("hold")).toStdString();
        QCOMPARE(::mkfifo(hold.c_str(), 0600), 0);
        // Held open for writing here, so the process left behind waits until this test lets go.
        const base::UniqueFd holder(::open(hold.c_str(), O_RDWR | O_CLOEXEC));
        QVERIFY(holder.IsOpen());
        qputenv("FAKE_GRANDCHILD", QByteArray::fromStdString(hold));
        qputenv("FAKE_LAST_LINE", "done");
        const FakeRun run = RunFake(hear);
        QCOMPARE(run.outcome.ending, Ending::Exited);
        QCOMPARE(run.outcome.code, 0);
        QCOMPARE(run.outcome.lastLine, std::string("done"));
        // The process left behind is still there, reading the FIFO: the run did not wait for it.
        const base::UniqueFd reader(::open(hold.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        QVERIFY(reader.IsOpen());
    }

    void windowsStayUsableWhileTheConverterRuns_data() { AddHearingRows(); }

    // Events that come while the converter runs are handled then, not after it has ended.
    void windowsStayUsableWhileTheConverterRuns() {
        QFETCH(bool, hear);
        bool handledWhileRunning = false;
        test_support::ConverterGate gate([&](int) {
            QObject receiver;
            QMetaObject::invokeMethod(
                &receiver, [&] { handledWhileRunning = true; }, Qt::QueuedConnection);
            QCoreApplication::processEvents();
        });
        const FakeRun run = RunFake(hear);
        QCOMPARE(gate.Held(), 1);
        QVERIFY(handledWhileRunning);
        QCOMPARE(run.outcome.ending, Ending::Exited);
    }

    // A run started from the handler of a posted event: the events posted before it, such as
    // a press of Stop, are handled while the converter runs, not once it has ended by itself.
    void eventsPostedBeforeTheRunAreHandledDuringIt() {
        qputenv("FAKE_SLEEP_MS", "60000");
        bool stopPressed = false;
        RunOutcome outcome;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            RunListener listener;
            listener.stopWanted = [&stopPressed] { return stopPressed; };
            outcome = RunProcess(test_support::FakeConverterPath(), {"pdf2djvu"}, {}, listener);
            loop.quit();
        });
        QTimer::singleShot(0, &loop, [&stopPressed] { stopPressed = true; });
        loop.exec();
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.ending, Ending::Signalled);
        QCOMPARE(outcome.code, SIGTERM);
    }

    void theConverterEndsWhenThisProgramIsKilled_data() {
        QTest::addColumn<bool>("termIgnored"); // as this program may have inherited it
        QTest::newRow("SIGTERM at its default") << false;
        QTest::newRow("SIGTERM ignored") << true;
    }

    // This program killed, even by SIGKILL, the converter it runs does not stay behind.
    void theConverterEndsWhenThisProgramIsKilled() {
        QFETCH(bool, termIgnored);
        // The converter, orphaned, comes to this process, which can then wait for its end.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const auto noLongerReaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
        QTemporaryDir dir;
        const std::string pidFifo = QFile::encodeName(dir.filePath("pid")).toStdString();
        QCOMPARE(::mkfifo(pidFifo.c_str(), 0600), 0);
        qputenv("FAKE_PID", QByteArray::fromStdString(pidFifo));
        qputenv("FAKE_SLEEP_MS", "60000"); // then it would exit 0
        QProcess program;
        {
            const auto inherited = std::signal(SIGTERM, termIgnored ? SIG_IGN : SIG_DFL);
            program.start(
                RUN_ONCE_CHILD_PATH,
                {QFile::decodeName(QByteArray::fromStdString(test_support::FakeConverterPath()))});
            std::signal(SIGTERM, inherited);
        }
        QVERIFY(program.waitForStarted());

        // The converter writes its process id first; opening the FIFO waits for it to start.
        const pid_t converter =
            QByteArray::fromStdString(test_support::ReadFile(pidFifo)).trimmed().toInt();
        QVERIFY(converter > 0);
        QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        int status = 0;
        QCOMPARE(::waitpid(converter, &status, 0), converter);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);
    }

    void childSeesSigchldAtItsDefault_data() {
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<int>("flags");
        QTest::newRow("ignored") << true << 0;
        QTest::newRow("no zombies asked for") << false << int(SA_NOCLDWAIT);
        QTest::newRow("ignored, no zombies asked for") << true << int(SA_NOCLDWAIT);
    }

    // This program may inherit an ignored SIGCHLD, or one that asks for no zombies; the
    // converter must not, its exit status must not be lost to it, and it is ours again after.
    void childSeesSigchldAtItsDefault() {
        QFETCH(bool, ignore);
        QFETCH(int, flags);
        struct sigaction inherited {};
        inherited.sa_handler = ignore ? SIG_IGN : SIG_DFL;
        inherited.sa_flags = flags;
        struct sigaction original {};
        QCOMPARE(::sigaction(SIGCHLD, &inherited, &original), 0);
        struct Restore {
            struct sigaction action;
            ~Restore() { ::sigaction(SIGCHLD, &action, nullptr); }
        } restore{original};

        qputenv("FAKE_REQUIRE_SIGCHLD_DEFAULT", "1");
        qputenv("FAKE_EXIT", "5"); // 3 would say that it saw SIGCHLD ignored
        const FakeRun run = RunFake(false);
        QCOMPARE(run.outcome.ending, Ending::Exited);
        QCOMPARE(run.outcome.code, 5);

        struct sigaction after {};
        QCOMPARE(::sigaction(SIGCHLD, nullptr, &after), 0);
        QCOMPARE(after.sa_handler == SIG_IGN, ignore);
        QCOMPARE(after.sa_flags & SA_NOCLDWAIT, flags);
    }

    void converterGetsOnlyThePipe_data() { AddHearingRows(); }

    // Standard output and standard error are the pipe's write end, standard input is ours,
    // and nothing else of ours reaches the converter, not even a descriptor left inheritable.
    void converterGetsOnlyThePipe() {
        QFETCH(bool, hear);
        QTemporaryDir dir;
        const std::string list = QFile::encodeName(dir.filePath("fds")).toStdString();
        const int stray = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC on purpose
        QVERIFY(stray > STDERR_FILENO);
        qputenv("FAKE_FDS", QByteArray::fromStdString(list));
        const FakeRun run = RunFake(hear);
        ::close(stray);
        QCOMPARE(run.outcome.ending, Ending::Exited);

        std::map<int, std::string> descriptors = ParseDescriptors(ReadFile(list));
        QVERIFY(descriptors.count(STDOUT_FILENO) && descriptors.count(STDERR_FILENO));
        QVERIFY(QString::fromStdString(descriptors[STDOUT_FILENO]).startsWith("pipe:"));
        QCOMPARE(descriptors[STDERR_FILENO], descriptors[STDOUT_FILENO]);
        QCOMPARE(descriptors.count(STDIN_FILENO) != 0, !DescriptorTarget(STDIN_FILENO).empty());
        if (descriptors.count(STDIN_FILENO))
            QCOMPARE(descriptors[STDIN_FILENO], DescriptorTarget(STDIN_FILENO));
        QCOMPARE(descriptors.size(), std::size_t(descriptors.count(STDIN_FILENO) ? 3 : 2));
    }

    void argumentsArriveUnchanged_data() { AddHearingRows(); }

    void argumentsArriveUnchanged() {
        QFETCH(bool, hear);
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
        const FakeRun run = RunFake(hear, arguments);
        QCOMPARE(run.outcome.ending, Ending::Exited);

        std::string expected;
        for (const std::string& argument : arguments)
            expected += argument + '\0';
        expected += '\0';
        QCOMPARE(ReadFile(record), expected);
    }

    // The converter can hand a name that isn't ASCII on only under a UTF-8 character type: it
    // gets one where the user's locale has none, and keeps the rest of the user's locale.
    void converterGetsAUtf8CharacterType_data() {
        QTest::addColumn<QStringList>("locale");   // the locale variables of our environment
        QTest::addColumn<QStringList>("expected"); // those of the converter's, sorted
        QTest::addColumn<QString>("messages");     // the converter's messages' locale
        QTest::newRow("LANG=C") << QStringList{"LANG=C"}
                                << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << "C";
        QTest::newRow("nothing set") << QStringList{} << QStringList{"LC_CTYPE=C.UTF-8"} << "C";
        QTest::newRow("LC_CTYPE=C over a UTF-8 LANG")
            << QStringList{"LANG=C.UTF-8", "LC_CTYPE=POSIX"}
            << QStringList{"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"} << "C.UTF-8";
        QTest::newRow("LC_ALL=C over UTF-8 variables")
            << QStringList{"LC_ALL=C", "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8", "LC_MESSAGES=C.UTF-8"}
            << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << "C";
        QTest::newRow("a locale that isn't installed")
            << QStringList{"LANG=xx_XX.UTF-8", "LC_NUMERIC=C"} << QStringList{"LC_ALL=C.UTF-8"}
            << "C.UTF-8";
        QTest::newRow("UTF-8 already") << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=C"}
                                       << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=C"} << "C";
        QTest::newRow("LC_ALL empty counts as unset")
            << QStringList{"LC_ALL=", "LANG=C.UTF-8"} << QStringList{"LANG=C.UTF-8", "LC_ALL="}
            << "C.UTF-8";
        QTest::newRow("LC_ALL UTF-8 over LANG=C")
            << QStringList{"LC_ALL=C.UTF-8", "LANG=C"} << QStringList{"LANG=C", "LC_ALL=C.UTF-8"}
            << "C.UTF-8";
    }

    void converterGetsAUtf8CharacterType() {
        QFETCH(QStringList, locale);
        QFETCH(QStringList, expected);
        QFETCH(QString, messages);
        QTemporaryDir dir;
        const std::string environmentFile =
            QFile::encodeName(dir.filePath("environment")).toStdString();
        const std::string localeFile = QFile::encodeName(dir.filePath("locale")).toStdString();
        qputenv("FAKE_ENVIRONMENT", QByteArray::fromStdString(environmentFile));
        qputenv("FAKE_LOCALE", QByteArray::fromStdString(localeFile));
        qputenv("QUILLMERE_TEST_KEPT", "a variable of the user's");
        FakeRun run;
        {
            const test_support::LocaleVariables ours(locale);
            run = RunFake(false);
        }
        qunsetenv("QUILLMERE_TEST_KEPT");
        QCOMPARE(run.outcome.ending, Ending::Exited);

        QStringList localeVariables;
        bool keptTheRest = false;
        for (const QByteArray& entry :
             QByteArray::fromStdString(ReadFile(environmentFile)).split('\0')) {
            if (entry.startsWith("LANG=") || entry.startsWith("LC_"))
                localeVariables << QString::fromUtf8(entry);
            keptTheRest = keptTheRest || entry == "QUILLMERE_TEST_KEPT=a variable of the user's";
        }
        localeVariables.sort();
        QCOMPARE(localeVariables, expected);
        QVERIFY(keptTheRest);
        QCOMPARE(QString::fromStdString(ReadFile(localeFile)), "UTF-8 " + messages);
    }

    // The converter writes its output into its current directory: the one given, else ours.
    void runsInTheGivenDirectory() {
        QTemporaryDir given;
        QTemporaryDir ours;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ours.path()));
        const std::vector<std::string> arguments = {"pdf2djvu", "--output", "out.djvu", "in.pdf"};
        const FakeRun inGiven =
            RunFake(false, arguments, QFile::encodeName(given.path()).toStdString() + "/");
        const FakeRun inOurs = RunFake(false, arguments);
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(inGiven.outcome.ending, Ending::Exited);
        QCOMPARE(inOurs.outcome.ending, Ending::Exited);
        for (const QTemporaryDir* dir : {&given, &ours}) {
            QCOMPARE(ReadFile(QFile::encodeName(dir->filePath("out.djvu")).toStdString()),
                     std::string("FAKE-DJVU in.pdf\n"));
        }
    }
};

QUILLMERE_TEST_MAIN(TestRunProcess)
#include "test_run_process.moc"
