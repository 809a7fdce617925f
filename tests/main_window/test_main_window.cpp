// The main window: its layout, the list handlers, the options and the About button.
#include "about/about_window.h"
#include "app/open_dialog.h"
#include "main_window/main_window.h"
#include "startup/program_windows.h"
#include "tests/support/layout_checks.h"
#include "tests/support/test_support.h"
#include "ui_main_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <unistd.h>

namespace {
// The program's windows, made for each test as the start-up makes them.
std::unique_ptr<startup::ProgramWindows> windows;
} // namespace

// Drives the main window only through its controls. Each test gets a fresh temporary executable
// directory, scripted message boxes and program windows from init, and loses them again in
// cleanup.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The windows are made last and, in cleanup, dropped first, so they never outlive the
    // executable directory or the scripted boxes they are used with.
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void layoutFitsAnyFont_data();
    void layoutFitsAnyFont();
    void layoutFitsAnyTextSize_data();
    void layoutFitsAnyTextSize();
    void windowAndList();
    void tabOrder();
    void addPdfs();
    void cancelledDialogListsNothing();
    void removeSelected();
    void removeWithNothingToRemove();
    void defaultSettings_data();
    void defaultSettings();
    void selectPagesTogglesThePageFields();
    void typedNumbersAreHeldInRange_data();
    void typedNumbersAreHeldInRange();
    void closingWhileTypingSavesTheTypedNumber_data();
    void closingWhileTypingSavesTheTypedNumber();
    void aboutShowsOneWindow();

private:
    // Valid only between init and cleanup, because the windows it reaches are rebuilt for each
    // test and reset afterwards.
    Ui::MainWindow& Controls() { return windows->Main().Controls(); }
    // Lists the text of each top-level row in list order, duplicates included, so a test can
    // compare the whole list at once.
    QStringList Entries() const;
    // Lets the Add button run as if the open dialog returned these paths. An empty vector plays a
    // cancelled dialog.
    void Add(const std::vector<std::string>& files);

    std::unique_ptr<test_support::TempExeDir> exeDir;
    std::unique_ptr<test_support::ScriptedBoxes> boxes;
};

void TestMainWindow::init() {
    exeDir = std::make_unique<test_support::TempExeDir>();
    boxes = std::make_unique<test_support::ScriptedBoxes>();
    windows = std::make_unique<startup::ProgramWindows>();
}

// The handler is cleared first because a test's handler can capture its locals by reference, as
// addPdfs does with seen. Such a handler must not be called after that test ends.
void TestMainWindow::cleanup() {
    app::testing::SetFileDialogHandler(nullptr);
    windows.reset();
    boxes.reset();
    exeDir.reset();
}

QStringList TestMainWindow::Entries() const {
    QStringList entries;
    QTreeWidget* list = windows->Main().Controls().pdfList;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        entries << list->topLevelItem(i)->text(0);
    return entries;
}

void TestMainWindow::Add(const std::vector<std::string>& files) {
    // The files are captured by value, so the handler stays valid after Add returns and until
    // cleanup clears it.
    app::testing::SetFileDialogHandler([files](const app::OpenDialog&) { return files; });
    Controls().addPdfButton->click();
}

