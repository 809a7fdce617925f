// The scratch directory: the directories that a killed program of ours left are removed by the
// next one made, and nothing else is: not one that a live program uses, nor one that is not
// known to be ours.
#include "files/scratch_directory.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <csignal>
#include <sys/stat.h>

class TestScratchDirectory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void leftoversOfKilledProgramsGo_data();
    void leftoversOfKilledProgramsGo();

private:
    std::unique_ptr<QTemporaryDir> temporaryDir_;
    QByteArray oldTemporaryDir_;
};

void TestScratchDirectory::init() {
    temporaryDir_ = std::make_unique<QTemporaryDir>();
    oldTemporaryDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaryDir_->path()));
}

void TestScratchDirectory::cleanup() {
    qputenv("TMPDIR", oldTemporaryDir_);
    temporaryDir_.reset();
}

void TestScratchDirectory::leftoversOfKilledProgramsGo_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("removed");
    QTest::newRow("killed program") << "killed" << true;
    QTest::newRow("live program") << "live" << false;
    // A program that has made its directory and not yet locked it looks like this.
    QTest::newRow("not marked as ours") << "unmarked" << false;
}

void TestScratchDirectory::leftoversOfKilledProgramsGo() {
    QFETCH(QString, owner);
    QFETCH(bool, removed);
    QProcess holder;
    std::string left;
    if (owner == "unmarked") {
        left = QFile::encodeName(temporaryDir_->path()).toStdString() + "/quillmere-a1B2c3/";
        QCOMPARE(::mkdir(left.c_str(), 0700), 0);
    } else {
        holder.start(QStringLiteral(SCRATCH_HOLDER_PATH), QStringList());
        QVERIFY(holder.waitForStarted());
        while (!holder.canReadLine() && holder.waitForReadyRead(30000)) {
        }
        left = holder.readLine().trimmed().toStdString();
        QVERIFY(!left.empty());
        if (owner == "killed") {
            ::kill(pid_t(holder.processId()), SIGKILL);
            QVERIFY(holder.waitForFinished());
        }
    }
    QVERIFY(test_support::Exists(left));
    {
        const files::ScratchDirectory next;
        QVERIFY(!next.Path().empty());
        QCOMPARE(test_support::Exists(left), !removed);
    }
    if (owner == "live") {
        holder.closeWriteChannel(); // the live program ends and removes its own
        QVERIFY(holder.waitForFinished());
        QVERIFY(!test_support::Exists(left));
    }
}

QUILLMERE_TEST_MAIN(TestScratchDirectory)
#include "test_scratch_directory.moc"
