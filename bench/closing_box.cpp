#include "bench/closing_box.h"

#include "app/box_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace bench {

ClosingBoxWatch::ClosingBoxWatch(std::function<void()> onScreen) : onScreen_(std::move(onScreen)) {
    qApp->installEventFilter(this);
}

ClosingBoxWatch::~ClosingBoxWatch() {
    qApp->removeEventFilter(this);
}

bool ClosingBoxWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Expose)
        return false;
    // The box is modal and waits in its own event loop; its window is exposed once the X server
    // has mapped it inside the window manager's frame.
    auto* box = qobject_cast<app::BoxDialog*>(QApplication::activeModalWidget());
    auto* window = qobject_cast<QWindow*>(watched);
    if (!box || !window || box->windowHandle() != window || !window->isExposed() || seen_ == box)
        return false;
    seen_ = box;
    // Qt paints the window and sends the picture to the X server while it handles this expose,
    // after the filter: the next turn of the event loop finds the box drawn on the screen.
    QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(box)] {
        if (shown)
            Answer(shown);
    });
    return false;
}

void ClosingBoxWatch::Answer(QWidget* box) {
    if (++boxes_ == 1)
        firstOnScreen_ = Clock::now();
    if (onScreen_)
        onScreen_();
    // Enter presses the box's default button, as a user's key would.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
}

} // namespace bench
