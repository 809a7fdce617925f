// Replacing a file whole: the new content takes the file's place only when committed, and what
// a killed replacement left behind is removed by the next one of the same file.
#include "files/file_replacement.h"
#include "files/whole_file.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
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
        FileReplacement replacement(path);
        if (replacement.Begin())
            files::WriteAll(replacement.Fd(), "half of a new file");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
}

} // namespace

class TestFileReplacement : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;

    std::string Path(const std::string& name) const {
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
        QTest::newRow("250-byte name") << QString(245, QLatin1Char('n')) + ".djvu";
    }
    void commitPutsTheNewContentInPlace() {
        QFETCH(QString, name);
        const std::string path = Path(name.toStdString());
        WriteFile(path, "old");
        {
            FileReplacement replacement(path);
            QVERIFY(replacement.Begin());
            QVERIFY(files::WriteAll(replacement.Fd(), "new"));
            QCOMPARE(ReadFile(path), std::string("old"));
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
        QVERIFY(!replacement.Commit());
    }

    // A kill leaves the temporary file; the next replacement of the same file removes it, but
    // neither the one that a live replacement is writing nor any other file.
    void removesWhatAKilledReplacementLeft() {
        const std::string path = Path("out.djvu");
        WriteFile(path, "old");
        KillWhileReplacing(path);
        QCOMPARE(ReadFile(path), std::string("old"));
        const QStringList afterKill = EntriesOf(Path(""));
        QCOMPARE(afterKill.size(), 2);

        const QStringList lookAlikes = {".out.djvu.abcdefgh.bak", "out.djvu.ABCDEFGH",
                                        ".out.djvu.ABCD-FGH", ".out.djvu.ABCDEFG",
                                        ".other.djvu.ABCDEFGH"};
        for (const QString& name : lookAlikes)
            WriteFile(Path(name.toStdString()), "the user's");
        FileReplacement live(path);
        QVERIFY(live.Begin());

        FileReplacement next(path);
        QVERIFY(next.Begin());
        QVERIFY(files::WriteAll(next.Fd(), "new"));
        QVERIFY(next.Commit());

        QCOMPARE(ReadFile(path), std::string("new"));
        QStringList left = EntriesOf(Path(""));
        for (const QString& name : afterKill)
            QVERIFY2(name == "out.djvu" || !left.contains(name), qPrintable(name));
        for (const QString& name : lookAlikes)
            QVERIFY2(left.contains(name), qPrintable(name));
        QCOMPARE(left.size(), 1 + lookAlikes.size() + 1); // the file, the look-alikes, the live one
    }
};

QUILLMERE_TEST_MAIN(TestFileReplacement)
#include "test_file_replacement.moc"
