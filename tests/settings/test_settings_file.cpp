/*
 * Checks how the main window reads QuillmereSettings.ini from the executable's directory when it
 * is created and writes it back when it is closed. Most tests make a temporary executable
 * directory, script the error boxes, count exit calls, create a MainWindow and then compare its
 * controls, the boxes shown and the bytes on disk. load_data feeds load with file contents, the
 * expected control values, the expected error message and the file expected after the next save.
 * The other tests cover round trips, loads stopped by a bad value, the order of Select Pages
 * against the page fields, errors at start-up answered OK or Cancel, and closes that can or cannot
 * save.
 */
#include "app/error_box.h"
#include "base/app_error.h"
#include "main_window/main_window.h"
#include "tests/support/test_support.h"
#include "tests/support/unprivileged_user.h"
#include "ui_main_window.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test_support::EntriesOf;
using test_support::ReadFile;
using test_support::WriteFile;

// The seven boxes in the file's order, as "0" and "1": Antialias, NoMetadata, NoOutline,
// NoHyperlinks, NoText, Hide, SelectPages.
QList<QCheckBox*> Boxes(MainWindow& window) {
    // The order here must match kBoxKeys in WrittenFromScratch, so that character i of BoxesOf
    // pairs with key i of the file.
    auto& c = window.Controls();
    return {c.antialiasCheckBox, c.noMetadataCheckBox, c.noOutlineCheckBox,  c.noHyperlinksCheckBox,
            c.noTextCheckBox,    c.hideOutputCheckBox, c.selectPagesCheckBox};
}

// Builds one character per box in Boxes order; for example, only Hide checked gives "0000010".
QString BoxesOf(MainWindow& window) {
    QString text;
    for (const QCheckBox* box : Boxes(window))
        text += box->isChecked() ? '1' : '0';
    return text;
}

// The section "Settings" as a file written from scratch holds it.
QByteArray WrittenFromScratch(int resolution, const QString& boxes, int from, int to) {
    // Same order as Boxes, so boxes[i] in the string argument names the state of kBoxKeys[i].
    static const char* const kBoxKeys[] = {"IsAntialias",    "IsNoMetadata", "IsNoOutline",
                                           "IsNoHyperlinks", "IsNoText",     "IsHide",
                                           "IsSelectPages"};
    // Lines end in CRLF, and the keys come in a fixed order: Resolution, the seven boxes,
    // FromPage, ToPage. With the header that makes eleven lines.
    QByteArray text = "[Settings]\r\nResolution=" + QByteArray::number(resolution) + "\r\n";
    for (int i = 0; i < 7; ++i)
        text += QByteArray(kBoxKeys[i]) + (boxes[i] == '1' ? "=-1\r\n" : "=0\r\n");
    text +=
        "FromPage=" + QByteArray::number(from) + "\r\nToPage=" + QByteArray::number(to) + "\r\n";
    return text;
}

