// What the child does before it starts the converter, run in a child of the test's own: the
// descriptors it leaves the converter where the kernel has no close_range, or one that cannot
// mark descriptors.
#include "process/exec_in_child.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Makes close_range fail with error in this process from now on, as an older kernel would.
// Only system calls: it runs in a child of a process with threads.
bool FailCloseRange(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The descriptors named in the stand-in converter's "descriptor target" lines.
QList<int> DescriptorsIn(const std::string& lines) {
    QList<int> descriptors;
    for (const QString& line :
         QString::fromStdString(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        descriptors << line.section(QLatin1Char(' '), 0, 0).toInt();
    return descriptors;
}

} // namespace

class TestExecInChild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test_support::ClearFakeConverterKnobs(); }

    void nothingOfOursReachesTheConverter_data() {
        QTest::addColumn<int>("closeRangeError"); // 0: close_range works
        QTest::newRow("close_range") << 0;
        QTest::newRow("no close_range (before Linux 5.9)") << ENOSYS;
        QTest::newRow("close_range cannot mark (before Linux 5.11)") << EINVAL;
    }

    // Descriptors left inheritable, the highest one that can be open among them, don't reach
    // the converter, whichever way the child marks them.
    void nothingOfOursReachesTheConverter() {
        QFETCH(int, closeRangeError);
        QTemporaryDir dir;
        const std::string list = QFile::encodeName(dir.filePath("fds")).toStdString();
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const int highest = int(std::min<rlim_t>(limit.rlim_cur, INT_MAX)) - 1;
        const int stray = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC on purpose
        QVERIFY(stray > STDERR_FILENO);
        QCOMPARE(::dup2(stray, highest), highest);

        process::ExecInChild exec(test_support::FakeConverterPath(), {"pdf2djvu"}, {},
                                  {"FAKE_FDS=" + list});
        QCOMPARE(exec.SetUpError(), 0);
        const std::function<void()> child = exec.Modifier();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (closeRangeError != 0 && !FailCloseRange(closeRangeError))
                ::_exit(125);
            child();
            ::_exit(126);
        }
        ::close(highest);
        ::close(stray);
        QVERIFY(pid > 0);
        const int startError = exec.StartError();
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QCOMPARE(startError, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        for (const int fd : DescriptorsIn(test_support::ReadFile(list)))
            QVERIFY2(fd <= STDERR_FILENO, qPrintable(QString::number(fd)));
    }
};

QUILLMERE_TEST_MAIN(TestExecInChild)
#include "test_exec_in_child.moc"
