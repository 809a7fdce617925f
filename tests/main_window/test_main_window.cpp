// The main window: its layout, the list handlers, the options and the About button.
#include "about/form_about.h"
#include "app/open_dialog.h"
#include "main_window/form_quillmere.h"
#include "startup/start_up.h"
#include "tests/support/layout_checks.h"
#include "tests/support/test_support.h"
#include "ui_form_quillmere.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <unistd.h>

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
    Ui::FormQuillmere& Controls() { return FormQuillmere->Controls(); }
    QStringList Entries() const;
    void Add(const std::vector<std::string>& files);

    std::unique_ptr<test_support::TempExeDir> exeDir;
    std::unique_ptr<test_support::ScriptedBoxes> boxes;
};

void TestMainWindow::init() {
    exeDir = std::make_unique<test_support::TempExeDir>();
    boxes = std::make_unique<test_support::ScriptedBoxes>();
    startup::CreateForms();
}

void TestMainWindow::cleanup() {
    app::testing::SetFileDialogHandler(nullptr);
    startup::DestroyForms();
    boxes.reset();
    exeDir.reset();
}

QStringList TestMainWindow::Entries() const {
    QStringList entries;
    QTreeWidget* list = FormQuillmere->Controls().ListViewPDF;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        entries << list->topLevelItem(i)->text(0);
    return entries;
}

void TestMainWindow::Add(const std::vector<std::string>& files) {
    app::testing::SetFileDialogHandler([files](const app::OpenDialog&) { return files; });
    Controls().ButtonAddPdf->click();
}

namespace {

// The controls as the layout plans them: each at its place in its parent's client area.
struct PlannedControl {
    const char* name;
    const char* kind;
    const char* caption;
    const char* parent;
    QRect rect;
    bool enabled = true;
};

const PlannedControl kPlan[] = {
    {"ListViewPDF", "QTreeWidget", "", "FormQuillmere", {16, 16, 392, 160}},
    {"ButtonAddPdf", "QPushButton", "Add PDF(s)", "FormQuillmere", {16, 184, 120, 25}},
    {"GroupBoxSettings", "QGroupBox", "General Settings", "FormQuillmere", {416, 16, 320, 161}},
    {"LabelResolution", "QLabel", "Resolution", "GroupBoxSettings", {142, 7, 51, 14}},
    {"LabelDbi", "QLabel", "dpi", "GroupBoxSettings", {288, 7, 15, 14}},
    {"CheckBoxAntialias", "QCheckBox", "Antialias", "GroupBoxSettings", {6, 0, 58, 17}},
    {"CheckBoxNoMetadata", "QCheckBox", "No Metadata", "GroupBoxSettings", {6, 16, 80, 17}},
    {"CheckBoxNoOutline", "QCheckBox", "No Outline", "GroupBoxSettings", {6, 32, 68, 17}},
    {"CheckBoxNoHyperlinks", "QCheckBox", "No Hyperlinks", "GroupBoxSettings", {6, 48, 83, 17}},
    {"CheckBoxNoText", "QCheckBox", "No Text", "GroupBoxSettings", {6, 64, 56, 17}},
    {"CheckBoxHide", "QCheckBox", "Hide output", "GroupBoxSettings", {6, 92, 74, 17}},
    {"GroupBoxPages", "QGroupBox", "", "GroupBoxSettings", {134, 32, 176, 76}},
    {"Labelfrom", "QLabel", "from", "GroupBoxPages", {6, 34, 23, 14}},
    {"Labelto", "QLabel", "to", "GroupBoxPages", {94, 34, 11, 14}},
    {"JvSpinEditFrom", "app::SpinEdit", "", "GroupBoxPages", {38, 27, 50, 21}, false},
    {"JvSpinEditTo", "app::SpinEdit", "", "GroupBoxPages", {118, 27, 50, 21}, false},
    {"CheckBoxSelectPages", "QCheckBox", "Select Pages", "GroupBoxPages", {6, 0, 79, 17}},
    {"ButtonSetDefaultSettings",
     "QPushButton",
     "Default Settings",
     "GroupBoxSettings",
     {70, 112, 144, 25}},
    {"JvValidateEditRes", "app::SpinEdit", "", "GroupBoxSettings", {222, 1, 58, 21}},
    {"ButtonRemoveSelectedPDFS",
     "QPushButton",
     "Remove Selected",
     "FormQuillmere",
     {144, 184, 144, 25}},
    {"ButtonRemoveAll", "QPushButton", "Remove All", "FormQuillmere", {296, 184, 120, 25}},
    {"ButtonGenerateDJVU", "QPushButton", "Generate DJVU", "FormQuillmere", {272, 216, 144, 25}},
    {"ButtonAbout", "QPushButton", "About", "FormQuillmere", {661, 216, 75, 25}},
    {"ProgressBar", "QProgressBar", "", "FormQuillmere", {0, 244, 748, 20}},
};

std::vector<test_support::PlannedPlace> Places() {
    std::vector<test_support::PlannedPlace> places;
    for (const PlannedControl& control : kPlan)
        places.push_back({control.name, control.parent, control.rect});
    return places;
}

} // namespace

