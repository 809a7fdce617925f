/*
 * Qt Test cases for the settings file class: how FromText, ReadString and WriteString read and
 * tidy text, and how the constructor and UpdateFile treat the file on disk. The data-driven pairs
 * fill a table in the _data slot and run one check per row through QFETCH. The file tests build a
 * temporary folder and set up an obstacle, a link, a size limit or another user before calling
 * UpdateFile. They then check the content, the mode, the inode and the folder listing, so that no
 * extra entry stays behind. Size limits and signal handlers are put back before the checks that
 * follow.
 */
#include "base/file_status.h"
#include "settings/ini_file.h"
#include "tests/support/test_support.h"
#include "tests/support/unprivileged_user.h"

#include <QDir>
#include <climits>
#include <csignal>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using settings::IniFile;

namespace {

// toStdString copies the full size, so the embedded NUL bytes in some rows reach the parser.
std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

// Keeps only the permission and special bits (07777), so a mode such as 0640 compares without the
// file-type bits. Returns 0 when stat fails.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// A default that no row's content yields, so a row expecting it shows that the lookup found
// nothing. The "empty value is not the default" row shows that an empty value is still a hit.
const char* const kDefault = "<default>";

} // namespace

// QtTest runs the private slots in declaration order, and each X_data slot fills the table that
// the slot X of the same name reads.
class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void write_data();
    void write();
    void writtenContentIsTakenInAgain();

    void missingFileCreatesNothing();
    void updateFileReplacesWholeAndKeepsMode();
    void refusedUpdate_data();
    void refusedUpdate();
    void unreadableFile();
    void shortWriteKeepsOldFile();
    void rewritesInPlaceInAClosedFolder_data();
    void rewritesInPlaceInAClosedFolder();
    void symbolicLinkStaysLink_data();
    void symbolicLinkStaysLink();
    void leavesTheUsersFilesBesideIt();
    void killDuringUpdateLeavesWholeFile();
};

void TestIniFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    // Section and key names match regardless of A to Z case, and the blanks around the key and the
    // value are trimmed before the match.
    QTest::newRow("other case and blanks")
        << QByteArrayLiteral("[SETTINGS]\r\n  resolution = 600  \r\n") << QByteArray("Settings")
        << QByteArray("Resolution") << QByteArray("600");
    QTest::newRow("double quotes") << QByteArray("[s]\r\nk=\"600\"\r\n") << QByteArray("s")
                                   << QByteArray("k") << QByteArray("600");
    QTest::newRow("single quotes, no last line end")
        << QByteArray("[s]\r\nk='600'") << QByteArray("s") << QByteArray("k") << QByteArray("600");
    // Only a matching pair of quotes around the whole value is removed, so a value that opens with
    // " and closes with ' comes back unchanged, quotes included.
    QTest::newRow("quotes must match") << QByteArray("[s]\r\nk=\"600'") << QByteArray("s")
                                       << QByteArray("k") << QByteArray("\"600'");
    QTest::newRow("a lone quote stays")
        << QByteArray("[s]\r\nk=\"") << QByteArray("s") << QByteArray("k") << QByteArray("\"");
    QTest::newRow("two quotes give empty")
        << QByteArray("[s]\r\nk=\"\"") << QByteArray("s") << QByteArray("k") << QByteArray("");
    QTest::newRow("blanks inside quotes stay") << QByteArray("[s]\r\nk = ' 6 ' ") << QByteArray("s")
                                               << QByteArray("k") << QByteArray(" 6 ");
    QTest::newRow("empty value is not the default")
        << QByteArray("[s]\r\nk=\r\n") << QByteArray("s") << QByteArray("k") << QByteArray("");
    QTest::newRow("missing key") << QByteArray("[s]\r\nk=1\r\n") << QByteArray("s")
                                 << QByteArray("m") << QByteArray(kDefault);
    QTest::newRow("missing section") << QByteArray("[s]\r\nk=1\r\n") << QByteArray("t")
                                     << QByteArray("k") << QByteArray(kDefault);
    // Trimming works on the whole line and not on the name inside the brackets, so "[ s ]" names
    // the section " s " and a lookup of "s" misses it.
    QTest::newRow("blanks inside brackets name another section")
        << QByteArray("[ s ]\r\nk=1\r\n") << QByteArray("s") << QByteArray("k")
        << QByteArray(kDefault);
    QTest::newRow("name with blanks as it stands")
        << QByteArray("[ s ]\r\nk=1\r\n") << QByteArray(" s ") << QByteArray("k")
        << QByteArray("1");
    // The three leading bytes keep the first line from reading as a header. Its keys then stand
    // before any header and are not found, while the later [t] reads normally.
    QTest::newRow("byte-order mark spoils the first header")
        << QByteArray("\xEF\xBB\xBF[s]\r\nk=1\r\n[t]\r\nk=2\r\n") << QByteArray("s")
        << QByteArray("k") << QByteArray(kDefault);
    QTest::newRow("byte-order mark, next header counts")
        << QByteArray("\xEF\xBB\xBF[s]\r\nk=1\r\n[t]\r\nk=2\r\n") << QByteArray("t")
        << QByteArray("k") << QByteArray("2");
    QTest::newRow("first key wins") << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << QByteArray("s")
                                    << QByteArray("k") << QByteArray("1");
    QTest::newRow("first section wins")
        << QByteArray("[s]\r\na=1\r\n\r\n[S]\r\nk=2\r\n") << QByteArray("s") << QByteArray("k")
        << QByteArray(kDefault);
    // In "[s]\nk=1\ra=2\n\rb=3", the lone CR after 1 ends a line, so a=2 is a line of its own, and
    // "\n\r" makes an empty line before b=3.
    QTest::newRow("LF and lone CR end lines")
        << QByteArray("[s]\nk=1\ra=2\n\rb=3") << QByteArray("s") << QByteArray("a")
        << QByteArray("2");
    // QByteArrayLiteral keeps the NUL bytes at which QByteArray(const char*) would stop. The NULs,
    // the tab and the other codes up to 32 are all trimmed from the line and from around the key
    // and the value.
    QTest::newRow("codes 0 to 32 trimmed") << QByteArrayLiteral("\x01[s]\x1f\n\x00\tk\x02=\x03"
                                                                "1 \x00\n")
                                           << QByteArray("s") << QByteArray("k") << QByteArray("1");
    QTest::newRow("code 127 is kept")
        << QByteArray("[s]\nk=\x7f") << QByteArray("s") << QByteArray("k") << QByteArray("\x7f");
    QTest::newRow("case folds for A to Z only")
        << QByteArray("[\xC4]\r\n\xC4=1\r\n") << QByteArray("\xE4") << QByteArray("\xC4")
        << QByteArray(kDefault);
    QTest::newRow("bytes taken as they are")
        << QByteArray("[\xC4]\r\n\xC4=\xFF\xFE\r\n") << QByteArray("\xC4") << QByteArray("\xC4")
        << QByteArray("\xFF\xFE");
    QTest::newRow("value keeps later =") << QByteArray("[s]\r\nk=a=b\r\n") << QByteArray("s")
                                         << QByteArray("k") << QByteArray("a=b");
    // A line with no = gives an empty key whose value is the trimmed line, so asking for key ""
    // finds "loose text".
    QTest::newRow("line without = has an empty key")
        << QByteArray("[s]\r\n  loose text \r\n") << QByteArray("s") << QByteArray("")
        << QByteArray("loose text");
    QTest::newRow("backslash continues nothing")
        << QByteArray("[s]\r\nk=1\\\r\nm=2\r\n") << QByteArray("s") << QByteArray("k")
        << QByteArray("1\\");
    QTest::newRow("comment is no key") << QByteArray("[s]\r\n;k=1\r\nk=2\r\n") << QByteArray("s")
                                       << QByteArray(";k") << QByteArray(kDefault);
    // The lines before the first header are not a section named "", so an empty section name does
    // not reach them. Compare "empty brackets name a section", where [] does.
    QTest::newRow("leading block is never found")
        << QByteArray(";top\r\nk=1\r\n[s]\r\nm=2\r\n") << QByteArray("") << QByteArray("k")
        << QByteArray(kDefault);
    QTest::newRow("section after leading block")
        << QByteArray(";top\r\nk=1\r\n[s]\r\nk=2\r\n") << QByteArray("s") << QByteArray("k")
        << QByteArray("2");
    QTest::newRow("lines before any header dropped")
        << QByteArray("k=1\r\n[s]\r\n") << QByteArray("s") << QByteArray("k")
        << QByteArray(kDefault);
    QTest::newRow("empty brackets name a section")
        << QByteArray("[]\r\nk=1\r\n") << QByteArray("") << QByteArray("k") << QByteArray("1");
}

