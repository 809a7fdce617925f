#include "app/fit_layout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <vector>

namespace app {

namespace {

// The room that a pushed control keeps from the one that pushed it, and that a grown window
// keeps beyond its controls.
constexpr int kGap = 6;

struct Sibling {
    QWidget* widget;
    QRect original; // as the layout placed it
};

QWidgetList Children(const QWidget* parent) {
    QWidgetList children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget* child) { return child->isWindow(); });
    return children;
}

// A control whose size policy is fixed both ways, as a label sized to its text is, takes the
// size that it asks for. Otherwise labels, check boxes and buttons widen for their captions and
// spin boxes for their longest values; lists, memos, pictures and bars are drawn at the size
// that the layout gives them.
void FitToContent(QWidget* control) {
    const QSizePolicy policy = control->sizePolicy();
    if (policy.horizontalPolicy() == QSizePolicy::Fixed &&
        policy.verticalPolicy() == QSizePolicy::Fixed) {
        control->resize(control->sizeHint());
        return;
    }
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control) &&
        !qobject_cast<QAbstractSpinBox*>(control))
        return;
    const int needed = std::min(control->sizeHint().width(), control->maximumWidth());
    if (needed > control->width())
        control->resize(needed, control->height());
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Moves right each sibling that a sibling to its left in its row now overlaps. The siblings
// come by their places in the layout from left to right, so a sibling has been pushed as far
// as it goes before it pushes the next. Returns whether any moved.
bool PushAside(const std::vector<Sibling>& siblings) {
    bool moved = false;
    for (const Sibling& pushed : siblings) {
        for (const Sibling& pusher : siblings) {
            if (pusher.original.right() >= pushed.original.left())
                continue; // not to its left in the layout
            const QRect from = pusher.widget->geometry();
            const QRect place = pushed.widget->geometry();
            if (SameRow(from, place) && from.right() >= place.left()) {
                pushed.widget->move(from.right() + 1 + kGap, place.top());
                moved = true;
            }
        }
    }
    return moved;
}

// Widens the siblings that ended at one right edge in the layout to the edge of whichever of
// them now ends furthest right. Returns whether any widened.
bool KeepRightEdges(const std::vector<Sibling>& siblings) {
    bool widened = false;
    for (const Sibling& sibling : siblings) {
        int edge = sibling.widget->geometry().right();
        for (const Sibling& other : siblings) {
            if (other.original.right() == sibling.original.right())
                edge = std::max(edge, other.widget->geometry().right());
        }
        const int width = sibling.widget->width();
        sibling.widget->resize(edge - sibling.widget->x() + 1, sibling.widget->height());
        widened = widened || sibling.widget->width() != width;
    }
    return widened;
}

// Grows a widget whose area (in its own coordinates) no longer holds the given children until
// it does, with the margin beyond the edge that stood out.
void GrowToHold(QWidget* widget, const QRect& area, const QWidgetList& children, int margin) {
    QRect held;
    for (const QWidget* child : children)
        held |= child->geometry();
    const int wider = held.right() > area.right() ? held.right() + margin - area.right() : 0;
    const int taller = held.bottom() > area.bottom() ? held.bottom() + margin - area.bottom() : 0;
    widget->resize(widget->width() + wider, widget->height() + taller);
}

void FitChildren(QWidget* container) {
    auto* group = qobject_cast<QGroupBox*>(container);
    if (group) {
        const QPoint clientArea = group->contentsRect().topLeft();
        for (QWidget* child : Children(group))
            child->move(child->pos() + clientArea);
    }

    std::vector<Sibling> siblings;
    for (QWidget* child : Children(container))
        siblings.push_back({child, child->geometry()});
    std::stable_sort(siblings.begin(), siblings.end(), [](const Sibling& a, const Sibling& b) {
        return a.original.left() < b.original.left();
    });

    for (const Sibling& sibling : siblings) {
        if (qobject_cast<QGroupBox*>(sibling.widget))
            FitChildren(sibling.widget);
        else
            FitToContent(sibling.widget);
    }
    // Controls only ever move or widen to the right, each for a sibling that stood further left
    // in the layout or ended at its edge there, so the rounds settle the row from left to right
    // and come to an end.
    bool changed = true;
    while (changed) {
        changed = PushAside(siblings);
        changed = KeepRightEdges(siblings) || changed;
    }

    if (group)
        GrowToHold(group, group->contentsRect(), Children(group), 0);
}

} // namespace

void FitLayout(QWidget* window) {
    window->ensurePolished();
    QWidgetList spanning;
    QWidgetList placed;
    for (QWidget* child : Children(window))
        (child->x() == 0 && child->width() == window->width() ? spanning : placed) << child;

    FitChildren(window);
    GrowToHold(window, window->rect(), placed, kGap);
    for (QWidget* child : spanning)
        child->resize(window->width(), child->height());
}

} // namespace app