void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("planned");
    QTest::addColumn<bool>("enabled");
    for (const PlannedControl& control : kPlan)
        QTest::newRow(control.name)
            << control.kind << control.caption << control.rect << control.enabled;
}

// Each control as the layout makes it; where it stands is layoutFitsAnyFont's.
void TestMainWindow::layout() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, planned);
    QFETCH(bool, enabled);
    auto* widget = FormQuillmere->findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    // Controls widen to the right for their content; only a group box grows downwards too.
    QVERIFY(widget->width() >= planned.width());
    if (qobject_cast<QGroupBox*>(widget))
        QVERIFY(widget->height() >= planned.height());
    else
        QCOMPARE(widget->height(), planned.height());
    QCOMPARE(widget->isEnabled(), enabled);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        text = group->title();
    QCOMPARE(text, caption);
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        QVERIFY(!check->isChecked());
}

void TestMainWindow::layoutFitsAnyFont_data() {
    QTest::addColumn<QFont>("font");
    // Wider captions in each, and taller lines in the bold one.
    QTest::newRow("the desktop's font") << QApplication::font();
    QTest::newRow("a larger bold font") << QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    QTest::newRow("a monospaced font") << QFont(QStringLiteral("DejaVu Sans Mono"), 9);
}

// No control cuts its caption or value, leaves its group or overlaps another, and each keeps
// its place relative to the others, whatever the font.
void TestMainWindow::layoutFitsAnyFont() {
    QFETCH(QFont, font);
    const QFont desktopFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(desktopFont); });
    startup::DestroyForms();
    QApplication::setFont(font);
    startup::CreateForms();

    const std::vector<test_support::PlannedPlace> places = Places();
    for (const test_support::PlannedPlace& place : places) {
        const QString problem = test_support::PlaceProblem(FormQuillmere, places, place);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QString problem = test_support::SiblingProblem(FormQuillmere, places);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    auto& c = Controls();
    QCOMPARE(c.ButtonAbout->geometry().right(), c.GroupBoxSettings->geometry().right());
    QCOMPARE(c.ButtonGenerateDJVU->geometry().right(), c.ButtonRemoveAll->geometry().right());
    QCOMPARE(FormQuillmere->minimumSize(), FormQuillmere->maximumSize());
    QVERIFY(FormQuillmere->width() >= 748);
    QCOMPARE(c.ProgressBar->geometry(),
             QRect(0, FormQuillmere->height() - 20, FormQuillmere->width(), 20));
}

void TestMainWindow::layoutFitsAnyTextSize_data() {
    test_support::AddTextSizes();
}

// The same in every font at each text size that the desktop offers, whose larger fonts, check
// boxes and frames need taller rows.
void TestMainWindow::layoutFitsAnyTextSize() {
    QFETCH(int, dotsPerInch);
    const QString failure = test_support::FailureAtTextSize("layoutFitsAnyFont", dotsPerInch);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestMainWindow::windowAndList() {
    QCOMPARE(FormQuillmere->windowTitle(), QStringLiteral("Quillmere v2.1 By Velnoth"));
    QCOMPARE(FormQuillmere->size(), QSize(748, 264));
    QCOMPARE(FormQuillmere->minimumSize(), FormQuillmere->maximumSize());
    QVERIFY(!(FormQuillmere->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(FormQuillmere->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(FormQuillmere->windowIcon().actualSize(QSize(48, 48)), QSize(48, 48));

    QTreeWidget* list = Controls().ListViewPDF;
    QCOMPARE(list->columnCount(), 1);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Pdf Input List"));
    QCOMPARE(list->columnWidth(0), 340);
    QVERIFY(!list->isHeaderHidden());
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!list->isSortingEnabled());

    QCOMPARE(Controls().JvValidateEditRes->value(), 300);
    QCOMPARE(Controls().JvValidateEditRes->minimum(), 50);
    QCOMPARE(Controls().JvValidateEditRes->maximum(), 9999);
    QCOMPARE(Controls().JvSpinEditFrom->minimum(), 1);
    QCOMPARE(Controls().JvSpinEditTo->maximum(), 9999);
    QCOMPARE(Controls().ProgressBar->maximum(), 100);
    QCOMPARE(Controls().ProgressBar->focusPolicy(), Qt::NoFocus);

    FormQuillmere->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormQuillmere));
    QCOMPARE(FormQuillmere->focusWidget(), static_cast<QWidget*>(list));
    const QRect desktop = FormQuillmere->screen()->availableGeometry();
    QVERIFY((FormQuillmere->geometry().center() - desktop.center()).manhattanLength() <= 2);
}

void TestMainWindow::tabOrder() {
    const QStringList expected = {"ListViewPDF",         "ButtonAddPdf",
                                  "CheckBoxAntialias",   "CheckBoxNoMetadata",
                                  "CheckBoxNoOutline",   "CheckBoxNoHyperlinks",
                                  "CheckBoxNoText",      "CheckBoxHide",
                                  "JvSpinEditFrom",      "JvSpinEditTo",
                                  "CheckBoxSelectPages", "ButtonSetDefaultSettings",
                                  "JvValidateEditRes",   "ButtonRemoveSelectedPDFS",
                                  "ButtonRemoveAll",     "ButtonGenerateDJVU",
                                  "ButtonAbout"};
    QStringList chain;
    QWidget* widget = Controls().ListViewPDF;
    do {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty() &&
            !qobject_cast<QLineEdit*>(widget) && widget->objectName() != "qt_spinbox_lineedit")
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Controls().ListViewPDF);
    chain.removeIf([&](const QString& name) { return !expected.contains(name); });
    QCOMPARE(chain, expected);
}

