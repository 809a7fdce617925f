/*
 * Tests files::CopyFileKeepDate, which copies a file onto a target path and carries over the
 * source's permission bits and, within the range the rows set, its modification time rounded down
 * to an even local second. init gives each test a fresh temporary directory with a "pdfs"
 * subdirectory for targets, and cleanup checks that no descriptor was left open. Helpers in the
 * anonymous namespace build pattern bytes, read and set times and modes, and scope process-wide
 * settings (time zone, file-size limit) to an object's lifetime. Refusals that need a private
 * mount or another user run the copy in a forked child through CopyInAChild, whose exit status
 * carries the errno back.
 */
#include "files/copy_file_keep_date.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using files::CopyFileKeepDate;

using test_support::EntriesOf;
using test_support::Exists;
using test_support::ReadFile;
using test_support::WriteFile;

// The over-2 GiB row makes a sparse source with truncate, and that size does not fit in a 32-bit
// off_t.
static_assert(sizeof(off_t) >= 8, "file sizes must be 64-bit");

namespace {

// Being even, it comes through the copy's rounding unchanged, so tests that are not about rounding
// can compare the target's seconds to it directly.
constexpr qint64 kEvenSecond = 1000000000; // 2001-09-09 01:46:40 UTC

// Bytes that differ from block to block, so a lost, doubled or shifted block shows.
std::string Pattern(qint64 size) {
    std::string bytes(std::size_t(size), '\0');
    // A fixed seed gives the same bytes for the same size on every call, so a target can be
    // compared with a fresh Pattern of that size.
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The high bits of the state are taken, because the low bits of a generator of this kind,
        // wrapping at 2^32, repeat with a short period.
        byte = char(state >> 16);
    }
    return bytes;
}

// lstat looks at a link itself rather than at what it names, so S_ISREG on a replaced link shows
// whether the link is still there.
struct stat StatOf(const std::string& path) {
    struct stat result {};
    // A path that cannot be stat'ed gets mode 0, so S_ISREG and S_ISDIR are false for it; the
    // other fields stay zero from the value initialisation.
    if (::lstat(path.c_str(), &result) != 0)
        result.st_mode = 0;
    return result;
}

void SetMtime(const std::string& path, qint64 seconds, long nanoseconds = 0) {
    // UTIME_OMIT leaves the access time alone; only the modification time is set, to the exact
    // seconds and nanoseconds given.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), nanoseconds}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        qFatal("cannot set the time of %s", path.c_str());
}

void SetMode(const std::string& path, mode_t mode) {
    if (::chmod(path.c_str(), mode) != 0)
        qFatal("cannot set the mode of %s", path.c_str());
}

// Sets the time zone for its lifetime.
class TimeZone {
public:
    // The old TZ is kept only when one was set, so the destructor can tell "unset" from any value;
    // tzset makes the local-time functions read the new zone at once.
    explicit TimeZone(const QByteArray& zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone.constData(), 1);
        ::tzset();
    }
    // When TZ was unset before, it is unset again rather than given an empty value, so the process
    // goes back to the system's default zone.
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// Lets this process write no file beyond `bytes` for its lifetime; writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal
        // ending the test process; aFailedWriteKeepsTheOldTarget expects that error.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes and the hard limit is kept; a soft limit above the hard one
        // would make setrlimit fail and end the run.
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            qFatal("cannot limit the file size");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Both the soft and the hard limit from before, put back whole by the destructor.
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// What CopyInAChild returns when the child could not set up the refusal.
constexpr int kNoSetUp = 255;