namespace {

// The parent names that kPlan uses. kSettings and kPages equal the names of the two group-box
// entries, so a control's parent can also be found in the plan.
const QString kWindow = QStringLiteral("MainWindow");
const QString kSettings = QStringLiteral("settingsGroupBox");
const QString kPages = QStringLiteral("pagesGroupBox");

// The controls as the layout plans them: each at its place in its parent's client area.
const std::vector<test_support::PlannedControl> kPlan = {
    {.name = "pdfList", .parent = kWindow, .rect = {16, 16, 392, 160}, .kind = "QTreeWidget"},
    {.name = "addPdfButton",
     .parent = kWindow,
     .rect = {16, 184, 120, 25},
     .kind = "QPushButton",
     .caption = "Add PDF(s)"},
    {.name = "settingsGroupBox",
     .parent = kWindow,
     .rect = {416, 16, 320, 161},
     .kind = "QGroupBox",
     .caption = "General Settings"},
    {.name = "resolutionLabel",
     .parent = kSettings,
     .rect = {142, 7, 51, 14},
     .kind = "QLabel",
     .caption = "Resolution"},
    {.name = "dpiLabel",
     .parent = kSettings,
     .rect = {288, 7, 15, 14},
     .kind = "QLabel",
     .caption = "dpi"},
    {.name = "antialiasCheckBox",
     .parent = kSettings,
     .rect = {6, 0, 58, 17},
     .kind = "QCheckBox",
     .caption = "Antialias"},
    {.name = "noMetadataCheckBox",
     .parent = kSettings,
     .rect = {6, 16, 80, 17},
     .kind = "QCheckBox",
     .caption = "No Metadata"},
    {.name = "noOutlineCheckBox",
     .parent = kSettings,
     .rect = {6, 32, 68, 17},
     .kind = "QCheckBox",
     .caption = "No Outline"},
    {.name = "noHyperlinksCheckBox",
     .parent = kSettings,
     .rect = {6, 48, 83, 17},
     .kind = "QCheckBox",
     .caption = "No Hyperlinks"},
    {.name = "noTextCheckBox",
     .parent = kSettings,
     .rect = {6, 64, 56, 17},
     .kind = "QCheckBox",
     .caption = "No Text"},
    {.name = "hideOutputCheckBox",
     .parent = kSettings,
     .rect = {6, 92, 74, 17},
     .kind = "QCheckBox",
     .caption = "Hide output"},
    {.name = "pagesGroupBox", .parent = kSettings, .rect = {134, 32, 176, 76}, .kind = "QGroupBox"},
    {.name = "fromLabel",
     .parent = kPages,
     .rect = {6, 34, 23, 14},
     .kind = "QLabel",
     .caption = "from"},
    {.name = "toLabel",
     .parent = kPages,
     .rect = {94, 34, 11, 14},
     .kind = "QLabel",
     .caption = "to"},
    {.name = "firstPageSpinBox",
     .parent = kPages,
     .rect = {38, 27, 50, 21},
     .kind = "app::SpinEdit",
     .enabled = false},
    {.name = "lastPageSpinBox",
     .parent = kPages,
     .rect = {118, 27, 50, 21},
     .kind = "app::SpinEdit",
     .enabled = false},
    {.name = "selectPagesCheckBox",
     .parent = kPages,
     .rect = {6, 0, 79, 17},
     .kind = "QCheckBox",
     .caption = "Select Pages"},
    {.name = "defaultSettingsButton",
     .parent = kSettings,
     .rect = {70, 112, 144, 25},
     .kind = "QPushButton",
     .caption = "Default Settings"},
    {.name = "resolutionSpinBox",
     .parent = kSettings,
     .rect = {222, 1, 58, 21},
     .kind = "app::SpinEdit"},
    {.name = "removeSelectedButton",
     .parent = kWindow,
     .rect = {144, 184, 144, 25},
     .kind = "QPushButton",
     .caption = "Remove Selected"},
    {.name = "removeAllButton",
     .parent = kWindow,
     .rect = {296, 184, 120, 25},
     .kind = "QPushButton",
     .caption = "Remove All"},
    {.name = "generateButton",
     .parent = kWindow,
     .rect = {272, 216, 144, 25},
     .kind = "QPushButton",
     .caption = "Generate DJVU"},
    {.name = "aboutButton",
     .parent = kWindow,
     .rect = {661, 216, 75, 25},
     .kind = "QPushButton",
     .caption = "About"},
    {.name = "progressBar", .parent = kWindow, .rect = {0, 244, 748, 20}, .kind = "QProgressBar"},
};

} // namespace

// Adds one row per planned control. layout finds each widget by the row's data tag, so the rows
// must be tagged with control names.
void TestMainWindow::layout_data() {
    test_support::AddPlannedControls(kPlan);
}

// Each control as the layout makes it; where it stands is layoutFitsAnyFont's.
void TestMainWindow::layout() {
    QFETCH(test_support::PlannedControl, planned);
    // The data tag is the planned control's object name, for example "pdfList".
    auto* widget = windows->Main().findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(widget);
    // The class name includes the namespace, so the SpinEdit entries must be app::SpinEdit itself,
    // not a base class.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), planned.kind);
    // Controls widen to the right for their content; only a group box grows downwards too.
    QVERIFY(widget->width() >= planned.rect.width());
    if (qobject_cast<QGroupBox*>(widget))
        QVERIFY(widget->height() >= planned.rect.height());
    else
        QCOMPARE(widget->height(), planned.rect.height());
    // The page spin boxes are planned disabled because Select Pages starts unchecked; see
    // selectPagesTogglesThePageFields.
    QCOMPARE(widget->isEnabled(), planned.enabled);
    // Only buttons, labels and group boxes give a caption. For any other widget the empty text is
    // compared with the plan, so a tree, spin box or progress bar must be planned without one.
    // pagesGroupBox, planned without a caption, must have an empty title.
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        text = group->title();
    QCOMPARE(text, planned.caption);
    // Every check box in the plan starts unchecked.
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        QVERIFY(!check->isChecked());
}