void TestMainWindow::addPdfs() {
    Add({"/in/first.pdf"});
    app::OpenDialog seen;
    app::testing::SetFileDialogHandler([&seen](const app::OpenDialog& dialog) {
        seen = dialog;
        [[maybe_unused]] const int moved = ::chdir("/"); // a dialog that wanders off
        return std::vector<std::string>{"/in/a.pdf", "/in/b.PDF", "/in/a.pdf"};
    });
    char before[4096];
    QVERIFY(::getcwd(before, sizeof before));
    Controls().ButtonAddPdf->click(); // the three above, after the first
    QCOMPARE(Entries(), QStringList({"/in/first.pdf", "/in/a.pdf", "/in/b.PDF", "/in/a.pdf"}));
    QCOMPARE(seen.title, QStringLiteral("Open existing file"));
    QCOMPARE(seen.filter, QStringLiteral("*.pdf"));
    QVERIFY(seen.multiSelect);
    QVERIFY(seen.detailView);
    char after[4096];
    QVERIFY(::getcwd(after, sizeof after));
    QCOMPARE(QString(after), QString(before));
    QVERIFY(Controls().ListViewPDF->selectedItems().isEmpty());
    QVERIFY(boxes->Shown().empty());
}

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
    QTreeWidget* list = Controls().ListViewPDF;
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    Controls().ButtonRemoveSelectedPDFS->click();
    QCOMPARE(Entries(), QStringList({"A", "C"}));
    Controls().ButtonRemoveAll->click();
    QCOMPARE(Entries(), QStringList());
}

void TestMainWindow::removeWithNothingToRemove() {
    Controls().ButtonRemoveAll->click();
    Controls().ButtonRemoveSelectedPDFS->click();
    Add({"A", "B"});
    Controls().ButtonRemoveSelectedPDFS->click();
    QCOMPARE(Entries(), QStringList({"A", "B"}));
    QVERIFY(boxes->Shown().empty());
}

void TestMainWindow::defaultSettings_data() {
    QTest::addColumn<bool>("changedFirst");
    QTest::newRow("from changed options") << true;
    QTest::newRow("from the defaults") << false;
}

void TestMainWindow::defaultSettings() {
    QFETCH(bool, changedFirst);
    auto& c = Controls();
    if (changedFirst) {
        for (QCheckBox* box :
             {c.CheckBoxAntialias, c.CheckBoxNoMetadata, c.CheckBoxNoOutline,
              c.CheckBoxNoHyperlinks, c.CheckBoxNoText, c.CheckBoxHide, c.CheckBoxSelectPages})
            box->setChecked(true);
        c.JvValidateEditRes->setValue(1200);
        c.JvSpinEditFrom->setValue(5);
        c.JvSpinEditTo->setValue(9);
    }
    QSignalSpy toggles(c.CheckBoxSelectPages, &QCheckBox::toggled);
    c.ButtonSetDefaultSettings->click();
    QCOMPARE(toggles.count(), changedFirst ? 1 : 0);
    for (QCheckBox* box :
         {c.CheckBoxAntialias, c.CheckBoxNoMetadata, c.CheckBoxNoOutline, c.CheckBoxNoHyperlinks,
          c.CheckBoxNoText, c.CheckBoxHide, c.CheckBoxSelectPages})
        QVERIFY(!box->isChecked());
    QCOMPARE(c.JvValidateEditRes->value(), 300);
    QCOMPARE(c.JvSpinEditFrom->value(), 1);
    QCOMPARE(c.JvSpinEditTo->value(), 1);
    QVERIFY(!c.JvSpinEditFrom->isEnabled());
    QVERIFY(!c.JvSpinEditTo->isEnabled());
}

