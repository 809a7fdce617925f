// Ending the program during a batch other than by closing its window: whatever ends it, the
// converter is stopped, the scratch directory removed and the settings file left unwritten.
#include "tests/support/minimal_pdf.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <csignal>

class TestAbruptEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endingDuringABatchLeavesNothingBehind_data();
    void endingDuringABatchLeavesNothingBehind();
};

void TestAbruptEnd::endingDuringABatchLeavesNothingBehind_data() {
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<int>("signal"); // the signal that ends it; 0 when it exits
    QTest::addColumn<int>("exitStatus");
    // The exit status is used only for the rows with no signal.
    QTest::newRow("SIGTERM") << QByteArray("SIGTERM") << int(SIGTERM) << 0;
    QTest::newRow("SIGINT") << QByteArray("SIGINT") << int(SIGINT) << 0;
    QTest::newRow("SIGHUP") << QByteArray("SIGHUP") << int(SIGHUP) << 0;
    // Cancel in the error box and the loss of the X server both end with exit code 1.
    QTest::newRow("error box's Cancel") << QByteArray("cancel") << 0 << 1;
    QTest::newRow("lost X connection") << QByteArray("x") << 0 << 1;
}

void TestAbruptEnd::endingDuringABatchLeavesNothingBehind() {
    QFETCH(QByteArray, how);
    QFETCH(int, signal);
    QFETCH(int, exitStatus);
    test_support::TempExeDir exeDir;
    exeDir.InstallFakeConverter();
    // gateDir is the child's first TMPDIR, where the converter gate is made; scratchDir becomes
    // TMPDIR afterwards and must end up empty.
    QTemporaryDir gateDir;
    QTemporaryDir scratchDir;
    QTemporaryDir inputs;
    const std::string pdf = QFile::encodeName(inputs.filePath("a.pdf")).toStdString();
    test_support::WriteFile(pdf, test_support::MinimalPdf());
    // The fake converter, told by FAKE_PID, writes its process id here.
    const std::string pidFile = exeDir.Dir() + "converter.pid";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLMERE_EXE_DIR", QString::fromStdString(exeDir.Dir()));
    environment.insert("TMPDIR", gateDir.path());
    environment.insert("SCRATCH_TMPDIR", scratchDir.path());
    environment.insert("FAKE_PID", QString::fromStdString(pidFile));
    environment.insert("FAKE_SLEEP_MS", "600000"); // left alone, it would run for ten minutes
    environment.insert("ABRUPT_END", QString::fromLatin1(how));
    QProcess xServer;
    if (how == "x") {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        // With -displayfd 1, Xvfb prints its display number and a newline on standard output once
        // it is ready.
        xServer.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        QVERIFY(xServer.waitForStarted());
        QByteArray display;
        // Reads until the newline arrives or 30 seconds pass with no output.
        while (!display.endsWith('\n') && xServer.waitForReadyRead(30000))
            display += xServer.readAllStandardOutput();
        QVERIFY(display.endsWith('\n'));
        environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("X_SERVER_PID", QString::number(xServer.processId()));
    }

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(ABRUPT_END_CHILD_PATH), {QFile::decodeName(pdf.c_str())});
    // The two-minute wait is far shorter than the fake converter's ten-minute sleep, so a
    // converter left running makes the check below fail.
    QVERIFY(child.waitForFinished(120000));
    if (signal != 0) {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // For a process killed by a signal, QProcess gives the signal number as the exit code.
        QCOMPARE(child.exitCode(), signal); // ended by the signal itself
    } else {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitStatus);
    }

    const int converter = QByteArray::fromStdString(test_support::ReadFile(pidFile)).toInt();
    QVERIFY(converter > 0);
    // kill with signal 0 only tests whether the id exists; ESRCH means the converter was ended and
    // its zombie collected.
    QCOMPARE(::kill(converter, 0), -1); // stopped, and reaped
    QCOMPARE(errno, ESRCH);
    QCOMPARE(test_support::EntriesOf(QFile::encodeName(scratchDir.path()).toStdString()),
             QStringList());
    // No ending path saves the settings.
    QVERIFY(!test_support::Exists(exeDir.Dir() + "QuillmereSettings.ini"));
    if (how == "x")
        QVERIFY(xServer.waitForFinished());
}

QUILLMERE_TEST_MAIN(TestAbruptEnd)
#include "test_abrupt_end.moc"