void TestMainWindow::layoutFitsAnyFont_data() {
    // The desktop font is one row, so the layout is also checked under the font the program
    // normally gets.
    QTest::addColumn<QFont>("font");
    // Wider captions in each, and taller lines in the bold one.
    QTest::newRow("the desktop's font") << QApplication::font();
    QTest::newRow("a larger bold font") << QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    QTest::newRow("a monospaced font") << QFont(QStringLiteral("DejaVu Sans Mono"), 9);
}

// No control cuts its caption or value, leaves its group or overlaps another, and each keeps
// its place relative to the others, whatever the font.
void TestMainWindow::layoutFitsAnyFont() {
    // Where each control stands, which layout leaves out, is checked here after the windows are
    // rebuilt under the row's font.
    QFETCH(QFont, font);
    const QFont desktopFont = QApplication::font();
    // The guard puts the desktop font back even when a QVERIFY below returns early, so later tests
    // see the usual font.
    const auto restore = qScopeGuard([&] { QApplication::setFont(desktopFont); });
    // The old windows are dropped before the font changes. The new ones are then built under the
    // row's font, so start-up lays them out with it.
    windows.reset();
    QApplication::setFont(font);
    windows = std::make_unique<startup::ProgramWindows>();

    // Stops at the first control whose place, measured against the plan and its parent, has a
    // problem, and reports that problem's text.
    for (const test_support::PlannedControl& place : kPlan) {
        const QString problem = test_support::PlaceProblem(&windows->Main(), kPlan, place);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // Checks all controls against one another: overlaps and any change in their order relative to
    // each other.
    const QString problem = test_support::SiblingProblem(&windows->Main(), kPlan);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    auto& c = Controls();
    // In the plan both right edges are at 736: About at 661 + 75 and the settings group at 416 +
    // 320. The alignment must survive any growth.
    QCOMPARE(c.aboutButton->geometry().right(), c.settingsGroupBox->geometry().right());
    // Both right edges are at 416 in the plan: Generate at 272 + 144 and Remove All at 296 + 120.
    QCOMPARE(c.generateButton->geometry().right(), c.removeAllButton->geometry().right());
    // The window keeps a fixed size; it may only be wider than planned.
    QCOMPARE(windows->Main().minimumSize(), windows->Main().maximumSize());
    QVERIFY(windows->Main().width() >= 748);
    // The bar spans the full width along the bottom. In the planned 264-high window that is y =
    // 264 - 20 = 244, as kPlan says.
    QCOMPARE(c.progressBar->geometry(),
             QRect(0, windows->Main().height() - 20, windows->Main().width(), 20));
}

void TestMainWindow::layoutFitsAnyTextSize_data() {
    // Adds the text sizes as rows of a dotsPerInch column, which layoutFitsAnyTextSize fetches.
    test_support::AddTextSizes();
}

// The same in every font at each text size that the desktop offers, whose larger fonts, check
// boxes and frames need taller rows.
void TestMainWindow::layoutFitsAnyTextSize() {
    QFETCH(int, dotsPerInch);
    // Runs the named test function at this dots-per-inch setting and gets back a failure text. An
    // empty text means it passed.
    const QString failure = test_support::FailureAtTextSize("layoutFitsAnyFont", dotsPerInch);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestMainWindow::windowAndList() {
    QCOMPARE(windows->Main().windowTitle(), QStringLiteral("Quillmere v2.1 By Velnoth"));
    // 264 is the progress bar's planned bottom, 244 + 20. 748 is its planned width.
    QCOMPARE(windows->Main().size(), QSize(748, 264));
    QCOMPARE(windows->Main().minimumSize(), windows->Main().maximumSize());
    QVERIFY(!(windows->Main().windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(windows->Main().windowFlags() & Qt::WindowMinimizeButtonHint);
    // An icon at 48 by 48 must be available, not just a smaller one scaled up.
    QCOMPARE(windows->Main().windowIcon().actualSize(QSize(48, 48)), QSize(48, 48));

    QTreeWidget* list = Controls().pdfList;
    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Pdf Input List"));
    QCOMPARE(list->columnWidth(0), 340);
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!list->isSortingEnabled());

    QCOMPARE(Controls().resolutionSpinBox->value(), 300);
    QCOMPARE(Controls().resolutionSpinBox->minimum(), 50);
    QCOMPARE(Controls().resolutionSpinBox->maximum(), 9999);
    QCOMPARE(Controls().firstPageSpinBox->minimum(), 1);
    QCOMPARE(Controls().lastPageSpinBox->maximum(), 9999);
    QCOMPARE(Controls().progressBar->maximum(), 100);
    QCOMPARE(Controls().progressBar->focusPolicy(), Qt::NoFocus);

    // Focus and centring only take effect once the window is shown and exposed.
    windows->Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->Main()));
    QCOMPARE(windows->Main().focusWidget(), static_cast<QWidget*>(list));
    const QRect desktop = windows->Main().screen()->availableGeometry();
    // Allows up to 2 pixels in total between the two centres, for rounding when the size does not
    // halve evenly.
    QVERIFY((windows->Main().geometry().center() - desktop.center()).manhattanLength() <= 2);
}

// The controls must be reached by Tab in this order, starting from the list and wrapping back to
// it.
void TestMainWindow::tabOrder() {
    const QStringList expected = {
        "pdfList",           "addPdfButton",         "antialiasCheckBox",   "noMetadataCheckBox",
        "noOutlineCheckBox", "noHyperlinksCheckBox", "noTextCheckBox",      "hideOutputCheckBox",
        "firstPageSpinBox",  "lastPageSpinBox",      "selectPagesCheckBox", "defaultSettingsButton",
        "resolutionSpinBox", "removeSelectedButton", "removeAllButton",     "generateButton",
        "aboutButton"};
    QStringList chain;
    // Follows nextInFocusChain until the walk returns to pdfList, so every widget in the chain is
    // visited once.
    QWidget* widget = Controls().pdfList;
    do {
        // Keeps only named widgets that take Tab focus. Line edits, including a spin box's inner
        // editor, are skipped so that each spin box appears once under its own name.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty() &&
            !qobject_cast<QLineEdit*>(widget) && widget->objectName() != "qt_spinbox_lineedit")
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Controls().pdfList);
    // Widgets outside the expected list are dropped. Among the expected ones, order and count must
    // match exactly.
    chain.removeIf([&](const QString& name) { return !expected.contains(name); });
    QCOMPARE(chain, expected);
}