// FromText touches no file. The result is compared as a QByteArray, so high and NUL bytes show
// readably in a failure message.
void TestIniFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const IniFile ini = IniFile::FromText(Bytes(content));
    QCOMPARE(QByteArray::fromStdString(ini.ReadString(Bytes(section), Bytes(key), kDefault)),
             expected);
}

// The expected column is the written form: blanks trimmed, quotes removed, key=value, runs of
// empty lines cut to one, and a single empty line before each header after the first.
void TestIniFile::write_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    // Every row writes the key with the value 1 into the section "Settings".

    QTest::newRow("from scratch") << QByteArray() << QByteArray("Resolution")
                                  << QByteArray("[Settings]\r\nResolution=1\r\n");
    QTest::newRow("tidied form")
        << QByteArray("\r\n  [s]  \r\n\r\n  a  =  1  \r\n\r\n\r\n[t]\r\nb = 'x'\r\nloose\\\r\n")
        << QByteArray("k")
        << QByteArray("[s]\r\na=1\r\n\r\n[t]\r\nb=x\r\n=loose\\\r\n\r\n[Settings]\r\nk=1\r\n");
    QTest::newRow("replaced in place, spelling kept")
        << QByteArray("[SETTINGS]\r\nresolution = 600\r\nx=2\r\n") << QByteArray("Resolution")
        << QByteArray("[SETTINGS]\r\nresolution=1\r\nx=2\r\n");
    // A new key goes after the last key of its own section, ahead of the empty line that comes
    // before the next header.
    QTest::newRow("new key at the end of its section")
        << QByteArray("[Settings]\r\na=2\r\n[b]\r\nc=3\r\n") << QByteArray("k")
        << QByteArray("[Settings]\r\na=2\r\nk=1\r\n\r\n[b]\r\nc=3\r\n");
    // A head that opens with a ; line is kept whole, x=2 included, while the "lines before any
    // header dropped" row loses a head that opens otherwise.
    QTest::newRow("leading block stays at the head")
        << QByteArray(";top\r\nx=2\r\n;more\r\n[s]\r\n;in s\r\na=3\r\n") << QByteArray("k")
        << QByteArray(";top\r\nx=2\r\n;more\r\n[s]\r\n;in s\r\na=3\r\n\r\n[Settings]\r\nk=1\r\n");
    // The leading block is trimmed like any line, and no empty line is put between it and the
    // first header.
    QTest::newRow("no empty line after the leading block")
        << QByteArray("  ;top\r\n") << QByteArray("k")
        << QByteArray(";top\r\n[Settings]\r\nk=1\r\n");
    QTest::newRow("lines before any header dropped")
        << QByteArray("junk\r\nk=0\r\n[Settings]\r\nk=5\r\n") << QByteArray("k")
        << QByteArray("[Settings]\r\nk=1\r\n");
    // The marked first line is no header, so it and k=5 stand before any header and are dropped.
    // Then [Settings] is added after [other].
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nk=5\r\n[other]\r\na=2\r\n") << QByteArray("k")
        << QByteArray("[other]\r\na=2\r\n\r\n[Settings]\r\nk=1\r\n");
    QTest::newRow("first of a duplicate key replaced")
        << QByteArray("[Settings]\r\nk=5\r\nK=6\r\n") << QByteArray("k")
        << QByteArray("[Settings]\r\nk=1\r\nK=6\r\n");
    // The key goes into the first section that matches, even an empty one. The second [Settings]
    // keeps k=6 untouched.
    QTest::newRow("first of a duplicate section")
        << QByteArray("[settings]\r\n[Settings]\r\nk=6\r\n") << QByteArray("k")
        << QByteArray("[settings]\r\nk=1\r\n\r\n[Settings]\r\nk=6\r\n");
    // "[ Settings ]" is a different section, so it keeps k=5 and a new [Settings] is added at the
    // end.
    QTest::newRow("blanks inside brackets")
        << QByteArray("[ Settings ]\r\nk=5\r\n") << QByteArray("k")
        << QByteArray("[ Settings ]\r\nk=5\r\n\r\n[Settings]\r\nk=1\r\n");
    QTest::newRow("empty section") << QByteArray("[a]\r\n[Settings]\r\n") << QByteArray("k")
                                   << QByteArray("[a]\r\n\r\n[Settings]\r\nk=1\r\n");
}

