#include "tests/support/layout_checks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>

namespace test_support {

namespace {

// The most that a pushed control may stand beyond the one that pushed it.
constexpr int kSmallGap = 8;

const QWidget* Find(const QWidget* window, const QString& name) {
    return window->findChild<const QWidget*>(name);
}

QRect ClientArea(const QWidget* parent) {
    const auto* group = qobject_cast<const QGroupBox*>(parent);
    return group ? group->contentsRect() : parent->rect();
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool ShowsText(const QWidget* control) {
    return qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control);
}

QString Describe(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// A control's rectangle in its parent's client area.
QRect ClientRect(const QWidget* control) {
    return control->geometry().translated(-ClientArea(control->parentWidget()).topLeft());
}

} // namespace

QString PlaceProblem(const QWidget* window, const std::vector<PlannedPlace>& plan,
                     const PlannedPlace& place) {
    const QWidget* control = Find(window, place.name);
    if (!control)
        return place.name + QStringLiteral(" is missing");
    if (control->parentWidget()->objectName() != place.parent)
        return place.name + QStringLiteral(" is not in ") + place.parent;
    const QRect actual = ClientRect(control);
    if (actual.top() != place.rect.top())
        return place.name + QStringLiteral(" moved up or down to ") + Describe(actual);
    if (actual.left() != place.rect.left()) {
        bool pushed = false;
        for (const PlannedPlace& other : plan) {
            const QWidget* sibling = Find(window, other.name);
            if (other.parent != place.parent || other.rect.right() >= place.rect.left() || !sibling)
                continue;
            const QRect from = ClientRect(sibling);
            pushed = pushed || (SameRow(from, actual) && from.right() < actual.left() &&
                                actual.left() - from.right() <= kSmallGap + 1);
        }
        if (actual.left() < place.rect.left() || !pushed)
            return place.name + QStringLiteral(" stands at ") + Describe(actual) +
                   QStringLiteral(", not at its place nor just beyond a sibling that pushed it");
    }
    const bool fixed = control->minimumSize() == control->maximumSize();
    if (ShowsText(control) && !fixed && control->width() < control->sizeHint().width())
        return place.name + QStringLiteral(" is narrower than its content: ") + Describe(actual);
    if (!ClientArea(control->parentWidget()).contains(control->geometry()))
        return place.name + QStringLiteral(" sticks out of ") + place.parent +
               QStringLiteral(": ") + Describe(actual);
    return {};
}

QString SiblingProblem(const QWidget* window, const std::vector<PlannedPlace>& plan) {
    for (const PlannedPlace& a : plan) {
        for (const PlannedPlace& b : plan) {
            const QWidget* first = Find(window, a.name);
            const QWidget* second = Find(window, b.name);
            if (a.name == b.name || a.parent != b.parent || !first || !second)
                continue;
            const QRect one = first->geometry();
            const QRect other = second->geometry();
            if (!a.rect.intersects(b.rect) && one.intersects(other))
                return a.name + QStringLiteral(" overlaps ") + b.name;
            if (SameRow(a.rect, b.rect) && a.rect.right() < b.rect.left() &&
                one.right() >= other.left())
                return a.name + QStringLiteral(" no longer stands left of ") + b.name;
        }
    }
    return {};
}

} // namespace test_support