// Copies source to target in a child process that first sets up a refusal: "read-only" mounts
// an empty read-only file system on the target's directory, "full" one of 64 KiB, and
// "unprivileged" runs the copy as the user nobody. Returns the copy's errno, 0 when it was
// made, kNoSetUp, or -1 when the child crashed. The mounts are the child's own: nobody else sees
// them, and they go with it.
int CopyInAChild(const std::string& source, const std::string& target, const QString& refusal) {
    // The one caller passes a target with a '/', so this is its directory, over which the mounts
    // are made.
    const std::string directory = target.substr(0, target.rfind('/'));
    const pid_t child = ::fork();
    if (child == 0) {
        if (refusal != "unprivileged") {
            const unsigned long flags = refusal == "read-only" ? MS_RDONLY : 0;
            // unshare gives the child a mount namespace of its own, and marking "/" recursively
            // private keeps the new mount from reaching the parent's namespace. The tmpfs hides
            // the real directory, so the old target stays untouched. Its 64 KiB are too small for
            // the 1 MiB source when "full", and MS_RDONLY makes it refuse every write when
            // "read-only". Without the privilege to do this, the child exits with kNoSetUp and the
            // test is skipped.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", directory.c_str(), "tmpfs", flags, "size=64k") != 0)
                ::_exit(kNoSetUp);
        } else if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                   ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(kNoSetUp);
        }
        // The errno goes back as the exit status, which keeps only the low 8 bits; EROFS, ENOSPC
        // and EACCES fit, and 0 means copied. _exit skips the atexit handlers and stdio buffers
        // the child inherited from the test process.
        int error = 0;
        ::_exit(CopyFileKeepDate(source, target, &error) ? 0 : error);
    }
    int status = 0;
    // A fork or wait that fails also counts as no set-up, so the test is skipped rather than
    // failed.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return kNoSetUp;
    // A child ended by a signal yields -1, which matches no expected errno.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestCopyFileKeepDate : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;
    // The descriptor count taken in init, which cleanup compares against once the test has run.
    int descriptors_ = 0;

    std::string Path(const std::string& name) const {
        // encodeName gives the path in the local 8-bit encoding the POSIX calls expect;
        // Path("pdfs/x") names a target, Path("x") a file beside the pdfs directory.
        return QFile::encodeName(dir_->path()).toStdString() + "/" + name;
    }

    // A source file with the given bytes, written at an even second.
    std::string MakeSource(const std::string& bytes, const std::string& name = "out.djvu") {
        const std::string path = Path(name);
        WriteFile(path, bytes);
        // The even second makes the rounding of the time leave it unchanged.
        SetMtime(path, kEvenSecond);
        return path;
    }