// After checking the text, the test reads the key back to confirm that the written form is also
// what lookups see.
void TestIniFile::write() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    IniFile ini = IniFile::FromText(Bytes(content));
    ini.WriteString("Settings", Bytes(key), "1");
    QCOMPARE(QByteArray::fromStdString(ini.Text()), expected);
    QCOMPARE(ini.ReadString("Settings", Bytes(key), kDefault), std::string("1"));
}

// Each write puts the whole content in its written form and reads it back, so quotes inside
// quotes and blanks inside quotes go one write later.
void TestIniFile::writtenContentIsTakenInAgain() {
    // The read strips only the outer quotes, so q gives "x" with its quotes. The first write
    // stores q="x" in the text, and the next read strips that pair too. b=" y " is written as "b=
    // y " and then trimmed to "y" on the second write.
    IniFile ini = IniFile::FromText("[s]\r\nq=\"\"x\"\"\r\nb=\" y \"\r\n");
    QCOMPARE(ini.ReadString("s", "q", kDefault), std::string("\"x\""));
    ini.WriteString("s", "k", "1");
    QCOMPARE(ini.Text(), std::string("[s]\r\nq=\"x\"\r\nb= y \r\nk=1\r\n"));
    QCOMPARE(ini.ReadString("s", "q", kDefault), std::string("x"));
    ini.WriteString("s", "k", "2");
    QCOMPARE(ini.Text(), std::string("[s]\r\nq=x\r\nb=y\r\nk=2\r\n"));
}

// Reading a missing file returns the default and creates neither the file nor any other entry. The
// last check expects FileExists to be false for the folder itself.
void TestIniFile::missingFileCreatesNothing() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";
    const IniFile ini(path);
    QCOMPARE(ini.ReadString("Settings", "Resolution", "0"), std::string("0"));
    QVERIFY(!base::FileExists(path));
    QVERIFY(test_support::EntriesOf(dir.path().toStdString()).isEmpty());
    QVERIFY(!base::FileExists(dir.path().toStdString()));
}

