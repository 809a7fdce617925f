/*
 * Checks the split of a path into its directory and name, and app::BoxDialog, the program's
 * message box, shown on the screen for real. The box must fit the usable screen area with its
 * buttons inside it, and must scroll only a long text. Return answers with the focused default
 * first button, and Escape or closing answers with a fixed fallback. The icon and text must stand
 * where a QMessageBox with the same contents puts them, and Tab must reach the text, which then
 * copies. Each data function feeds its test one row at a time through QFETCH.
 */
#include "app/box_dialog.h"
#include "app/line_breaks.h"
#include "base/path_parts.h"
#include "tests/support/test_support.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <map>

class TestPlatformLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathParts_data();
    void pathParts();
    void boxFitsTheScreen_data();
    void boxFitsTheScreen();
    void boxAnswers_data();
    void boxAnswers();
    void boxLaysOutAsTheStockBox_data();
    void boxLaysOutAsTheStockBox();
    void boxTextShowsNoCaretAndCopies();
};

// Each row gives a path and the two parts expected of it. The directory keeps its trailing slash,
// so directory plus name gives the path back, as /home/a/ and report.pdf do. A bare name has an
// empty directory, and a trailing slash gives an empty name.
void TestPlatformLayer::pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::newRow("full") << "/home/a/report.pdf"
                          << "/home/a/"
                          << "report.pdf";
    QTest::newRow("bare") << "report.pdf"
                          << ""
                          << "report.pdf";
    QTest::newRow("trailing separator") << "/home/a/"
                                        << "/home/a/"
                                        << "";
    // Only the forward slash separates: in /in/a\b:c.pdf the backslash and the colon stay inside
    // the name a\b:c.pdf, and the directory is /in/.
    QTest::newRow("backslash and colon are name characters") << "/in/a\\b:c.pdf"
                                                             << "/in/"
                                                             << "a\\b:c.pdf";
}

void TestPlatformLayer::pathParts() {
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(base::ExtractFilePath(path.toStdString())), directory);
    QCOMPARE(QString::fromStdString(base::ExtractFileName(path.toStdString())), name);
}

// However long its text, a box stays within the screen with its buttons on it, and holds the
// whole text; a short text doesn't scroll.
void TestPlatformLayer::boxFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short") << "No updates found." << false;
    // Sixty lines of well over a hundred characters, in the form of the batch's report: taller and
    // wider than a box on any of these screens.
    QString report = QStringLiteral("Converted 0 of 60 PDF files. Not converted:");
    for (int i = 0; i < 60; ++i)
        report += QStringLiteral("\n/home/someone/Documents/a folder with a rather long name/"
                                 "scanned book number %1.pdf: the converter wrote no DjVu file")
                      .arg(i);
    QTest::newRow("60 long lines") << report << true;
    QString page;
    for (int i = 0; i < 10000; ++i)
        page += QStringLiteral("line %1 of what the server sent\n").arg(i);
    // Ten thousand short lines with a carriage return before the last words. The area is expected
    // to hold app::WithLineFeeds(text), not the text as given.
    QTest::newRow("10,000 lines") << "Update Found. Version :" + page + "\rUpdate Now ?" << true;
}

void TestPlatformLayer::boxFitsTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    // The request gives caption, text, icon and buttons in that order; Yes and No make the two
    // buttons counted below.
    app::BoxDialog box(
        {"quillmere", text.toStdString(), app::BoxIcon::Warning, {app::ButtonYes, app::ButtonNo}});
    box.show();
    // Geometry is read only once the window is exposed, after it has been given its place on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screenArea = box.screen()->availableGeometry();
    // frameGeometry includes the window manager's frame and availableGeometry leaves out panels,
    // so the whole box, title bar too, must lie in the usable area.
    QVERIFY(screenArea.contains(box.frameGeometry()));
    const QList<QAbstractButton*> buttons = box.findChild<QDialogButtonBox*>()->buttons();
    QCOMPARE(buttons.size(), 2);
    for (const QAbstractButton* button : buttons) {
        QVERIFY(button->isVisible());
        // mapTo gives the button's top-left corner in the box's coordinates. The whole button
        // rectangle must lie inside the box, so a long text can't push the buttons past its bottom
        // edge.
        QVERIFY(box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())));
    }
    const auto* area = box.findChild<QTextEdit*>();
    // The area holds the whole text however long; only the scroll bar tells the long rows from the
    // short one.
    QCOMPARE(area->toPlainText(), app::WithLineFeeds(text));
    QCOMPARE(area->verticalScrollBar()->isVisible(), scrolls);
}

// Return presses the first button, which has the focus; Escape and closing the box answer
// Cancel, else No, else the last button.
void TestPlatformLayer::boxAnswers_data() {
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("escape");
    // OK alone has neither Cancel nor No, so Escape falls to the last button, OK itself. OK with
    // Cancel gives Cancel, and Yes with No gives No.
    QTest::newRow("OK") << QList<int>{app::ButtonOk} << int(app::ButtonOk);
    QTest::newRow("OK, Cancel") << QList<int>{app::ButtonOk, app::ButtonCancel}
                                << int(app::ButtonCancel);
    QTest::newRow("Yes, No") << QList<int>{app::ButtonYes, app::ButtonNo} << int(app::ButtonNo);
}