// Counts the calls that would have ended the program, for one test.
class ExitRecorder {
public:
    // The handler captures this, which is why copying is deleted: a copy's handler would count
    // into the original.
    ExitRecorder() {
        app::testing::SetExitHandler([this](int) { ++count_; });
    }
    // Clears the handler so that no later exit call reaches a destroyed recorder.
    ~ExitRecorder() { app::testing::SetExitHandler(nullptr); }
    ExitRecorder(const ExitRecorder&) = delete;
    ExitRecorder& operator=(const ExitRecorder&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void noFileWritesElevenLines();
    void load_data();
    void load();
    void writtenFileReadsBackToSameBytes();
    void failedLoadKeepsLaterControls();
    void selectPagesSetBeforePageFields();
    void badValueAtStartUp_data();
    void badValueAtStartUp();
    void unreadableFileAtStartUp();
    void closingThatCannotSave_data();
    void closingThatCannotSave();
    void closingSavesInAClosedFolder();
};

// With no settings file, the controls keep their layout defaults and nothing is written until the
// window closes.
void TestSettingsFile::noFileWritesElevenLines() {
    test_support::TempExeDir exe;
    test_support::ScriptedBoxes boxes;
    MainWindow window;
    auto& c = window.Controls();
    QCOMPARE(c.resolutionSpinBox->value(), 300);
    QCOMPARE(BoxesOf(window), QString("0000000"));
    QCOMPARE(c.firstPageSpinBox->value(), 1);
    QCOMPARE(c.lastPageSpinBox->value(), 1);
    QVERIFY(!c.firstPageSpinBox->isEnabled());
    QVERIFY(!c.lastPageSpinBox->isEnabled());
    // Creating the window writes no file and leaves no other entry in the directory.
    QVERIFY(EntriesOf(exe.Dir()).isEmpty());

    // A changed control shows that the save follows the controls: IsHide is written as -1 and
    // every other box as 0.
    c.hideOutputCheckBox->setChecked(true);
    QVERIFY(window.close());
    QCOMPARE(ReadFile(exe.Dir() + "QuillmereSettings.ini"), std::string("[Settings]\r\n"
                                                                        "Resolution=300\r\n"
                                                                        "IsAntialias=0\r\n"
                                                                        "IsNoMetadata=0\r\n"
                                                                        "IsNoOutline=0\r\n"
                                                                        "IsNoHyperlinks=0\r\n"
                                                                        "IsNoText=0\r\n"
                                                                        "IsHide=-1\r\n"
                                                                        "IsSelectPages=0\r\n"
                                                                        "FromPage=1\r\n"
                                                                        "ToPage=1\r\n"));
    // Neither a missing file nor a successful save shows a box.
    QVERIFY(boxes.Shown().empty());
}

void TestSettingsFile::load_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // An empty value here means the load is expected to show no box.
    QTest::addColumn<QString>("error");    // the message of the error box; empty for none
    // An empty value here means the row does not close the window, so nothing is saved.
    QTest::addColumn<QByteArray>("saved"); // the file after the next save; empty: not checked

    // A file that exists but holds no Resolution gives 50, not the 300 that the window has when
    // there is no file at all.
    QTest::newRow("empty file") << QByteArray() << 50 << "0000000" << 1 << 1 << ""
                                << WrittenFromScratch(50, "0000000", 1, 1);
    // The save keeps [Other], adds a blank line and then appends a new Settings section.
    QTest::newRow("no Settings section")
        << QByteArray("[Other]\r\na=1\r\n") << 50 << "0000000" << 1 << 1 << ""
        << "[Other]\r\na=1\r\n\r\n" + WrittenFromScratch(50, "0000000", 1, 1);
    QTest::newRow("Settings without keys") << QByteArray("[Settings]\r\n") << 50 << "0000000" << 1
                                           << 1 << "" << WrittenFromScratch(50, "0000000", 1, 1);
    QTest::newRow("every key") << WrittenFromScratch(600, "1010101", 5, 9) << 600 << "1010101" << 5
                               << 9 << "" << WrittenFromScratch(600, "1010101", 5, 9);
    {
        // The section keeps every key except Resolution.
        QByteArray withoutResolution = WrittenFromScratch(600, "0000010", 1, 1);
        withoutResolution.replace("Resolution=600\r\n", "");
        // Keys that are present are rewritten in place, and a missing key is appended at the end
        // of the section.
        QTest::newRow("only Resolution missing") << withoutResolution << 50 << "0000010" << 1 << 1
                                                 << "" << withoutResolution + "Resolution=50\r\n";
    }