void TestIniFile::updateFileReplacesWholeAndKeepsMode() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";

    // A new file gets the bits that the umask leaves of rw-rw-rw-.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // umask can be read only by setting it, hence the set-and-restore just above. With a mask of
    // 022 the new file should get 0644.
    IniFile fresh(path);
    fresh.WriteString("Settings", "Resolution", "300");
    fresh.UpdateFile();
    QCOMPARE(test_support::ReadFile(path), std::string("[Settings]\r\nResolution=300\r\n"));
    QCOMPARE(ModeOf(path), mode_t(0666 & ~mask));

    // An existing one is replaced whole, keeps its bits, and nothing else stays behind.
    test_support::WriteFile(path, "[a]\r\nx=1\r\n[Settings]\r\nResolution=300\r\n" +
                                      std::string(100000, ';') + "\r\n");
    // A mode other than the one a new file would get, so the check below shows that the
    // replacement keeps the old bits.
    QCOMPARE(::chmod(path.c_str(), 0640), 0);
    IniFile ini(path);
    ini.WriteString("Settings", "Resolution", "600");
    ini.UpdateFile();
    QCOMPARE(test_support::ReadFile(path), ini.Text());
    // Traced: [a] x=1 stays, an empty line goes before [Settings], Resolution becomes 600, and the
    // 100000 semicolons follow as one kept line.
    const std::string head = "[a]\r\nx=1\r\n\r\n[Settings]\r\nResolution=600\r\n;;;";
    QCOMPARE(ini.Text().substr(0, head.size()), head);
    QCOMPARE(ModeOf(path), mode_t(0640));
    // Only s.ini is listed, so the save left no temporary or backup entry beside it.
    QCOMPARE(test_support::EntriesOf(dir.path().toStdString()), QStringList{"s.ini"});
}

void TestIniFile::refusedUpdate_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("unprivileged"); // saved by a user whom permission bits stop
    QTest::newRow("read-only file") << "read-only" << false;
    QTest::newRow("file without any bits") << "no bits" << false;
    QTest::newRow("directory in its place") << "directory" << false;
    QTest::newRow("missing directory") << "missing directory" << false;
    // Root passes permission bits, so the two closed-folder rows run as the unprivileged user to
    // make the folder and file bits refuse the save.
    QTest::newRow("closed folder, no file yet") << "closed folder" << true;
    QTest::newRow("closed folder, file closed too") << "closed file" << true;
}

// The file cannot be created or replaced: it stays as it was, and nothing is left behind.
void TestIniFile::refusedUpdate() {
    QFETCH(QString, obstacle);
    QFETCH(bool, unprivileged);
    QTemporaryDir dir;
    const std::string directory = QFile::encodeName(dir.path()).toStdString() + "/";
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0); // closed to all but root
    std::string path = directory + "s.ini";
    const std::string old = "[Settings]\r\nResolution=300\r\n";
    // "closed file" gets 0644: the owner may write it, but the unprivileged user may neither write
    // it nor create a file in the 0755 folder.
    if (obstacle == "read-only" || obstacle == "no bits" || obstacle == "closed file") {
        test_support::WriteFile(path, old);
        QCOMPARE(::chmod(path.c_str(), obstacle == "read-only" ? 0444
                                       : obstacle == "no bits" ? 0
                                                               : 0644),
                 0);
    } else if (obstacle == "directory") {
        QCOMPARE(::mkdir(path.c_str(), 0755), 0);
    } else if (obstacle == "missing directory") {
        path = directory + "missing/s.ini";
    }
    // The listing taken before the save is compared afterwards, to show that a refused save leaves
    // no new entry.
    const QStringList before = test_support::EntriesOf(directory);

    IniFile ini(path);
    ini.WriteString("Settings", "Resolution", "600");
    QString error;
    {
        // The optional confines the user object to the UpdateFile call. It is destroyed when the
        // block ends, before the checks that read the files.
        std::optional<test_support::UnprivilegedUser> user;
        if (unprivileged)
            user.emplace();
        error = test_support::AppErrorOf([&] { ini.UpdateFile(); });
    }
    // Every obstacle gives the same message, with the path as passed to the constructor.
    QCOMPARE(error, "Unable to create file \"" + QString::fromStdString(path) + "\"");
    QCOMPARE(test_support::EntriesOf(directory), before);
    // A directory must still be a directory. The rows that had a file must find the old content
    // whole, and the two rows that had no file have nothing to compare.
    if (obstacle == "directory")
        QVERIFY(QFileInfo(QString::fromStdString(path)).isDir());
    else if (obstacle != "missing directory" && obstacle != "closed folder")
        QCOMPARE(test_support::ReadFile(path), old);
}

