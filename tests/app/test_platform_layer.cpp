#include "app/box_dialog.h"
#include "app/line_breaks.h"
#include "base/path_parts.h"
#include "tests/support/test_support.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

class TestPlatformLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathParts_data();
    void pathParts();
    void boxFitsTheScreen_data();
    void boxFitsTheScreen();
    void boxAnswers_data();
    void boxAnswers();
};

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
    QString report = QStringLiteral("Converted 0 of 60 PDF files. Not converted:");
    for (int i = 0; i < 60; ++i)
        report += QStringLiteral("\n/home/someone/Documents/a folder with a rather long name/"
                                 "scanned book number %1.pdf: the converter wrote no DjVu file")
                      .arg(i);
    QTest::newRow("60 long lines") << report << true;
    QString page;
    for (int i = 0; i < 10000; ++i)
        page += QStringLiteral("line %1 of what the server sent\n").arg(i);
    QTest::newRow("10,000 lines") << "Update Found. Version :" + page + "\rUpdate Now ?" << true;
}

void TestPlatformLayer::boxFitsTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    app::BoxDialog box(
        {"quillmere", text.toStdString(), app::BoxIcon::Warning, {app::ButtonYes, app::ButtonNo}});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screenArea = box.screen()->availableGeometry();
    QVERIFY(screenArea.contains(box.frameGeometry()));
    const QList<QAbstractButton*> buttons = box.findChild<QDialogButtonBox*>()->buttons();
    QCOMPARE(buttons.size(), 2);
    for (const QAbstractButton* button : buttons) {
        QVERIFY(button->isVisible());
        QVERIFY(box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())));
    }
    const auto* area = box.findChild<QTextEdit*>();
    QCOMPARE(area->toPlainText(), app::WithLineFeeds(text));
    QCOMPARE(area->verticalScrollBar()->isVisible(), scrolls);
}

// Return presses the first button, which has the focus; Escape and closing the box answer
// Cancel, else No, else the last button.
void TestPlatformLayer::boxAnswers_data() {
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("escape");
    QTest::newRow("OK") << QList<int>{app::ButtonOk} << int(app::ButtonOk);
    QTest::newRow("OK, Cancel") << QList<int>{app::ButtonOk, app::ButtonCancel}
                                << int(app::ButtonCancel);
    QTest::newRow("Yes, No") << QList<int>{app::ButtonYes, app::ButtonNo} << int(app::ButtonNo);
}

void TestPlatformLayer::boxAnswers() {
    QFETCH(QList<int>, buttons);
    QFETCH(int, escape);
    app::BoxRequest request{"quillmere", "Go on?", app::BoxIcon::Information, {}};
    for (int button : buttons)
        request.buttons.push_back(app::BoxButton(button));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        app::BoxDialog box(request);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(focused && focused->isDefault());
        QTest::keyClick(focused, key);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.Answer(), key == Qt::Key_Return ? buttons.front() : escape);
    }
    app::BoxDialog closed(request);
    closed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&closed));
    QVERIFY(closed.close());
    QCOMPARE(closed.Answer(), escape);
}

QUILLMERE_TEST_MAIN(TestPlatformLayer)
#include "test_platform_layer.moc"