void TestPlatformLayer::boxAnswers() {
    QFETCH(QList<int>, buttons);
    QFETCH(int, escape);
    // The buttons start empty and are filled from the row in order, so the row's first value is
    // the button that Return must press.
    app::BoxRequest request{"quillmere", "Go on?", app::BoxIcon::Information, {}};
    for (int button : buttons)
        request.buttons.push_back(app::BoxButton(button));
    // A fresh box is made for each key, since the first key answers its box and hides it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        app::BoxDialog box(request);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The focus must be on a push button that is the default, and the key is sent to that
        // button.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused && focused->isDefault());
        QTest::keyClick(focused, key);
        // Either key answers and hides the box. Answer then holds the first button for Return and
        // the row's fallback for Escape.
        QVERIFY(!box.isVisible());
        QCOMPARE(box.Answer(), key == Qt::Key_Return ? buttons.front() : escape);
    }
    app::BoxDialog closed(request);
    closed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closed));
    // close() acts as the window's close button: it must be accepted and must give the same answer
    // as Escape.
    QVERIFY(closed.close());
    QCOMPARE(closed.Answer(), escape);
}

// The icon and the text stand where the desktop's stock message box puts them, with the same
// icon, text and buttons: both at the top, the text beside the icon.
void TestPlatformLayer::boxLaysOutAsTheStockBox_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << int(app::BoxIcon::Information) << "Select at least one pdf";
    QTest::newRow("two lines") << int(app::BoxIcon::Warning)
                               << "The converter could not be started.\nIt is not there.";
    QTest::newRow("a paragraph") << int(app::BoxIcon::Error)
                                 << "Couldn't open file.\n\nPress OK to ignore and risk data "
                                    "corruption.\nPress Cancel to kill the program.";
}

void TestPlatformLayer::boxLaysOutAsTheStockBox() {
    QFETCH(int, icon);
    QFETCH(QString, text);
    // The app's Error icon corresponds to QMessageBox::Critical. at() throws for an icon missing
    // from the map, which fails the row.
    const std::map<int, QMessageBox::Icon> stockIcons = {
        {int(app::BoxIcon::Information), QMessageBox::Information},
        {int(app::BoxIcon::Warning), QMessageBox::Warning},
        {int(app::BoxIcon::Error), QMessageBox::Critical}};
    app::BoxDialog box(
        {"quillmere", text.toStdString(), app::BoxIcon(icon), {app::ButtonOk, app::ButtonCancel}});
    // A stock box with the same caption, text, icon and OK and Cancel buttons, shown at the same
    // time so that both are laid out.
    QMessageBox stock(stockIcons.at(icon), QStringLiteral("quillmere"), text,
                      QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    stock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(QTest::qWaitForWindowExposed(&stock));

    const auto* iconLabel = box.findChild<QLabel*>();
    // qt_msgboxex_icon_label and qt_msgbox_label are the object names of QMessageBox's own icon
    // and text labels. The QVERIFY fails the test if any of the three labels is not found.
    const auto* stockIcon = stock.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    const auto* stockText = stock.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(iconLabel && stockIcon && stockText);
    // The icon must match in both position and size. For the text only the top-left corner is
    // compared, since a QTextEdit and a QLabel holding the same text need not be the same size.
    QCOMPARE(iconLabel->geometry(), stockIcon->geometry());
    QCOMPARE(box.findChild<QTextEdit*>()->geometry().topLeft(), stockText->geometry().topLeft());
}

// Tab passes through the text without showing a caret in it, and the text, selected with the
// mouse or all at once, copies.
void TestPlatformLayer::boxTextShowsNoCaretAndCopies() {
    const QString text = QStringLiteral("Converted 1 of 2 PDF files.\nNot converted: a.pdf");
    app::BoxDialog box({"quillmere",
                        text.toStdString(),
                        app::BoxIcon::Information,
                        {app::ButtonYes, app::ButtonNo}});
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto* area = box.findChild<QTextEdit*>();
    // Grabbed before any Tab, while the default button has the focus. The same image after the
    // area takes the focus means that no caret or focus mark was drawn in it.
    const QImage unfocused = area->viewport()->grab().toImage();

    bool reached = false;
    // Starting from the default button, three presses are enough to reach the area wherever it
    // stands in the tab order among the two buttons. The loop stops as soon as the area has the
    // focus.
    for (int press = 0; press < 3 && !reached; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == area;
    }
    QVERIFY(reached);
    QCOMPARE(area->viewport()->grab().toImage(), unfocused);

    // A cursor at the document's start gives the first character's rectangle. The drag goes 60
    // pixels right along that first line, so the selection is a start of the text.
    const QPoint start = area->cursorRect(QTextCursor(area->document())).center();
    const QPoint end = start + QPoint(60, 0);
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, start);
    // A drag: a move with the button held, which QTest's moves don't carry.
    QMouseEvent drag(QEvent::MouseMove, end, area->viewport()->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the move at once, before the release that follows it.
    QApplication::sendEvent(area->viewport(), &drag);
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, end);
    QVERIFY(area->textCursor().hasSelection());
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C puts the selection on the clipboard. It must equal the selected text and, since the
    // drag began at the start, be a prefix of the full text.
    QCOMPARE(QGuiApplication::clipboard()->text(), area->textCursor().selectedText());
    QVERIFY(text.startsWith(QGuiApplication::clipboard()->text()));

    // Selecting all at once takes the whole text.
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    // After Ctrl+A the clipboard must equal the whole text, line feed included.
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

QUILLMERE_TEST_MAIN(TestPlatformLayer)
#include "test_platform_layer.moc"
