#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace app {

// A window that a new window must leave in sight: its frame on the screen, and what the window
// manager's frame adds around its contents (a new window gets the same frame).
struct WindowToAvoid {
    QRect frame;
    QMargins decoration;

    // Nothing to avoid when the window is not shown.
    static WindowToAvoid Of(const QWidget& window);
};

// Where a window whose contents want the given size goes: beside the avoided window, below it
// first, then right of it, left of it, above it, wherever its whole frame fits inside the
// screen's area without covering the avoided one. Where none holds it whole, it goes where the
// most room is, made smaller down to the minimum. Returns the rectangle of its contents.
QRect PlaceBeside(const QSize& contents, const QSize& minimum, const WindowToAvoid& avoid,
                  const QRect& screen);

} // namespace app