    // "IsHide" between keys that are read before it and keys that are read after it.
    const auto hideFile = [](const char* value) {
        // IsNoText is read before IsHide, while IsSelectPages, FromPage and ToPage are read after
        // it, so a failure on IsHide shows which keys were applied.
        return "[Settings]\r\nResolution=600\r\nIsNoText=-1\r\nIsHide=" + QByteArray(value) +
               "\r\nIsSelectPages=-1\r\nFromPage=7\r\nToPage=8\r\n";
    };
    // Any nonzero number, and "true" in any letter case, counts as true: NoText, Hide and
    // SelectPages are checked ("0000111") and the pages become 7 and 8.
    for (const char* value : {"-1", "1", "5", "0.5", "1E3", "true", "TRUE", "True"}) {
        QTest::addRow("IsHide=%s", value)
            << hideFile(value) << 600 << "0000111" << 7 << 8 << "" << QByteArray();
    }
    // Zero in any numeric form, or "false", leaves Hide unchecked: "0000101".
    for (const char* value : {"0", "-0", "0.0", "false", "FALSE"}) {
        QTest::addRow("IsHide=%s", value)
            << hideFile(value) << 600 << "0000101" << 7 << 8 << "" << QByteArray();
    }
    // A value that does not convert stops the load: only NoText is set ("0000100"), SelectPages
    // and the pages keep their defaults, and a box names the value.
    for (const char* value : {"yes", "on", "T", ""}) {
        QTest::addRow("IsHide=%s", value)
            << hideFile(value) << 600 << "0000100" << 1 << 1
            << "\"" + QString(value) + "\" is not a valid boolean." << QByteArray();
    }
    // After a failed load, the save rewrites the existing keys in place with the current values
    // (IsHide=0, IsSelectPages=0, FromPage=1, ToPage=1) and appends the missing box keys after
    // ToPage, in box order.
    QTest::newRow("bad IsHide replaced by the next save")
        << hideFile("yes") << 600 << "0000100" << 1 << 1 << "\"yes\" is not a valid boolean."
        << QByteArray(
               "[Settings]\r\nResolution=600\r\nIsNoText=-1\r\nIsHide=0\r\nIsSelectPages=0\r\n"
               "FromPage=1\r\nToPage=1\r\nIsAntialias=0\r\nIsNoMetadata=0\r\nIsNoOutline=0\r\n"
               "IsNoHyperlinks=0\r\n");

    // "Resolution" is the first key: a bad value leaves every control as it was.
    const auto resolutionFile = [](const char* value) {
        // The file holds IsAntialias and FromPage but no ToPage, so a good Resolution gives
        // "1000000", a first page of 3 and a last page of 1.
        return "[Settings]\r\nResolution=" + QByteArray(value) +
               "\r\nIsAntialias=-1\r\nFromPage=3\r\n";
    };
    // Numbers out of range are brought into 50..9999 (5 gives 50, 100000 gives 9999), and hex
    // prefixes are accepted ($258 and 0x258 both give 600).
    const std::pair<const char*, int> resolutions[] = {
        {"5", 50}, {"-3", 50}, {"100000", 9999}, {"$258", 600}, {"0x258", 600}};
    for (const auto& [value, resolution] : resolutions) {
        QTest::addRow("Resolution=%s", value)
            << resolutionFile(value) << resolution << "1000000" << 3 << 1 << "" << QByteArray();
    }
    // A Resolution that does not convert stops the load at the first key, so every control keeps
    // the 300, "0000000", 1 and 1 it had from the layout.
    for (const char* value : {"600 dpi", "3.5", "99999999999", ""}) {
        QTest::addRow("Resolution=%s", value)
            << resolutionFile(value) << 300 << "0000000" << 1 << 1
            << "\"" + QString(value) + "\" is an invalid integer" << QByteArray();
    }