void TestMainWindow::addPdfs() {
    // Adding one file first shows that a later add appends rather than replaces.
    Add({"/in/first.pdf"});
    app::OpenDialog seen;
    app::testing::SetFileDialogHandler([&seen](const app::OpenDialog& dialog) {
        seen = dialog;
        // The handler changes the working directory as a real dialog may. The check at 457
        // requires the Add button to restore it.
        [[maybe_unused]] const int moved = ::chdir("/"); // a dialog that wanders off
        // A duplicate and an upper-case extension are kept as the dialog returned them: no path is
        // merged, dropped or rewritten.
        return std::vector<std::string>{"/in/a.pdf", "/in/b.PDF", "/in/a.pdf"};
    });
    // getcwd fails if the path does not fit in 4096 bytes, and the QVERIFY then fails the test.
    char before[4096];
    QVERIFY(::getcwd(before, sizeof before));
    Controls().addPdfButton->click(); // the three above, after the first
    QCOMPARE(Entries(), QStringList({"/in/first.pdf", "/in/a.pdf", "/in/b.PDF", "/in/a.pdf"}));
    QCOMPARE(seen.title, QStringLiteral("Open existing file"));
    QCOMPARE(seen.filter, QStringLiteral("*.pdf"));
    QVERIFY(seen.multiSelect);
    QVERIFY(seen.detailView);
    char after[4096];
    QVERIFY(::getcwd(after, sizeof after));
    QCOMPARE(QString(after), QString(before));
    // Newly added rows come unselected, and no message box is raised on success.
    QVERIFY(Controls().pdfList->selectedItems().isEmpty());
    QVERIFY(boxes->Shown().empty());
}

// An empty dialog result leaves the list unchanged and shows exactly one information box.
void TestMainWindow::cancelledDialogListsNothing() {
    Add({"/in/kept.pdf"});
    Add({});
    QCOMPARE(Entries(), QStringList({"/in/kept.pdf"}));
    QCOMPARE(boxes->Shown().size(), size_t(1));
    QCOMPARE(boxes->Shown()[0].text, std::string("Select at least one pdf"));
    QCOMPARE(boxes->Shown()[0].icon, app::BoxIcon::Information);
}