void TestIniFile::rewritesInPlaceInAClosedFolder_data() {
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    // The limit goes into RLIMIT_FSIZE as a number of bytes.
    QTest::addColumn<rlim_t>("limit"); // the most that the disk takes; 0: no limit
    QTest::newRow("shorter content") << 20000 << 3000 << rlim_t(0);
    QTest::newRow("longer content") << 3000 << 20000 << rlim_t(0);
    // 8192 bytes is below the new content of more than 20000 'n's but above the 3000-byte old
    // content.
    QTest::newRow("no room for the longer content") << 3000 << 20000 << rlim_t(8192);
}

// A file that the user may write, in a folder where they may make no file (a shared or an
// installed copy): it is rewritten where it stands, the same file with its owner and bits, and
// a disk without room for the new content leaves the old one.
void TestIniFile::rewritesInPlaceInAClosedFolder() {
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(rlim_t, limit);
    QTemporaryDir dir;
    // The 0755 folder lets the unprivileged user write no new entry in it, so a save that makes a
    // new file and renames it cannot work.
    QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";
    // Building the old content through IniFile puts it in written form, so the final comparison
    // with oldFile.Text() matches exactly.
    IniFile oldFile = IniFile::FromText("");
    oldFile.WriteString("Settings", "Text", std::string(std::size_t(oldSize), 'o'));
    test_support::WriteFile(path, oldFile.Text());
    // 0666 lets the unprivileged user write the file itself even though the folder is closed to
    // them.
    QCOMPARE(::chmod(path.c_str(), 0666), 0);
    struct stat before {};
    QCOMPARE(::stat(path.c_str(), &before), 0);

    IniFile ini(path);
    ini.WriteString("Settings", "Text", std::string(std::size_t(newSize), 'n'));
    QString error;
    {
        const test_support::UnprivilegedUser user;
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
        // turns the overrun into a failed write that UpdateFile reports.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // A limit of 0 leaves the saved limit as it was, so the first two rows run unlimited.
        if (limit != 0)
            limited.rlim_cur = limit;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        error = test_support::AppErrorOf([&] { ini.UpdateFile(); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

    if (limit == 0) {
        QCOMPARE(error, QString());
        QVERIFY(test_support::ReadFile(path) == ini.Text());
    } else {
        // The failed write surfaces as this message, and the old content must still be whole.
        QCOMPARE(error, QString("Stream write error"));
        QVERIFY(test_support::ReadFile(path) == oldFile.Text());
    }
    struct stat after {};
    QCOMPARE(::stat(path.c_str(), &after), 0);
    // The same inode, owner and mode show that the file was rewritten where it stands and not
    // replaced by a new file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(test_support::EntriesOf(dir.path().toStdString()), QStringList{"s.ini"});
}

// A FIFO in the file's place can be neither read nor waited on.
void TestIniFile::unreadableFile() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";
    QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
    // The FIFO counts as existing, so the error comes from trying to open it and not from the
    // missing-file path.
    QVERIFY(base::FileExists(path));
    // The error is thrown by the constructor, which reads the file right away.
    QCOMPARE(test_support::AppErrorOf([&] { IniFile ini(path); }),
             "Unable to open file \"" + QString::fromStdString(path) + "\"");
}

// A write that the system cuts short (here by the file size limit, as a full disk would).
void TestIniFile::shortWriteKeepsOldFile() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";
    const std::string old = "[Settings]\r\nResolution=300\r\n";
    test_support::WriteFile(path, old);
    IniFile ini(path);
    // 10000 'x's take the content past the 4096-byte limit set below, so the write is cut short.
    ini.WriteString("Other", "Text", std::string(10000, 'x'));

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The signal is ignored so that the limit makes the write fail instead of killing the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QString error = test_support::AppErrorOf([&] { ini.UpdateFile(); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(error, QString("Stream write error"));
    // The old content is whole and no side entry is left, so a cut-short save changes nothing on
    // disk.
    QCOMPARE(test_support::ReadFile(path), old);
    QCOMPARE(test_support::EntriesOf(dir.path().toStdString()), QStringList{"s.ini"});
}

void TestIniFile::symbolicLinkStaysLink_data() {
    QTest::addColumn<QString>("link"); // where s.ini points
    QTest::addColumn<QString>("via");  // a link between the two; empty for none
    QTest::addColumn<bool>("exists");  // whether the file named exists before the save
    // "<dir>/" is replaced by the temporary folder's path to make the absolute rows. The relative
    // targets resolve against the folder of the link.
    QTest::newRow("relative link to a file") << "real/s.ini"
                                             << "" << true;
    QTest::newRow("absolute link to a file") << "<dir>/real/s.ini"
                                             << "" << true;
    QTest::newRow("link to a file not made yet") << "real/s.ini"
                                                 << "" << false;
    QTest::newRow("absolute link to a file not made yet") << "<dir>/real/s.ini"
                                                          << "" << false;
    // s.ini points at mid.ini, which points at real/s.ini, so the save has to follow two links to
    // find the file to create.
    QTest::newRow("link to a link to a file not made yet") << "mid.ini"
                                                           << "real/s.ini" << false;
}

// The file that the link names gets the settings, made where the link points when it is not
// there yet; the link stays a link, and nothing else is left in either folder.
void TestIniFile::symbolicLinkStaysLink() {
    QFETCH(QString, link);
    QFETCH(QString, via);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const std::string directory = QFile::encodeName(dir.path()).toStdString() + "/";
    const auto place = [&](const QString& text) {
        return QString(text).replace("<dir>/", QString::fromStdString(directory)).toStdString();
    };
    QCOMPARE(::mkdir((directory + "real").c_str(), 0755), 0);
    if (exists)
        test_support::WriteFile(directory + "real/s.ini", "[Settings]\r\nResolution=300\r\n");
    // symlink stores the target text as given, and it need not exist yet, which the "not made yet"
    // rows rely on.
    QCOMPARE(::symlink(place(link).c_str(), (directory + "s.ini").c_str()), 0);
    if (!via.isEmpty())
        QCOMPARE(::symlink(place(via).c_str(), (directory + "mid.ini").c_str()), 0);

    IniFile ini(directory + "s.ini");
    ini.WriteString("Settings", "Resolution", "600");
    ini.UpdateFile();
    // s.ini must still be a link after the save and must not have been replaced by a regular file.
    QVERIFY(QFileInfo(QString::fromStdString(directory + "s.ini")).isSymLink());
    QCOMPARE(test_support::ReadFile(directory + "real/s.ini"),
             std::string("[Settings]\r\nResolution=600\r\n"));
    QCOMPARE(test_support::EntriesOf(directory + "real"), QStringList{"s.ini"});
    // Traced: the folder holds real and s.ini, which is 2, and mid.ini makes 3 when there is a via
    // link.
    QCOMPARE(test_support::EntriesOf(directory).size(), via.isEmpty() ? 2 : 3);
}

// Copies of the user's own beside the file, and beside the file that a link names, are not the
// program's to remove; what a killed save of the program left there is.
void TestIniFile::leavesTheUsersFilesBesideIt() {
    QTemporaryDir dir;
    const std::string directory = QFile::encodeName(dir.path()).toStdString() + "/";
    QCOMPARE(::mkdir((directory + "real").c_str(), 0755), 0);
    test_support::WriteFile(directory + "real/s.ini", "[Settings]\r\nResolution=300\r\n");
    QCOMPARE(::symlink("real/s.ini", (directory + "linked.ini").c_str()), 0);
    // Names that start like side files of s.ini and linked.ini but are the user's own. Each must
    // stay, with its content.
    const QStringList users = {".s.ini.20241217", ".s.ini.original", ".s.ini.ab12cd34",
                               ".linked.ini.20241217"};
    for (const std::string& folder : {directory, directory + "real/"}) {
        for (const QString& name : users)
            test_support::WriteFile(folder + name.toStdString(), "the user's");
        // This entry is in neither expected listing, so the saves below must remove it in both
        // folders.
        test_support::WriteFile(folder + ".s.ini.quillmere-Ab12cD34.tmp", "half a save");
    }

    // linked.ini names real/s.ini, so saving through it makes the real folder count as the file's
    // folder as well.
    for (const char* name : {"s.ini", "linked.ini"}) {
        IniFile ini(directory + name);
        ini.WriteString("Settings", "Resolution", "600");
        ini.UpdateFile();
    }

    QStringList expected = users;
    expected << "s.ini";
    expected.sort();
    QCOMPARE(test_support::EntriesOf(directory + "real"), expected);
    expected << "linked.ini"
             << "real";
    expected.sort();
    QCOMPARE(test_support::EntriesOf(directory), expected);
    for (const std::string& folder : {directory, directory + "real/"}) {
        for (const QString& name : users)
            QCOMPARE(test_support::ReadFile(folder + name.toStdString()),
                     std::string("the user's"));
    }
}

// A child saves over and over, reading the file and writing it back with one value changed,
// and is killed at random moments: the file is always one of the two contents, whole.
void TestIniFile::killDuringUpdateLeavesWholeFile() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/s.ini";
    const std::string shortValue = "a";
    const std::string longValue(20000, 'b');
    IniFile first = IniFile::FromText("");
    first.WriteString("Settings", "Flip", shortValue);
    // The 500 extra keys make the content several kilobytes long, so a random kill can land during
    // the save and not only between saves.
    for (int i = 0; i < 500; ++i)
        first.WriteString("Other", "Key" + std::to_string(i), std::to_string(i));
    // second starts from first's text, so the two differ only in the Flip value, and each child
    // save turns one into the other.
    IniFile second = IniFile::FromText(first.Text());
    second.WriteString("Settings", "Flip", longValue);
    test_support::WriteFile(path, first.Text());

    // The fixed seed makes the pauses the same from run to run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 20000);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child loops until it is killed. It leaves through _exit(1) on any exception, which
        // skips the test framework's exit handling.
        if (child == 0) {
            // Plain C++ and system calls only; the child ends by the signal or by a failure.
            for (;;) {
                try {
                    IniFile ini(path);
                    // Each pass chooses the value from what is on disk, so each save turns the
                    // file into the other of the two contents.
                    const bool wasShort = ini.ReadString("Settings", "Flip", "") == shortValue;
                    ini.WriteString("Settings", "Flip", wasShort ? longValue : shortValue);
                    ini.UpdateFile();
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        ::usleep(useconds_t(pause(random)));
        ::kill(child, SIGKILL);
        // waitpid reaps the child. WIFSIGNALED tells the SIGKILL apart from the _exit(1) that a
        // failed save takes.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), "the saving child failed");
        const std::string content = test_support::ReadFile(path);
        // Any content other than the two full texts, such as a partly written file, fails the
        // round, and the failure message gives its size.
        QVERIFY2(content == first.Text() || content == second.Text(),
                 qPrintable(QString("round %1: %2 bytes").arg(round).arg(content.size())));
    }
    // What the killed saves left beside the file goes with the next save.
    IniFile(path).UpdateFile();
    // The listing includes hidden and system entries, so any dot-file left by a killed save and
    // not cleared by the last save would show.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"s.ini"});
}

// The test macro supplies main for this test class. The .moc include that follows carries the code
// generated for Q_OBJECT.
QUILLMERE_TEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