    // A first page of 0 is raised to 1.
    QTest::newRow("FromPage=0") << QByteArray("[Settings]\r\nResolution=300\r\nFromPage=0\r\n")
                                << 300 << "0000000" << 1 << 1 << "" << QByteArray();
    // A first page after the last is not corrected: 9 and 3 are both kept.
    QTest::newRow("first page after last")
        << QByteArray("[Settings]\r\nResolution=300\r\nFromPage=9\r\nToPage=3\r\n") << 300
        << "0000000" << 9 << 3 << "" << QByteArray();
    // Section and key names match in any letter case, blanks are trimmed and quotes are dropped.
    // The save rewrites the matched lines in their own spelling, without blanks or quotes, and
    // appends the missing keys in the usual spelling.
    QTest::newRow("other letter case, blanks and quotes")
        << QByteArray("[SETTINGS]\r\n  resolution = 600  \r\nISHIDE='-1'\r\nfrompage=\"4\"\r\n")
        << 600 << "0000010" << 4 << 1 << ""
        << QByteArray("[SETTINGS]\r\nresolution=600\r\nISHIDE=-1\r\nfrompage=4\r\n"
                      "IsAntialias=0\r\nIsNoMetadata=0\r\nIsNoOutline=0\r\nIsNoHyperlinks=0\r\n"
                      "IsNoText=0\r\nIsSelectPages=0\r\nToPage=1\r\n");
    // "[ Settings ]" does not match the section, so nothing is read and the save appends a real
    // Settings section after it.
    QTest::newRow("blanks inside the brackets")
        << QByteArray("[ Settings ]\r\nResolution=600\r\n") << 50 << "0000000" << 1 << 1 << ""
        << "[ Settings ]\r\nResolution=600\r\n\r\n" + WrittenFromScratch(50, "0000000", 1, 1);
    // After a byte-order mark, the first section is not read as Settings, so Resolution stays at
    // 50. The save drops both the mark and that section and keeps [Other] before the new Settings
    // section.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nResolution=600\r\n[Other]\r\na=1\r\n") << 50
        << "0000000" << 1 << 1 << ""
        << "[Other]\r\na=1\r\n\r\n" + WrittenFromScratch(50, "0000000", 1, 1);
    // When a key appears twice, the first one wins (600), and the save keeps both lines untouched.
    QTest::newRow("same key twice")
        << QByteArray("[Settings]\r\nResolution=600\r\nResolution=700\r\n") << 600 << "0000000" << 1
        << 1 << ""
        << QByteArray("[Settings]\r\nResolution=600\r\nResolution=700\r\nIsAntialias=0\r\n"
                      "IsNoMetadata=0\r\nIsNoOutline=0\r\nIsNoHyperlinks=0\r\nIsNoText=0\r\n"
                      "IsHide=0\r\nIsSelectPages=0\r\nFromPage=1\r\nToPage=1\r\n");
    // The save keeps comments, removes the blanks around "=", collapses two empty lines into one,
    // puts a blank line before [After] and ends the last line with CRLF.
    QTest::newRow("other sections and comments kept")
        << QByteArray(";leading\r\n[Before]\r\n; note\r\nx = 1\r\n\r\n\r\n[Settings]\r\n"
                      "; options\r\nResolution=600\r\nIsHide=-1\r\n[After]\r\ny=2")
        << 600 << "0000010" << 1 << 1 << ""
        << QByteArray(";leading\r\n[Before]\r\n; note\r\nx=1\r\n\r\n[Settings]\r\n; options\r\n"
                      "Resolution=600\r\nIsHide=-1\r\nIsAntialias=0\r\nIsNoMetadata=0\r\n"
                      "IsNoOutline=0\r\nIsNoHyperlinks=0\r\nIsNoText=0\r\nIsSelectPages=0\r\n"
                      "FromPage=1\r\nToPage=1\r\n\r\n[After]\r\ny=2\r\n");
}

// The window is created on the file: the controls take what it holds, an error box tells of a
// bad value, the loading changes nothing on disk, and the next close writes the file.
void TestSettingsFile::load() {
    QFETCH(QByteArray, file);
    QFETCH(int, resolution);
    QFETCH(QString, boxes);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, error);
    QFETCH(QByteArray, saved);

    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    // The file is written before the window exists, so the constructor's load reads it.
    WriteFile(path, file.toStdString());
    test_support::ScriptedBoxes shown;
    ExitRecorder exits;

    MainWindow window;
    auto& c = window.Controls();
    QCOMPARE(c.resolutionSpinBox->value(), resolution);
    QCOMPARE(BoxesOf(window), boxes);
    QCOMPARE(c.firstPageSpinBox->value(), from);
    QCOMPARE(c.lastPageSpinBox->value(), to);
    // The page fields are enabled only when the last box, Select Pages, is checked.
    const bool pagesEnabled = boxes.endsWith('1');
    QCOMPARE(c.firstPageSpinBox->isEnabled(), pagesEnabled);
    QCOMPARE(c.lastPageSpinBox->isEnabled(), pagesEnabled);
    // Loading never rewrites the file, not even to normalise it or after a bad value.
    QCOMPARE(QByteArray::fromStdString(ReadFile(path)), file);

    if (error.isEmpty()) {
        QVERIFY(shown.Shown().empty());
    } else {
        // A bad value gives exactly one box: an error icon, the program's title as caption, and OK
        // and Cancel buttons.
        QCOMPARE(shown.Shown().size(), std::size_t(1));
        const app::BoxRequest& box = shown.Shown().front();
        QCOMPARE(box.text, app::ErrorBoxText(error.toStdString()));
        QCOMPARE(box.icon, app::BoxIcon::Error);
        QCOMPARE(box.caption, app::Title());
        QCOMPARE(box.buttons, (std::vector<app::BoxButton>{app::ButtonOk, app::ButtonCancel}));
    }
    // However the box was answered, no exit call is made.
    QCOMPARE(exits.Count(), 0);

    if (!saved.isEmpty()) {
        QVERIFY(window.close());
        QCOMPARE(QByteArray::fromStdString(ReadFile(path)), saved);
        // The save leaves no temporary or backup file beside the settings file.
        QCOMPARE(EntriesOf(exe.Dir()), QStringList{"QuillmereSettings.ini"});
    }
}