void TestMainWindow::removeSelected() {
    Add({"A", "B", "C", "D"});
    QTreeWidget* list = Controls().pdfList;
    // Rows 1 and 3 are B and D, so A and C remain.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    Controls().removeSelectedButton->click();
    QCOMPARE(Entries(), QStringList({"A", "C"}));
    Controls().removeAllButton->click();
    QCOMPARE(Entries(), QStringList());
}

// Both remove buttons do nothing silently on an empty list. Remove Selected does nothing with rows
// present but none selected.
void TestMainWindow::removeWithNothingToRemove() {
    Controls().removeAllButton->click();
    Controls().removeSelectedButton->click();
    Add({"A", "B"});
    Controls().removeSelectedButton->click();
    QCOMPARE(Entries(), QStringList({"A", "B"}));
    QVERIFY(boxes->Shown().empty());
}

// Runs once with every option changed first and once from the start-up defaults, so the button is
// checked in both cases.
void TestMainWindow::defaultSettings_data() {
    QTest::addColumn<bool>("changedFirst");
    QTest::newRow("from changed options") << true;
    QTest::newRow("from the defaults") << false;
}

void TestMainWindow::defaultSettings() {
    QFETCH(bool, changedFirst);
    auto& c = Controls();
    if (changedFirst) {
        for (QCheckBox* box : {c.antialiasCheckBox, c.noMetadataCheckBox, c.noOutlineCheckBox,
                               c.noHyperlinksCheckBox, c.noTextCheckBox, c.hideOutputCheckBox,
                               c.selectPagesCheckBox})
            box->setChecked(true);
        c.resolutionSpinBox->setValue(1200);
        c.firstPageSpinBox->setValue(5);
        c.lastPageSpinBox->setValue(9);
    }
    // The spy is made after the changes, so it counts only toggles caused by the button. Select
    // Pages goes from checked to unchecked once when changedFirst is true, and toggled is not
    // emitted when it is already unchecked.
    QSignalSpy toggles(c.selectPagesCheckBox, &QCheckBox::toggled);
    c.defaultSettingsButton->click();
    QCOMPARE(toggles.count(), changedFirst ? 1 : 0);
    for (QCheckBox* box :
         {c.antialiasCheckBox, c.noMetadataCheckBox, c.noOutlineCheckBox, c.noHyperlinksCheckBox,
          c.noTextCheckBox, c.hideOutputCheckBox, c.selectPagesCheckBox})
        QVERIFY(!box->isChecked());
    QCOMPARE(c.resolutionSpinBox->value(), 300);
    // The page defaults are 1 and 1. Both boxes end disabled because Select Pages is unchecked
    // again.
    QCOMPARE(c.firstPageSpinBox->value(), 1);
    QCOMPARE(c.lastPageSpinBox->value(), 1);
    QVERIFY(!c.firstPageSpinBox->isEnabled());
    QVERIFY(!c.lastPageSpinBox->isEnabled());
}

void TestMainWindow::selectPagesTogglesThePageFields() {
    auto& c = Controls();
    // The values are set while the boxes are disabled, and first (4) is above last (2). Toggling
    // neither reorders nor clamps them.
    c.firstPageSpinBox->setValue(4);
    c.lastPageSpinBox->setValue(2);
    c.selectPagesCheckBox->click();
    QVERIFY(c.firstPageSpinBox->isEnabled());
    QVERIFY(c.lastPageSpinBox->isEnabled());
    c.selectPagesCheckBox->click();
    QVERIFY(!c.firstPageSpinBox->isEnabled());
    QVERIFY(!c.lastPageSpinBox->isEnabled());
    QCOMPARE(c.firstPageSpinBox->value(), 4);
    QCOMPARE(c.lastPageSpinBox->value(), 2);
}

// Resolution runs from 50 to 9999 and starts at 300. Page numbers run from 1 up to 9999 and start
// at 1.
void TestMainWindow::typedNumbersAreHeldInRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("above the range") << "resolutionSpinBox"
                                     << "12000" << 9999;
    QTest::newRow("below the range") << "resolutionSpinBox"
                                     << "10" << 50;
    QTest::newRow("within the range") << "resolutionSpinBox"
                                      << "600" << 600;
    // Input that is not a whole number leaves the field at its previous value: 300 for resolution,
    // 1 for a page.
    QTest::newRow("letters") << "resolutionSpinBox"
                             << "abc" << 300;
    QTest::newRow("many digits") << "resolutionSpinBox"
                                 << "99999999999999" << 9999;
    QTest::newRow("decimal point") << "resolutionSpinBox"
                                   << "3.5" << 300;
    QTest::newRow("letter after digits") << "resolutionSpinBox"
                                         << "12a" << 300;
    QTest::newRow("page zero") << "firstPageSpinBox"
                               << "0" << 1;
    QTest::newRow("negative page") << "lastPageSpinBox"
                                   << "-5" << 1;
    // "12" on the way is a page number; what the user ended with is none.
    QTest::newRow("page spoilt at its end") << "lastPageSpinBox"
                                            << "12a" << 1;
}

