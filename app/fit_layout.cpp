#include "app/fit_layout.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <vector>

namespace app {

namespace {

// The room that a pushed control keeps from the one that pushed it, and that a grown window
// keeps beyond its controls.
constexpr int kGap = 6;

// The room that the layout gives a check box beyond its square and its caption's line, for
// the focus frame around the caption: the rows of a column of check boxes keep their spacing
// as they grow.
constexpr int kCheckBoxRoom = 3;

struct Sibling {
    QWidget* widget;
    QRect original; // as the layout placed it
};

QWidgetList Children(const QWidget* parent) {
    QWidgetList children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    children.removeIf([](const QWidget* child) { return child->isWindow(); });
    return children;
}

// How high a spin box must be for its value's line to fit in its edit field.
int SpinBoxHeight(const QAbstractSpinBox* spin) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxEditField, spin);
    return spin->height() - field.height() + spin->fontMetrics().height();
}

// How high a control must be to show its square, caption, value or text uncut; a picture, a
// list, a memo or a bar is drawn at the height that the layout gives it.
int ContentHeight(const QWidget* control) {
    if (qobject_cast<const QCheckBox*>(control)) {
        const int square =
            control->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, control);
        return std::max(square, control->fontMetrics().height()) + kCheckBoxRoom;
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return SpinBoxHeight(spin);
    const auto* label = qobject_cast<const QLabel*>(control);
    if ((label && label->pixmap().isNull()) || qobject_cast<const QAbstractButton*>(control))
        return control->sizeHint().height();
    return control->height();
}

// A control whose size policy is fixed both ways, as a label sized to its text is, takes the
// size that it asks for. Otherwise labels, check boxes and buttons widen for their captions and
// spin boxes for their longest values; each grows downwards as far as its content needs, up to
// its maximum size. Lists, memos, pictures and bars are drawn at the size that the layout gives
// them.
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
    const int width = std::min(control->sizeHint().width(), control->maximumWidth());
    const int height = std::min(ContentHeight(control), control->maximumHeight());
    control->resize(std::max(width, control->width()), std::max(height, control->height()));
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool SameColumn(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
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

// Moves down each sibling that a sibling above it in its column, grown or moved down, now
// comes nearer to than the gap that the layout left between them, or a small gap where that
// was larger. Siblings that overlapped in the layout, as the rows of a column of check boxes
// do by a pixel, only touch once pushed, so that what one draws never runs into the other.
// Returns whether any moved.
bool PushDown(const std::vector<Sibling>& siblings) {
    bool moved = false;
    for (const Sibling& pushed : siblings) {
        for (const Sibling& pusher : siblings) {
            if (pusher.original.top() >= pushed.original.top() ||
                pusher.original.bottom() >= pushed.original.bottom())
                continue; // not above it in the layout
            const QRect from = pusher.widget->geometry();
            if (from.bottom() <= pusher.original.bottom())
                continue; // neither grown nor moved down
            const QRect place = pushed.widget->geometry();
            const int gap =
                std::clamp(pushed.original.top() - pusher.original.bottom() - 1, 0, kGap);
            if (SameColumn(from, place) && place.top() < from.bottom() + 1 + gap) {
                pushed.widget->move(place.left(), from.bottom() + 1 + gap);
                moved = true;
            }
        }
    }
    return moved;
}

// Keeps together the siblings that shared an edge in the layout: those that began at one top
// or one left edge move to whichever of them now stands furthest down or right, and those
// that ended at one right edge widen to whichever of them now ends furthest right. Returns
// whether any changed.
bool KeepEdges(const std::vector<Sibling>& siblings) {
    bool changed = false;
    for (const Sibling& sibling : siblings) {
        QRect place = sibling.widget->geometry();
        for (const Sibling& other : siblings) {
            const QRect then = other.original;
            const QRect now = other.widget->geometry();
            if (then.top() == sibling.original.top())
                place.moveTop(std::max(place.top(), now.top()));
            if (then.left() == sibling.original.left())
                place.moveLeft(std::max(place.left(), now.left()));
        }
        for (const Sibling& other : siblings) {
            if (other.original.right() == sibling.original.right())
                place.setRight(std::max(place.right(), other.widget->geometry().right()));
        }
        changed = changed || place != sibling.widget->geometry();
        sibling.widget->setGeometry(place);
    }
    return changed;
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
    // Controls only ever move right or down, or widen to the right, each for a sibling that
    // stood further left or higher in the layout or shared an edge with it there, so the rounds
    // settle the rows from left to right and the columns from top to bottom, and come to an end.
    bool changed = true;
    while (changed) {
        changed = PushAside(siblings);
        changed = PushDown(siblings) || changed;
        changed = KeepEdges(siblings) || changed;
    }

    if (group)
        GrowToHold(group, group->contentsRect(), Children(group), 0);
}

} // namespace

void FitLayout(QWidget* window) {
    window->ensurePolished();
    // A control that spans the window's width along its bottom edge, as a progress bar does,
    // is pushed down with the rest and stays along the bottom of the grown window.
    QWidgetList alongBottom;
    QWidgetList placed;
    for (QWidget* child : Children(window)) {
        const QRect place = child->geometry();
        const bool spans = place.left() == 0 && place.width() == window->width() &&
                           place.bottom() == window->height() - 1;
        (spans ? alongBottom : placed) << child;
    }

    FitChildren(window);
    GrowToHold(window, window->rect(), placed, kGap);
    GrowToHold(window, window->rect(), alongBottom, 0);
    for (QWidget* child : alongBottom)
        child->setGeometry(0, window->height() - child->height(), window->width(), child->height());
}

} // namespace app