void TestSettingsFile::writtenFileReadsBackToSameBytes() {
    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    std::string written;
    {
        MainWindow window;
        auto& c = window.Controls();
        // 1234 lies inside 50..9999, so it is stored unchanged.
        c.resolutionSpinBox->setValue(1234);
        for (QCheckBox* box : Boxes(window))
            box->setChecked(true);
        // Unchecking NoOutline after checking every box gives "1101111".
        c.noOutlineCheckBox->setChecked(false);
        c.firstPageSpinBox->setValue(12);
        c.lastPageSpinBox->setValue(34);
        QVERIFY(window.close());
        // The file is read while the window still exists, so the second window below finds it on
        // disk.
        written = ReadFile(path);
    }
    QCOMPARE(QByteArray::fromStdString(written), WrittenFromScratch(1234, "1101111", 12, 34));

    MainWindow window;
    QCOMPARE(window.Controls().resolutionSpinBox->value(), 1234);
    QCOMPARE(BoxesOf(window), QString("1101111"));
    QCOMPARE(window.Controls().firstPageSpinBox->value(), 12);
    QCOMPARE(window.Controls().lastPageSpinBox->value(), 34);
    QVERIFY(window.Controls().firstPageSpinBox->isEnabled());
    QVERIFY(window.close());
    // A save made from the values that were read back reproduces the same bytes.
    QCOMPARE(ReadFile(path), written);
}

// A value that does not convert ends the loading: that control and every later one keep
// what they held before, whatever the file says of them.
void TestSettingsFile::failedLoadKeepsLaterControls() {
    test_support::TempExeDir exe;
    MainWindow window;
    auto& c = window.Controls();
    // The values are set to non-defaults first, so controls that the failed load did not reach can
    // be told apart.
    c.resolutionSpinBox->setValue(700);
    for (QCheckBox* box : Boxes(window))
        box->setChecked(true);
    c.firstPageSpinBox->setValue(5);
    c.lastPageSpinBox->setValue(6);
    // The file is written after the window is created, so the constructor found no file and only
    // LoadSettings reads this one.
    WriteFile(exe.Dir() + "QuillmereSettings.ini",
              "[Settings]\r\nResolution=600\r\nIsAntialias=0\r\nIsNoMetadata=maybe\r\n"
              "IsNoOutline=0\r\nIsSelectPages=0\r\nFromPage=1\r\nToPage=1\r\n");

    QString error;
    try {
        // Called directly, LoadSettings throws base::AppError instead of showing a box.
        window.LoadSettings();
    } catch (const base::AppError& e) {
        error = e.what();
    }
    QCOMPARE(error, QString("\"maybe\" is not a valid boolean."));
    // Resolution and IsAntialias were applied before IsNoMetadata failed; IsNoMetadata and every
    // later box stay checked ("0111111"), and the pages stay 5 and 6.
    QCOMPARE(c.resolutionSpinBox->value(), 600);
    QCOMPARE(BoxesOf(window), QString("0111111"));
    QCOMPARE(c.firstPageSpinBox->value(), 5);
    QCOMPARE(c.lastPageSpinBox->value(), 6);
    // The page fields stay enabled because IsSelectPages=0 was never applied.
    QVERIFY(c.firstPageSpinBox->isEnabled());
}

