/*
 * Places a new window's frame beside a shown window. WindowToAvoid::Of measures that window's
 * frame and the margins its decoration adds. PlaceBeside adds those margins to the wanted contents
 * size and tries the four free strips around the avoided frame in order. Where none fits, it takes
 * the largest strip and shrinks the window. It then clamps the frame into the screen and removes
 * the margins again.
 */
#include "app/place_beside.h"

#include <QWidget>
#include <algorithm>
#include <array>

namespace app {

namespace {

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

} // namespace

WindowToAvoid WindowToAvoid::Of(const QWidget& window) {
    if (!window.isVisible())
        return {};
    const QRect frame = window.frameGeometry();
    const QRect contents = window.geometry();
    // QRect's right() and bottom() are inclusive, so edge differences give the margins directly: a
    // frame 100..899 around contents 106..893 gives 6 left and 6 right.
    return {frame, QMargins(contents.left() - frame.left(), contents.top() - frame.top(),
                            frame.right() - contents.right(), frame.bottom() - contents.bottom())};
}

QRect PlaceBeside(const QSize& contents, const QSize& minimum, const WindowToAvoid& avoid,
                  const QRect& screen) {
    const QMargins& d = avoid.decoration;
    const QSize extra(d.left() + d.right(), d.top() + d.bottom());
    const QSize wanted = contents + extra;
    const QRect& a = avoid.frame;
    // The free part of the screen on each side of the avoided window, in the order of
    // preference: below, right, left, above.
    const std::array<QRect, 4> sides = {
        QRect(QPoint(screen.left(), a.bottom() + 1), screen.bottomRight()),
        QRect(QPoint(a.right() + 1, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(a.left() - 1, screen.bottom())),
        QRect(screen.topLeft(), QPoint(screen.right(), a.top() - 1)),
    };
    const auto fits = [](const QRect& side, const QSize& size) {
        return side.width() >= size.width() && side.height() >= size.height();
    };
    auto chosen = std::find_if(sides.begin(), sides.end(),
                               [&](const QRect& side) { return fits(side, wanted); });
    QSize size = wanted;
    if (chosen == sides.end()) {
        const auto area = [](const QRect& side) {
            // A strip with no room, such as the one below a window that reaches the screen's
            // bottom, counts as area 0.
            return side.isValid() ? qint64(side.width()) * side.height() : 0;
        };
        chosen = std::max_element(sides.begin(), sides.end(), [&](const QRect& x, const QRect& y) {
            return area(x) < area(y);
        });
        const QSize least = minimum + extra;
        // Example: wanted 732x458 in a strip 1920x300 gives 732x300; it is never below the minimum
        // plus the frame, and never beyond the screen.
        size = wanted.boundedTo(chosen->size()).expandedTo(least).boundedTo(screen.size());
    }
    // Next to the avoided window along the chosen side, moved only as far as the screen demands.
    const QRect& side = *chosen;
    int x = a.left();
    int y = a.top();
    switch (chosen - sides.begin()) {
    case 0: // below
        y = side.top();
        break;
    case 1: // right
        x = side.left();
        break;
    case 2: // left
        // The frame's right edge meets the strip's inclusive right edge, hence the +1.
        x = side.right() - size.width() + 1;
        break;
    default: // above
        y = side.bottom() - size.height() + 1;
        break;
    }
    // The clamp keeps the whole frame on the screen, moving it only as far as needed.
    const QRect frame(QPoint(Clamp(x, screen.left(), screen.right() - size.width() + 1),
                             Clamp(y, screen.top(), screen.bottom() - size.height() + 1)),
                      size);
    return frame.marginsRemoved(d);
}

} // namespace app
