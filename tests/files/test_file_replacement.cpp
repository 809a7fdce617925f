// Replacing a file whole: the new content takes the file's place only when committed, and what
// a killed replacement left behind is removed by the next one of the same file.
#include "base/unique_fd.h"
#include "files/file_replacement.h"
#include "files/whole_file.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using files::FileReplacement;
using test_support::EntriesOf;
using test_support::ReadFile;
using test_support::WriteFile;

namespace {

// Begins a replacement of path in a child process, writes to it and kills the child there, as
// a crash would; returns once the child is gone.
void KillWhileReplacing(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The replacement is begun and written to in the child; the kill comes before any Commit
        // or destructor, so the temporary file is left behind as after a crash.
        FileReplacement replacement(path);
        if (replacement.Begin())
            files::WriteAll(replacement.Fd(), "half of a new file");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The test is only meaningful when the child ended by the signal, not through the _exit after
    // it.
    QVERIFY(WIFSIGNALED(status));
}

} // namespace

class TestFileReplacement : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;

    std::string Path(const std::string& name) const {
        // Path("") gives the directory itself with a trailing slash, for listing it.
        return QFile::encodeName(dir_->path()).toStdString() + "/" + name;
    }

private Q_SLOTS:
    void init() {
        dir_.emplace();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { dir_.reset(); }

    void commitPutsTheNewContentInPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "out.djvu";
        // 245 letters plus ".djvu" is 250 bytes, so adding the temporary file's dot and mark makes
        // the name longer than the original and it must be cut.
        QTest::newRow("250-byte name") << QString(245, QLatin1Char('n')) + ".djvu";
        // é takes two bytes in UTF-8: 120 of them plus ".djvu" is 245 bytes, so a cut at an odd
        // byte would split a letter.
        QTest::newRow("245 bytes of two-byte letters") << QString(120, QChar(0xE9)) + ".djvu";
    }
    // The temporary file carries the program's mark, and a long name is cut between letters.
    void commitPutsTheNewContentInPlace() {
        QFETCH(QString, name);
        const std::string path = Path(name.toStdString());
        WriteFile(path, "old");
        {
            FileReplacement replacement(path);
            QVERIFY(replacement.Begin());
            QVERIFY(files::WriteAll(replacement.Fd(), "new"));
            // Until Commit, the path still holds the old content.
            QCOMPARE(ReadFile(path), std::string("old"));
            const QStringList during = EntriesOf(Path(""));
            QCOMPARE(during.size(), 2);
            // The directory holds exactly the file and the temporary one, so the temporary is
            // whichever entry is not the file's name.
            const QString temporary = during.front() == name ? during.back() : during.front();
            QVERIFY2(QRegularExpression("^\\..+\\.quillmere-[A-Za-z0-9]{8}\\.tmp$")
                         .match(temporary)
                         .hasMatch(),
                     qPrintable(temporary));
            // Decoding a name whose cut split a two-byte letter would give the replacement
            // character.
            QVERIFY2(!temporary.contains(QChar::ReplacementCharacter), qPrintable(temporary));
            // The leading dot is 1 character and ".quillmere-XXXXXXXX.tmp" is 23 more, so dropping
            // 24 leaves the part of the name that was kept, which must begin the original name.
            QVERIFY(name.startsWith(temporary.mid(1, temporary.size() - 24)));
            QVERIFY(replacement.Commit());
        }
        QCOMPARE(ReadFile(path), std::string("new"));
        QCOMPARE(EntriesOf(Path("")), QStringList{name});
    }

    void withoutCommitNothingChanges() {
        const std::string path = Path("out.djvu");
        WriteFile(path, "old");
        {
            FileReplacement replacement(path);
            QVERIFY(replacement.Begin());
            QVERIFY(files::WriteAll(replacement.Fd(), "new"));
        }
        QCOMPARE(ReadFile(path), std::string("old"));
        QCOMPARE(EntriesOf(Path("")), QStringList{"out.djvu"});
    }

    void failsWhereNoFileCanBeMade() {
        FileReplacement replacement(Path("missing/out.djvu"));
        QVERIFY(!replacement.Begin());
        // Commit after a failed Begin fails too.
        QVERIFY(!replacement.Commit());
    }

    // Only the program's own temporary files of the same name go, and only those that no live
    // replacement holds; a user's copies beside the file, whatever they are called, stay.
    void sweepsOnlyItsOwnLeftovers_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind"); // "file", "locked file", "directory" or "link"
        QTest::addColumn<bool>("removed");
        const auto user = [](const char* entry, const char* kind = "file") {
            QTest::addRow("user's %s %s", kind, entry) << entry << kind << false;
        };
        user(".out.djvu.original");
        user(".out.djvu.20240101");
        user(".out.djvu.backup01");
        user(".out.djvu.ab12cd34");
        user(".out.djvu.ab12cd34.tmp");
        // Each user's name differs from the program's in one way: no ".tmp", seven or nine marks,
        // a hyphen among them, a suffix after ".tmp", no leading dot, another file's name, or a
        // directory or link under the program's very name.
        user(".out.djvu.quillmere-ab12cd34");
        user(".out.djvu.quillmere-ab12cd3.tmp");
        user(".out.djvu.quillmere-ab12cd345.tmp");
        user(".out.djvu.quillmere-ab12-d34.tmp");
        user(".out.djvu.quillmere-ab12cd34.tmp.bak");
        user("out.djvu.quillmere-ab12cd34.tmp");
        user(".other.djvu.quillmere-ab12cd34.tmp");
        user(".out.djvu.quillmere-ab12cd34.tmp", "directory");
        user(".out.djvu.quillmere-ab12cd34.tmp", "link");
        QTest::newRow("live replacement's file") << ".out.djvu.quillmere-ab12cd34.tmp"
                                                 << "locked file" << false;
        QTest::newRow("leftover") << ".out.djvu.quillmere-ab12cd34.tmp"
                                  << "file" << true;
        QTest::newRow("leftover in capitals") << ".out.djvu.quillmere-AB12CD34.tmp"
                                              << "file" << true;
    }
    void sweepsOnlyItsOwnLeftovers() {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        const std::string path = Path("out.djvu");
        const std::string other = Path(entry.toStdString());
        WriteFile(Path("kept"), "a file of the user's");
        // The lock is held until held goes at the end of the test, for the whole of the
        // replacement below.
        base::UniqueFd held;
        if (kind == "directory") {
            QVERIFY(QDir().mkdir(QFile::decodeName(other.c_str())));
        } else if (kind == "link") {
            QCOMPARE(::symlink("kept", other.c_str()), 0);
        } else {
            WriteFile(other, "the user's");
            if (kind == "locked file") {
                held = base::UniqueFd(::open(other.c_str(), O_RDWR | O_CLOEXEC));
                // An exclusive flock on the file stands for a replacement that is still running.
                QCOMPARE(::flock(held.Get(), LOCK_EX), 0);
            }
        }

        FileReplacement replacement(path);
        QVERIFY(replacement.Begin());
        QVERIFY(files::WriteAll(replacement.Fd(), "new"));
        QVERIFY(replacement.Commit());

        QCOMPARE(ReadFile(path), std::string("new"));
        QCOMPARE(test_support::Exists(other), !removed);
        if (kind == "file" && !removed)
            QCOMPARE(ReadFile(other), std::string("the user's"));
        QCOMPARE(ReadFile(Path("kept")), std::string("a file of the user's"));
        // out.djvu and kept always remain; the third entry is the one the row made, unless it was
        // removed.
        QCOMPARE(EntriesOf(Path("")).size(), removed ? 2 : 3);
    }

    // A kill leaves the temporary file; the next replacement of the same file removes it, but
    // neither the one that a live replacement is writing nor any other file.
    void removesWhatAKilledReplacementLeft() {
        const std::string path = Path("out.djvu");
        WriteFile(path, "old");
        KillWhileReplacing(path);
        QCOMPARE(ReadFile(path), std::string("old"));
        const QStringList afterKill = EntriesOf(Path(""));
        // After the kill there are the old file and the killed replacement's temporary file.
        QCOMPARE(afterKill.size(), 2);

        const QStringList lookAlikes = {".out.djvu.abcdefgh.bak", "out.djvu.ABCDEFGH",
                                        ".out.djvu.ABCD-FGH", ".out.djvu.ABCDEFG",
                                        ".other.djvu.ABCDEFGH"};
        for (const QString& name : lookAlikes)
            WriteFile(Path(name.toStdString()), "the user's");
        // Begun and never committed, live holds its own temporary file while next runs.
        FileReplacement live(path);
        QVERIFY(live.Begin());

        FileReplacement next(path);
        QVERIFY(next.Begin());
        QVERIFY(files::WriteAll(next.Fd(), "new"));
        QVERIFY(next.Commit());

        QCOMPARE(ReadFile(path), std::string("new"));
        QStringList left = EntriesOf(Path(""));
        // Every entry from after the kill except out.djvu, that is the leftover, must be gone.
        for (const QString& name : afterKill)
            QVERIFY2(name == "out.djvu" || !left.contains(name), qPrintable(name));
        for (const QString& name : lookAlikes)
            QVERIFY2(left.contains(name), qPrintable(name));
        QCOMPARE(left.size(), 1 + lookAlikes.size() + 1); // the file, the look-alikes, the live one
    }
};

QUILLMERE_TEST_MAIN(TestFileReplacement)
#include "test_file_replacement.moc"