// A changed "Select Pages" enables or disables the page fields before their values are set.
void TestSettingsFile::selectPagesSetBeforePageFields() {
    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    MainWindow window;
    auto& c = window.Controls();
    QList<bool> enabledWhenSet;
    // Records whether the first page field was enabled at each moment its value changed.
    connect(c.firstPageSpinBox, &QSpinBox::valueChanged, this,
            [&] { enabledWhenSet << c.firstPageSpinBox->isEnabled(); });

    // The values 5 and 6 both differ from the field's current value, so valueChanged fires on each
    // load.
    WriteFile(path, "[Settings]\r\nIsSelectPages=-1\r\nFromPage=5\r\n");
    window.LoadSettings();
    WriteFile(path, "[Settings]\r\nIsSelectPages=0\r\nFromPage=6\r\n");
    window.LoadSettings();
    // The field was enabled when 5 arrived and disabled when 6 arrived, so Select Pages was
    // applied before FromPage both times.
    QCOMPARE(enabledWhenSet, (QList<bool>{true, false}));
    QVERIFY(!c.lastPageSpinBox->isEnabled());
}

void TestSettingsFile::badValueAtStartUp_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("exitCalls");
    QTest::newRow("OK goes on") << int(app::ButtonOk) << 0;
    QTest::newRow("Cancel ends the program") << int(app::ButtonCancel) << 1;
}

// The error box comes while the window is being created, before it is ever shown. OK: the
// window has the values read before the bad one. Cancel: the program ends and writes nothing.
void TestSettingsFile::badValueAtStartUp() {
    QFETCH(int, answer);
    QFETCH(int, exitCalls);
    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    // IsNoMetadata=on fails, so IsHide after it is never read and Hide stays unchecked.
    const std::string file = "[Settings]\r\nResolution=800\r\nIsAntialias=-1\r\nIsNoMetadata=on"
                             "\r\nIsHide=-1\r\n";
    WriteFile(path, file);
    test_support::ScriptedBoxes boxes;
    boxes.Answer(answer);
    ExitRecorder exits;
    {
        MainWindow window;
        // The box is shown while the constructor runs.
        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        QCOMPARE(boxes.Shown().front().text, app::ErrorBoxText("\"on\" is not a valid boolean."));
        QVERIFY(!window.isVisible());
        // Cancel makes one exit call. Because the handler only counts, construction then goes on.
        QCOMPARE(exits.Count(), exitCalls);
        QCOMPARE(window.Controls().resolutionSpinBox->value(), 800);
        QCOMPARE(BoxesOf(window), QString("1000000"));
        if (answer == app::ButtonOk) {
            window.show();
            QVERIFY(window.isVisible());
        }
    }
    // In both rows the window is destroyed without close(), so the file is never rewritten and
    // nothing else appears in the directory.
    QCOMPARE(ReadFile(path), file);
    QCOMPARE(EntriesOf(exe.Dir()), QStringList{"QuillmereSettings.ini"});
}

// A settings file that exists but cannot be read (here a FIFO): the box tells it, and the
// controls keep the values of the layout and of the creation.
void TestSettingsFile::unreadableFileAtStartUp() {
    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    // The FIFO exists but is not a regular file, so the load fails to open it.
    QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
    test_support::ScriptedBoxes boxes;
    ExitRecorder exits;
    MainWindow window;
    QCOMPARE(boxes.Shown().size(), std::size_t(1));
    // The message quotes the full path.
    QCOMPARE(boxes.Shown().front().text, app::ErrorBoxText("Unable to open file \"" + path + "\""));
    // The layout defaults stay, because the load read nothing.
    QCOMPARE(window.Controls().resolutionSpinBox->value(), 300);
    QCOMPARE(BoxesOf(window), QString("0000000"));
    QCOMPARE(exits.Count(), 0);
}

