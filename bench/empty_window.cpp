// The yardsticks for the program's start-up: a minimal Qt Widgets program that shows one empty
// window of the main window's size and runs the message loop. With --with-text the window
// holds one line of text, so that the start-up includes loading the fonts, which an empty
// window never needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.setFixedSize(748, 264);
    if (argc > 1 && std::strcmp(argv[1], "--with-text") == 0) {
        auto* label = new QLabel(QStringLiteral("One line of text"), &window);
        label->move(16, 16);
    }
    window.show();
    return application.exec();
}