void TestMainWindow::selectPagesTogglesThePageFields() {
    auto& c = Controls();
    c.JvSpinEditFrom->setValue(4);
    c.JvSpinEditTo->setValue(2);
    c.CheckBoxSelectPages->click();
    QVERIFY(c.JvSpinEditFrom->isEnabled());
    QVERIFY(c.JvSpinEditTo->isEnabled());
    c.CheckBoxSelectPages->click();
    QVERIFY(!c.JvSpinEditFrom->isEnabled());
    QVERIFY(!c.JvSpinEditTo->isEnabled());
    QCOMPARE(c.JvSpinEditFrom->value(), 4);
    QCOMPARE(c.JvSpinEditTo->value(), 2);
}

void TestMainWindow::typedNumbersAreHeldInRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("above the range") << "JvValidateEditRes"
                                     << "12000" << 9999;
    QTest::newRow("below the range") << "JvValidateEditRes"
                                     << "10" << 50;
    QTest::newRow("within the range") << "JvValidateEditRes"
                                      << "600" << 600;
    QTest::newRow("letters") << "JvValidateEditRes"
                             << "abc" << 300;
    QTest::newRow("many digits") << "JvValidateEditRes"
                                 << "99999999999999" << 9999;
    QTest::newRow("decimal point") << "JvValidateEditRes"
                                   << "3.5" << 300;
    QTest::newRow("letter after digits") << "JvValidateEditRes"
                                         << "12a" << 300;
    QTest::newRow("page zero") << "JvSpinEditFrom"
                               << "0" << 1;
    QTest::newRow("negative page") << "JvSpinEditTo"
                                   << "-5" << 1;
    // "12" on the way is a page number; what the user ended with is none.
    QTest::newRow("page spoilt at its end") << "JvSpinEditTo"
                                            << "12a" << 1;
}

void TestMainWindow::typedNumbersAreHeldInRange() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, value);
    Controls().CheckBoxSelectPages->setChecked(true);
    FormQuillmere->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormQuillmere));
    auto* spin = FormQuillmere->findChild<QSpinBox*>(field);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), QString::number(value));
}

// Closing the window (Alt+F4) while a number is still being typed saves what the field shows
// once the number is taken, not what it held before.
void TestMainWindow::closingWhileTypingSavesTheTypedNumber_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("resolution above the range") << "JvValidateEditRes"
                                                << "12000"
                                                << "Resolution=9999";
    QTest::newRow("page zero") << "JvSpinEditFrom"
                               << "0"
                               << "FromPage=1";
    QTest::newRow("page above the range") << "JvSpinEditTo"
                                          << "10000"
                                          << "ToPage=9999";
    QTest::newRow("no number") << "JvValidateEditRes"
                               << "3.5"
                               << "Resolution=300";
}

void TestMainWindow::closingWhileTypingSavesTheTypedNumber() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Controls().CheckBoxSelectPages->setChecked(true);
    Controls().JvSpinEditFrom->setValue(5);
    Controls().JvSpinEditTo->setValue(5);
    FormQuillmere->show();
    QVERIFY(QTest::qWaitForWindowActive(FormQuillmere));
    auto* spin = FormQuillmere->findChild<QSpinBox*>(field);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QVERIFY(spin->hasFocus());
    QVERIFY(FormQuillmere->close());
    app::testing::ResetTerminated();
    const QStringList lines =
        QString::fromStdString(test_support::ReadFile(exeDir->Dir() + "QuillmereSettings.ini"))
            .split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(saved), qPrintable(lines.join(QLatin1Char('|'))));
}

void TestMainWindow::aboutShowsOneWindow() {
    FormQuillmere->show();
    QVERIFY(!FormAbout->isVisible());
    Controls().ButtonAbout->click();
    Controls().ButtonAbout->click();
    QVERIFY(FormAbout->isVisible());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<TFormAbout*>(w) != nullptr; }),
             1);
    FormAbout->close(); // hides it; the program goes on
    QVERIFY(!FormAbout->isVisible());
    QVERIFY(FormQuillmere->isVisible());
    Controls().ButtonAbout->click();
    QVERIFY(FormAbout->isVisible());

    FormAbout->showMinimized(); // as the window manager can
    Controls().ButtonAbout->click();
    QVERIFY(!FormAbout->isMinimized());
    QVERIFY(FormAbout->isVisible());
}

QUILLMERE_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