void TestSettingsFile::closingThatCannotSave_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message");
    // A read-only file and a directory both give "Unable to create file"; a FIFO gives "Unable to
    // open file".
    QTest::newRow("read-only file") << "read-only"
                                    << "Unable to create file";
    QTest::newRow("directory in its place") << "directory"
                                            << "Unable to create file";
    QTest::newRow("FIFO in its place") << "fifo"
                                       << "Unable to open file";
}

// The error box tells it; after OK the window stays open and the program runs on, and each
// further close tries again, which succeeds once the obstacle is gone.
void TestSettingsFile::closingThatCannotSave() {
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    test_support::TempExeDir exe;
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    test_support::ScriptedBoxes boxes;
    ExitRecorder exits;
    MainWindow window;
    window.show();
    // A value that differs from the layout default shows that the final save carries the current
    // controls.
    window.Controls().resolutionSpinBox->setValue(777);

    const std::string old = "[Settings]\r\nResolution=300\r\n";
    // Each obstacle is made after the window has loaded, so only the save meets it.
    if (obstacle == "read-only") {
        WriteFile(path, old);
        QCOMPARE(::chmod(path.c_str(), 0444), 0);
    } else if (obstacle == "directory") {
        QCOMPARE(::mkdir(path.c_str(), 0755), 0);
    } else {
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
    }
    const std::string expectedBox = app::ErrorBoxText(message.toStdString() + " \"" + path + "\"");

    // Two attempts show that each failed close shows one more box and changes nothing on disk.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // close() returns false, and the window stays open.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(boxes.Shown().size(), std::size_t(attempt));
        QCOMPARE(boxes.Shown().back().text, expectedBox);
        QCOMPARE(EntriesOf(exe.Dir()), QStringList{"QuillmereSettings.ini"});
    }
    // The read-only file keeps its old bytes, and the directory is still a directory.
    if (obstacle == "read-only")
        QCOMPARE(ReadFile(path), old);
    else if (obstacle == "directory")
        QVERIFY(QFileInfo(QString::fromStdString(path)).isDir());
    QCOMPARE(exits.Count(), 0);

    // Removing the obstacle lets the next close succeed.
    if (obstacle == "read-only")
        QCOMPARE(::chmod(path.c_str(), 0644), 0);
    else if (obstacle == "directory")
        QCOMPARE(::rmdir(path.c_str()), 0);
    else
        QCOMPARE(::unlink(path.c_str()), 0);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    // The successful close shows no further box, so the count stays at the two from the failed
    // attempts.
    QCOMPARE(boxes.Shown().size(), std::size_t(2));
    // The file holds exactly the eleven lines of the current controls, with 777 as the resolution.
    QCOMPARE(QByteArray::fromStdString(ReadFile(path)), WrittenFromScratch(777, "0000000", 1, 1));
}

// A settings file that the user may write, in a folder where they may make no file (a shared or
// an installed copy): closing saves it where it stands, and the program ends without a box.
void TestSettingsFile::closingSavesInAClosedFolder() {
    test_support::TempExeDir exe;
    QCOMPARE(::chmod(exe.Dir().c_str(), 0755), 0); // closed to all but root
    const std::string path = exe.Dir() + "QuillmereSettings.ini";
    WriteFile(path, "[Settings]\r\nResolution=300\r\n");
    // Anyone may write the file, although only the directory's owner may create entries beside it.
    QCOMPARE(::chmod(path.c_str(), 0666), 0);
    test_support::ScriptedBoxes boxes;
    ExitRecorder exits;
    MainWindow window;
    window.show();
    window.Controls().resolutionSpinBox->setValue(777);

    bool closed = false;
    {
        // Only close() runs as the unprivileged user, so the save must write the existing file
        // where it stands; a save that went through a new file in the directory would fail.
        const test_support::UnprivilegedUser user;
        closed = window.close();
    }
    QVERIFY(closed);
    QVERIFY(boxes.Shown().empty());
    QCOMPARE(QByteArray::fromStdString(ReadFile(path)), WrittenFromScratch(777, "0000000", 1, 1));
    // No temporary file was left beside the settings file.
    QCOMPARE(EntriesOf(exe.Dir()), QStringList{"QuillmereSettings.ini"});
    QCOMPARE(exits.Count(), 0);
}

QUILLMERE_TEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