private Q_SLOTS:
    void init() {
        dir_.emplace();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir().mkpath(dir_->path() + "/pdfs"));
        // Counted after the directories exist, so only descriptors that the test's own copy leaves
        // open change the count.
        descriptors_ = test_support::OpenDescriptorCount();
    }

    // Every way through the copy, good or bad, must leave no descriptor open.
    void cleanup() {
        // One extra descriptor left by any copy, successful or not, fails the test that made it.
        QCOMPARE(test_support::OpenDescriptorCount(), descriptors_);
        dir_.reset();
    }

    void copiesEveryByte_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("acrossFileSystems");
        for (const qint64 size :
             {0, 1, 2047, 2048, 2049, 4096, 4097, 1048575, 1048576, 1048577, 3 * 1024 * 1024 + 5}) {
            QTest::addRow("%lld bytes", size) << size << false;
            QTest::addRow("%lld bytes from another file system", size) << size << true;
        }
    }
    // On one file system the kernel copies the bytes; from another they go through a buffer.
    void copiesEveryByte() {
        QFETCH(qint64, size);
        QFETCH(bool, acrossFileSystems);
        const std::string bytes = Pattern(size);
        std::optional<QTemporaryDir> elsewhere;
        std::string source;
        if (acrossFileSystems) {
            // QTemporaryDir fills in the XXXXXX, giving a directory of its own under /dev/shm.
            elsewhere.emplace("/dev/shm/quillmere-test-XXXXXX");
            // Comparing st_dev of the two directories shows whether they really lie on different
            // file systems; where they do not, the row would only repeat the other one.
            if (!elsewhere->isValid() ||
                StatOf(elsewhere->path().toStdString()).st_dev == StatOf(Path("pdfs")).st_dev)
                QSKIP("no other file system at /dev/shm");
            source = elsewhere->path().toStdString() + "/out.djvu";
            WriteFile(source, bytes);
            SetMtime(source, kEvenSecond);
        } else {
            source = MakeSource(bytes);
        }
        const std::string target = Path("pdfs/out.djvu");

        QVERIFY(CopyFileKeepDate(source, target));

        QVERIFY(ReadFile(target) == bytes);
        // Only the seconds are compared; the nanoseconds are checked by
        // carriesTheTimeToTheEvenSecond.
        QCOMPARE(qint64(StatOf(target).st_mtim.tv_sec), kEvenSecond);
        QVERIFY(ReadFile(source) == bytes);
    }

    void replacesALargerTarget() {
        const std::string source = MakeSource("new");
        const std::string target = Path("pdfs/out.djvu");
        // A target of 10000 bytes over a 3-byte source: if the old tail stayed, the read below
        // would return more than "new".
        WriteFile(target, Pattern(10000));

        QVERIFY(CopyFileKeepDate(source, target));

        QCOMPARE(ReadFile(target), std::string("new"));
    }

    void carriesTheTimeToTheEvenSecond_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("nanoseconds");
        QTest::addColumn<bool>("carried");
        QTest::addColumn<qint64>("expected");

        const QByteArray utc = "UTC0";
        const QByteArray east = "EAST-2";           // two hours ahead of UTC
        // POSIX TZ offsets count west as positive, so "-0:00:01" puts local time one second ahead
        // of UTC.
        const QByteArray oddOffset = "ODD-0:00:01"; // one second ahead of UTC
        const qint64 first = 315532800;             // 1980-01-01 00:00:00
        const qint64 last = 4354819199;             // 2107-12-31 23:59:59
        QTest::newRow("even second kept") << utc << kEvenSecond << 0 << true << kEvenSecond;
        QTest::newRow("odd second") << utc << kEvenSecond + 1 << 0 << true << kEvenSecond;
        QTest::newRow("fraction") << utc << kEvenSecond << 999999999 << true << kEvenSecond;
        QTest::newRow("odd second and fraction")
            << utc << kEvenSecond + 3 << 500000000 << true << kEvenSecond + 2;
        // UTC kEvenSecond is local kEvenSecond + 1, an odd second; rounding down locally gives
        // kEvenSecond, which is kEvenSecond - 1 in UTC.
        QTest::newRow("odd local second")
            << oddOffset << kEvenSecond << 0 << true << kEvenSecond - 1;
        QTest::newRow("first DOS second") << utc << first << 0 << true << first;
        // last ends in 59, an odd second, so it is carried as last - 1.
        QTest::newRow("last DOS second") << utc << last << 0 << true << last - 1;
        QTest::newRow("before 1980") << utc << first - 1 << 0 << false << qint64(0);
        QTest::newRow("after 2107") << utc << last + 1 << 0 << false << qint64(0);
        // Two hours ahead, first - 3600 is 23:00 UTC on the last day of 1979 but 01:00 local on
        // the first of 1980, inside the range; 3600 is even, so the time comes through unchanged.
        QTest::newRow("before 1980 in UTC, 1980 here")
            << east << first - 3600 << 0 << true << first - 3600;
        // last - 3600 is 22:59:59 UTC but 00:59:59 local on the first day of 2108, past the range,
        // so it is not carried.
        QTest::newRow("2107 in UTC, 2108 here") << east << last - 3600 << 0 << false << qint64(0);
        QTest::newRow("before 1970") << utc << qint64(-86401) << 0 << false << qint64(0);
    }
    void carriesTheTimeToTheEvenSecond() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, seconds);
        QFETCH(int, nanoseconds);
        QFETCH(bool, carried);
        QFETCH(qint64, expected);
        // The TimeZone lives until the function returns, also when a QCOMPARE returns early, so
        // the zone of one row never reaches the next.
        const TimeZone timeZone(zone);
        const std::string source = MakeSource("content");
        SetMtime(source, seconds, nanoseconds);
        const std::string target = Path("pdfs/out.djvu");
        // Taken before the copy, so a target time from its own writing is at least this, within
        // the 2 s the check below allows.
        const time_t before = ::time(nullptr);

        QVERIFY(CopyFileKeepDate(source, target));

        const timespec written = StatOf(target).st_mtim;
        if (carried) {
            QCOMPARE(qint64(written.tv_sec), expected);
            // The fraction must be cleared, not only the odd second.
            QCOMPARE(written.tv_nsec, 0L);
        } else {
            // The target keeps the time of its own writing.
            QVERIFY2(written.tv_sec >= before - 2, qPrintable(QString::number(written.tv_sec)));
        }
        QCOMPARE(ReadFile(target), std::string("content"));
    }

    void carriesThePermissionBits_data() {
        QTest::addColumn<uint>("mode");
        // 0444 and 0400 leave the copy unwritable even to its owner; the time check below shows it
        // was still set.
        QTest::newRow("read-only") << uint(0444);
        QTest::newRow("owner read-only") << uint(0400);
        QTest::newRow("executable") << uint(0755);
        QTest::newRow("private") << uint(0600);
        QTest::newRow("group writable") << uint(0664);
    }
    void carriesThePermissionBits() {
        QFETCH(uint, mode);
        const std::string source = MakeSource("content");
        SetMode(source, mode);
        const std::string target = Path("pdfs/out.djvu");

        QVERIFY(CopyFileKeepDate(source, target));

        QCOMPARE(uint(StatOf(target).st_mode & 07777), mode);
        // The time is set before the mode, so a read-only copy carries it as well.
        QCOMPARE(qint64(StatOf(target).st_mtim.tv_sec), kEvenSecond);
        QCOMPARE(ReadFile(target), std::string("content"));
    }

    void refusesEqualPaths() {
        const std::string source = MakeSource("content");

        // The same path as source and target must fail, and neither the bytes nor the time may
        // change.
        QVERIFY(!CopyFileKeepDate(source, source));

        QCOMPARE(ReadFile(source), std::string("content"));
        QCOMPARE(qint64(StatOf(source).st_mtim.tv_sec), kEvenSecond);
    }

    void refusesTheSameFileByAnotherPath_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("hard link") << "hard link";
        QTest::newRow("target links to the source") << "target symlink";
        QTest::newRow("source links to the target") << "source symlink";
        QTest::newRow("path through ..") << "dot dot";
        QTest::newRow("doubled slash") << "double slash";
    }
    void refusesTheSameFileByAnotherPath() {
        QFETCH(QString, way);
        const std::string bytes = Pattern(5000);
        const std::string file = MakeSource(bytes);
        std::string source = file;
        std::string target;
        if (way == "hard link") {
            target = Path("pdfs/out.djvu");
            QCOMPARE(::link(file.c_str(), target.c_str()), 0);
        } else if (way == "target symlink") {
            target = Path("pdfs/out.djvu");
            QCOMPARE(::symlink(file.c_str(), target.c_str()), 0);
        } else if (way == "source symlink") {
            source = Path("pdfs/out.djvu");
            QCOMPARE(::symlink(file.c_str(), source.c_str()), 0);
            target = file;
        } else if (way == "dot dot") {
            target = Path("pdfs/../out.djvu");
        } else {
            // Path puts its own "/" before the name, so this gives the directory, two slashes and
            // the source's name: the source itself by another spelling.
            target = Path("/out.djvu");
        }
        // The mode is set after the links are made, and the checks below look at the one file
        // behind both paths: its bytes, time and mode must be as they were.
        SetMode(file, 0600);

        QVERIFY(!CopyFileKeepDate(source, target));

        QVERIFY(ReadFile(file) == bytes);
        QCOMPARE(qint64(StatOf(file).st_mtim.tv_sec), kEvenSecond);
        QCOMPARE(uint(StatOf(file).st_mode & 07777), uint(0600));
    }

    void refusesABadSource_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("why");
        QTest::newRow("missing") << "missing" << ENOENT;
        QTest::newRow("directory") << "directory" << EINVAL;
        // A plain open of a FIFO for reading waits for a writer, so a copy that opened it that way
        // would hang the test instead of failing with EINVAL.
        QTest::newRow("FIFO, which must not stall the copy") << "fifo" << EINVAL;
    }
    void refusesABadSource() {
        QFETCH(QString, kind);
        QFETCH(int, why);
        const std::string source = Path("out.djvu");
        if (kind == "directory")
            QVERIFY(QDir().mkdir(QFile::decodeName(source.c_str())));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(source.c_str(), 0644), 0);
        const std::string target = Path("pdfs/out.djvu");

        int error = 0;
        QVERIFY(!CopyFileKeepDate(source, target, &error));

        // A refused source must leave no target at all, not an empty one.
        QVERIFY(!Exists(target));
        QCOMPARE(error, why);
    }

    void refusesABadTarget_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("why");
        QTest::newRow("missing directory") << "missing directory" << ENOENT;
        QTest::newRow("directory in its place") << "directory" << EISDIR;
        // The directory stays writable; only the target file is read-only, and the copy is
        // expected to refuse it with EACCES rather than put a new file in its place.
        QTest::newRow("read-only file") << "read-only" << EACCES;
        QTest::newRow("read-only executable") << "read-only executable" << EACCES;
    }
    void refusesABadTarget() {
        QFETCH(QString, kind);
        QFETCH(int, why);
        const std::string bytes = Pattern(3000);
        const std::string source = MakeSource(bytes);
        std::string target = Path("pdfs/out.djvu");
        const std::string old = "old content";
        if (kind == "missing directory")
            target = Path("missing/out.djvu");
        else if (kind == "directory")
            QVERIFY(QDir().mkdir(QFile::decodeName(target.c_str())));
        else
            WriteFile(target, old);
        if (kind == "read-only")
            SetMode(target, 0444);
        if (kind == "read-only executable")
            SetMode(target, 0555);

        int error = 0;
        QVERIFY(!CopyFileKeepDate(source, target, &error));

        QCOMPARE(error, why);
        QVERIFY(ReadFile(source) == bytes);
        // A missing directory must not be created, a directory in the target's place must still be
        // one, and an old file keeps its content.
        if (kind == "missing directory")
            QVERIFY(!Exists(Path("missing")));
        else if (kind == "directory")
            QVERIFY(S_ISDIR(StatOf(target).st_mode));
        else
            QCOMPARE(ReadFile(target), old);
    }

    // The file-size limit makes the disk refuse bytes past `limit`, as a full disk would. For the
    // source of more than 2 GiB (sparse, so it costs nothing) the failure shows that the whole
    // 64-bit size was taken: a size cut to 32 bits would be negative, or 3 bytes, and "copied".
    void aFailedWriteKeepsTheOldTarget_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("small source") << qint64(10000) << qint64(3000);
        // 2^31 + 3 bytes, which does not fit in a signed 32-bit size.
        QTest::newRow("source over 2 GiB") << (qint64(1) << 31) + 3 << qint64(65536);
    }
    void aFailedWriteKeepsTheOldTarget() {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        const std::string source = Path("out.djvu");
        // Small sizes get real pattern bytes; the large one is made sparse with truncate, so it
        // takes no disk space.
        if (size < limit * 10) {
            WriteFile(source, Pattern(size));
        } else {
            WriteFile(source, std::string());
            if (::truncate(source.c_str(), off_t(size)) != 0)
                QSKIP("the file system holds no file of this size");
        }
        const std::string target = Path("pdfs/out.djvu");
        const std::string old = Pattern(20000);
        WriteFile(target, old);
        SetMtime(target, kEvenSecond);

        bool copied = true;
        int error = 0;
        {
            // The limit is lifted at the end of the block, before the checks read files or a
            // QVERIFY returns early.
            const FileSizeLimit fileSizeLimit{rlim_t(limit)};
            copied = CopyFileKeepDate(source, target, &error);
        }

        QVERIFY(!copied);
        QCOMPARE(error, EFBIG);
        QVERIFY(ReadFile(target) == old);
        QCOMPARE(qint64(StatOf(target).st_mtim.tv_sec), kEvenSecond);
        // Only out.djvu is left in pdfs: the failed copy left no temporary file beside it.
        QCOMPARE(EntriesOf(Path("pdfs")), QStringList{"out.djvu"});
    }

    // A copy killed at any moment leaves the old target byte for byte, or the new one whole;
    // the next copy removes what the killed one left beside it.
    void aKilledCopyKeepsTheOldTarget() {
        // 8 MiB take long enough to copy that most kills land in the middle of a copy.
        const std::string bytes = Pattern(8 * 1024 * 1024);
        const std::string source = MakeSource(bytes);
        const std::string target = Path("pdfs/out.djvu");
        const std::string old = Pattern(100000);
        // A fixed seed makes the pauses, from 0 to 30 ms, the same on every run, so a failing
        // round can be repeated.
        std::mt19937 random(4321);
        std::uniform_int_distribution<int> pause(0, 30000);
        for (int round = 0; round < 12; ++round) {
            // The old target is written again each round, so each round starts from the same state
            // whatever the kill left before.
            WriteFile(target, old);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // The child copies again and again until the kill, so the kill lands at some point
                // in the copy; it never leaves this loop on its own.
                for (;;)
                    CopyFileKeepDate(source, target);
            }
            ::usleep(useconds_t(pause(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            // The child is reaped before the target is read.
            QCOMPARE(::waitpid(child, &status, 0), child);
            const std::string found = ReadFile(target);
            QVERIFY2(found == old || found == bytes,
                     qPrintable(QString("round %1: %2 bytes").arg(round).arg(found.size())));
        }
        // After twelve kills, one finished copy must give the whole new file and remove the
        // temporary files the killed copies left in pdfs.
        QVERIFY(CopyFileKeepDate(source, target));
        QVERIFY(ReadFile(target) == bytes);
        QCOMPARE(EntriesOf(Path("pdfs")), QStringList{"out.djvu"});
    }

    // Copies of the user's own beside the target, named as they please, are not the program's
    // to remove; what a killed copy of the program left there is.
    void leavesTheUsersFilesBesideTheTarget() {
        const std::string source = MakeSource("new DjVu");
        // Each name starts like the program's temporary files but lacks its mark, so it must be
        // left in place.
        const QStringList users = {".out.djvu.original", ".out.djvu.20240101", ".out.djvu.backup01",
                                   ".out.djvu.ab12cd34"};
        for (const QString& name : users)
            WriteFile(Path("pdfs/" + name.toStdString()), "the user's");
        // This name has the program's mark, so the copy is expected to remove it.
        WriteFile(Path("pdfs/.out.djvu.quillmere-Ab12cD34.tmp"), "half a copy");

        QVERIFY(CopyFileKeepDate(source, Path("pdfs/out.djvu")));

        QStringList expected = users;
        expected << "out.djvu";
        expected.sort();
        QCOMPARE(EntriesOf(Path("pdfs")), expected);
        for (const QString& name : users)
            QCOMPARE(ReadFile(Path("pdfs/" + name.toStdString())), std::string("the user's"));
    }

    // A sysfs file claims a size of a page but yields only a few bytes: the copy is incomplete
    // and nothing takes the target's place.
    void stopsWhenTheSourceEndsEarly() {
        std::string source;
        for (const char* candidate : {"/sys/kernel/uevent_seqnum", "/sys/kernel/address_bits"}) {
            const struct stat found = StatOf(candidate);
            // A candidate is taken only when it is a regular file whose stated size is larger than
            // the bytes a read returns.
            if (S_ISREG(found.st_mode) && found.st_size > qint64(ReadFile(candidate).size())) {
                source = candidate;
                break;
            }
        }
        if (source.empty())
            QSKIP("no file here that yields fewer bytes than its size");
        const std::string target = Path("pdfs/out.djvu");

        int error = 0;
        QVERIFY(!CopyFileKeepDate(source, target, &error));

        // Neither a target nor a temporary file may be left; the short source is reported as EIO.
        QVERIFY(EntriesOf(Path("pdfs")).isEmpty());
        QCOMPARE(error, EIO);
    }

    // What the disk or the system refuses, in the system's own words: the copy runs in a child
    // process that has the target's directory as a file system of its own (a read-only one, or
    // one too small for the copy), or that runs as a user who may not write there.
    void tellsWhyTheSystemRefusedTheCopy_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("words");
        QTest::newRow("read-only file system") << "read-only" << EROFS << "Read-only file system";
        QTest::newRow("no space left") << "full" << ENOSPC << "No space left on device";
        QTest::newRow("another user's directory")
            << "unprivileged" << EACCES << "Permission denied";
    }
    void tellsWhyTheSystemRefusedTheCopy() {
        QFETCH(QString, refusal);
        QFETCH(int, why);
        QFETCH(QString, words);
        const std::string source = MakeSource(Pattern(1 << 20));
        const std::string directory = Path("pdfs");
        // The test directory is opened to others, so the user nobody can reach the source, which
        // is made readable to all; pdfs stays closed to that user, so writing there fails with
        // EACCES.
        SetMode(QFile::encodeName(dir_->path()).toStdString(), 0755);
        SetMode(source, 0644);
        // In every row this old target must come through unchanged; under a mount it is hidden
        // from the child's copy.
        WriteFile(Path("pdfs/out.djvu"), "the user's old DjVu");

        const int error = CopyInAChild(source, directory + "/out.djvu", refusal);
        if (error == kNoSetUp)
            QSKIP("no file system of its own can be mounted, nor a user changed, here");

        QCOMPARE(error, why);
        // The errno must also read as the system's own words for it.
        QCOMPARE(QString::fromLocal8Bit(std::strerror(error)), words);
        QCOMPARE(ReadFile(Path("pdfs/out.djvu")), std::string("the user's old DjVu"));
    }

    // A link in the target's place is replaced by the copy; the file it named keeps its bytes.
    void replacesALinkNotTheFileItNames_data() {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }
    void replacesALinkNotTheFileItNames() {
        QFETCH(bool, symbolic);
        const std::string source = MakeSource("new DjVu");
        // 0600 differs from the other file's 0644, so the mode checks show that the new mode went
        // to the copy and not through the link to the file it names.
        SetMode(source, 0600);
        const std::string other = Path("kept.djvu");
        WriteFile(other, "another file of the user's");
        SetMode(other, 0644);
        const std::string target = Path("pdfs/out.djvu");
        QCOMPARE(symbolic ? ::symlink(other.c_str(), target.c_str())
                          : ::link(other.c_str(), target.c_str()),
                 0);

        QVERIFY(CopyFileKeepDate(source, target));

        // lstat shows a regular file where the link was, so a symbolic link was replaced, not
        // followed.
        QVERIFY(S_ISREG(StatOf(target).st_mode));
        QCOMPARE(ReadFile(target), std::string("new DjVu"));
        QCOMPARE(uint(StatOf(target).st_mode & 07777), uint(0600));
        QCOMPARE(ReadFile(other), std::string("another file of the user's"));
        QCOMPARE(uint(StatOf(other).st_mode & 07777), uint(0644));
    }
};

QUILLMERE_TEST_MAIN(TestCopyFileKeepDate)
#include "test_copy_file_keep_date.moc"