// Types into a field from the keyboard and presses Return. The field must then hold the clamped or
// previous value and show exactly that number.
void TestMainWindow::typedNumbersAreHeldInRange() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, value);
    // Checked so the page fields are enabled and accept focus and keys.
    Controls().selectPagesCheckBox->setChecked(true);
    // Key events need a shown, exposed window.
    windows->Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->Main()));
    auto* spin = windows->Main().findChild<QSpinBox*>(field);
    spin->setFocus();
    // Selecting everything makes the typed text replace the old value instead of being inserted
    // into it.
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), value);
    // The text is rewritten to the held number, not left as typed. For "12000" it reads "9999".
    QCOMPARE(spin->text(), QString::number(value));
}

// Closing the window (Alt+F4) while a number is still being typed saves what the field shows
// once the number is taken, not what it held before.
void TestMainWindow::closingWhileTypingSavesTheTypedNumber_data() {
    // The "saved" column is the exact key=value line expected in the settings file.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("resolution above the range") << "resolutionSpinBox"
                                                << "12000"
                                                << "Resolution=9999";
    QTest::newRow("page zero") << "firstPageSpinBox"
                               << "0"
                               << "FromPage=1";
    QTest::newRow("page above the range") << "lastPageSpinBox"
                                          << "10000"
                                          << "ToPage=9999";
    QTest::newRow("no number") << "resolutionSpinBox"
                               << "3.5"
                               << "Resolution=300";
}

void TestMainWindow::closingWhileTypingSavesTheTypedNumber() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Controls().selectPagesCheckBox->setChecked(true);
    // The page fields start at 5, so a saved FromPage=1 from typing "0" can only be the clamped
    // typed number, not the old value.
    Controls().firstPageSpinBox->setValue(5);
    Controls().lastPageSpinBox->setValue(5);
    windows->Main().show();
    // Waits for the window to be active, not just exposed, because hasFocus below is true only in
    // the active window.
    QVERIFY(QTest::qWaitForWindowActive(&windows->Main()));
    auto* spin = windows->Main().findChild<QSpinBox*>(field);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    // Still editing: the number has not been committed by a focus change before the close.
    QVERIFY(spin->hasFocus());
    // The close must not be refused, and it writes the settings file.
    QVERIFY(windows->Main().close());
    // The settings file is read from the temporary executable directory and split on CRLF line
    // ends.
    const QStringList lines =
        QString::fromStdString(test_support::ReadFile(exeDir->Dir() + "QuillmereSettings.ini"))
            .split(QStringLiteral("\r\n"));
    // On failure, every line of the file is printed, joined by '|'.
    QVERIFY2(lines.contains(saved), qPrintable(lines.join(QLatin1Char('|'))));
}

void TestMainWindow::aboutShowsOneWindow() {
    windows->Main().show();
    QVERIFY(!windows->About().isVisible());
    // A second click must not make another About window.
    Controls().aboutButton->click();
    Controls().aboutButton->click();
    QVERIFY(windows->About().isVisible());
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    // Counts AboutWindow instances among all top-level widgets, so a hidden extra one would also
    // fail the test.
    QCOMPARE(std::count_if(topLevel.begin(), topLevel.end(),
                           [](QWidget* w) { return qobject_cast<AboutWindow*>(w) != nullptr; }),
             1);
    // Closing the About window only hides it. The main window stays and a later click shows it
    // again.
    windows->About().close(); // hides it; the program goes on
    QVERIFY(!windows->About().isVisible());
    QVERIFY(windows->Main().isVisible());
    Controls().aboutButton->click();
    QVERIFY(windows->About().isVisible());

    // A click must restore a minimized About window, not leave it minimized.
    windows->About().showMinimized(); // as the window manager can
    Controls().aboutButton->click();
    QVERIFY(!windows->About().isMinimized());
    QVERIFY(windows->About().isVisible());
}

QUILLMERE_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
