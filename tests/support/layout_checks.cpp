#include "tests/support/layout_checks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <algorithm>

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

bool SameColumn(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
}

bool ShowsText(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    return (label && label->pixmap().isNull()) || qobject_cast<const QAbstractButton*>(control) ||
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

// The band of a check box's height that its square and caption take, which the style centres
// in it; nothing else of it is drawn.
int CheckBoxContentHeight(const QCheckBox* box) {
    const int square = box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box);
    return std::max(square, box->fontMetrics().height());
}

// What of a control's rectangle (in its parent) shows its content.
QRect Drawn(const QWidget* control) {
    const QRect place = control->geometry();
    const auto* box = qobject_cast<const QCheckBox*>(control);
    if (!box)
        return place;
    const int content = CheckBoxContentHeight(box);
    return {place.left(), place.top() + (place.height() - content) / 2, place.width(), content};
}

// Why the control is too low for its content, or nothing: a check box's square or caption
// line, the line of a spin box's edit field, a label's text or a button's caption and frame
// would be cut.
QString CutProblem(const QWidget* control) {
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        if (!box->rect().contains(square))
            return QStringLiteral(" cuts its square ") + Describe(square);
        if (box->height() < box->fontMetrics().height())
            return QStringLiteral(" cuts its caption's line");
        return {};
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                          QStyle::SC_SpinBoxEditField, spin);
        if (field.height() < spin->fontMetrics().height())
            return QStringLiteral(" cuts its value's line in ") + Describe(field);
        return {};
    }
    if (ShowsText(control) && control->height() < control->sizeHint().height())
        return QStringLiteral(" is lower than its content");
    return {};
}

// Whether the control, at the given rectangle in its parent's client area, stands a small gap
// beyond a sibling that stood left of it in its row in the plan.
bool PushedRight(const QWidget* window, const std::vector<PlannedControl>& plan,
                 const PlannedControl& place, const QRect& actual) {
    for (const PlannedControl& other : plan) {
        const QWidget* sibling = Find(window, other.name);
        if (other.parent != place.parent || other.rect.right() >= place.rect.left() || !sibling)
            continue;
        const QRect from = ClientRect(sibling);
        if (SameRow(from, actual) && from.right() < actual.left() &&
            actual.left() - from.right() <= kSmallGap + 1)
            return true;
    }
    return false;
}

// Whether the control, at the given rectangle in its parent's client area, stands below a
// sibling that stood above it in its column in the plan, no further from it than the plan's
// gap or a small gap, and not into it.
bool PushedDown(const QWidget* window, const std::vector<PlannedControl>& plan,
                const PlannedControl& place, const QRect& actual) {
    for (const PlannedControl& other : plan) {
        const QWidget* sibling = Find(window, other.name);
        if (other.parent != place.parent || other.rect.top() >= place.rect.top() ||
            other.rect.bottom() >= place.rect.bottom() || !sibling)
            continue;
        const QRect from = ClientRect(sibling);
        const int planned = place.rect.top() - other.rect.bottom() - 1;
        const int gap = actual.top() - from.bottom() - 1;
        if (SameColumn(from, actual) && gap >= 0 && gap <= std::clamp(planned, 0, kSmallGap))
            return true;
    }
    return false;
}

// Whether the control stands in line with a sibling that shared its planned top (or left
// edge) and was pushed down (or right) to where the control now stands.
bool InLineWithPushed(const QWidget* window, const std::vector<PlannedControl>& plan,
                      const PlannedControl& place, const QRect& actual, bool down) {
    for (const PlannedControl& other : plan) {
        const QWidget* sibling = Find(window, other.name);
        if (other.parent != place.parent || other.name == place.name || !sibling)
            continue;
        const QRect then = other.rect;
        const QRect now = ClientRect(sibling);
        if (down && then.top() == place.rect.top() && now.top() == actual.top() &&
            PushedDown(window, plan, other, now))
            return true;
        if (!down && then.left() == place.rect.left() && now.left() == actual.left() &&
            PushedRight(window, plan, other, now))
            return true;
    }
    return false;
}

} // namespace

QString PlaceProblem(const QWidget* window, const std::vector<PlannedControl>& plan,
                     const PlannedControl& place) {
    const QWidget* control = Find(window, place.name);
    if (!control)
        return place.name + QStringLiteral(" is missing");
    if (control->parentWidget()->objectName() != place.parent)
        return place.name + QStringLiteral(" is not in ") + place.parent;
    const QRect actual = ClientRect(control);
    if (actual.top() != place.rect.top() &&
        (actual.top() < place.rect.top() || !(PushedDown(window, plan, place, actual) ||
                                              InLineWithPushed(window, plan, place, actual, true))))
        return place.name + QStringLiteral(" stands at ") + Describe(actual) +
               QStringLiteral(", not at its place nor just below a sibling that pushed it");
    if (actual.left() != place.rect.left() &&
        (actual.left() < place.rect.left() ||
         !(PushedRight(window, plan, place, actual) ||
           InLineWithPushed(window, plan, place, actual, false))))
        return place.name + QStringLiteral(" stands at ") + Describe(actual) +
               QStringLiteral(", not at its place nor just beyond a sibling that pushed it");
    if (ShowsText(control) && control->width() < control->sizeHint().width())
        return place.name + QStringLiteral(" is narrower than its content: ") + Describe(actual);
    const QString cut = CutProblem(control);
    if (!cut.isEmpty())
        return place.name + cut + QStringLiteral(": ") + Describe(actual);
    if (!ClientArea(control->parentWidget()).contains(control->geometry()))
        return place.name + QStringLiteral(" sticks out of ") + place.parent +
               QStringLiteral(": ") + Describe(actual);
    return {};
}

QString SiblingProblem(const QWidget* window, const std::vector<PlannedControl>& plan) {
    for (const PlannedControl& a : plan) {
        for (const PlannedControl& b : plan) {
            const QWidget* first = Find(window, a.name);
            const QWidget* second = Find(window, b.name);
            if (a.name == b.name || a.parent != b.parent || !first || !second)
                continue;
            const QRect one = first->geometry();
            const QRect other = second->geometry();
            if (!a.rect.intersects(b.rect) && one.intersects(other))
                return a.name + QStringLiteral(" overlaps ") + b.name;
            if (Drawn(first).intersects(other))
                return a.name + QStringLiteral(" draws into ") + b.name;
            if (SameRow(a.rect, b.rect) && a.rect.right() < b.rect.left() &&
                one.right() >= other.left())
                return a.name + QStringLiteral(" no longer stands left of ") + b.name;
            if (SameColumn(a.rect, b.rect) && a.rect.bottom() < b.rect.top() &&
                one.bottom() >= other.top())
                return a.name + QStringLiteral(" no longer stands above ") + b.name;
        }
    }
    return {};
}

void AddPlannedControls(const std::vector<PlannedControl>& plan) {
    QTest::addColumn<PlannedControl>("planned");
    for (const PlannedControl& control : plan)
        QTest::newRow(qPrintable(control.name)) << control;
}

void AddTextSizes() {
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("100 %") << 96;
    QTest::newRow("125 %") << 120;
    QTest::newRow("150 %") << 144;
}

QString FailureAtTextSize(const char* testFunction, int dotsPerInch) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dotsPerInch));
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(testFunction)});
    child.waitForFinished(-1);
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return {};
    QStringList failures;
    for (const QString& line : QString::fromLocal8Bit(child.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("FAIL!")) || line.contains(QLatin1String("Loc: [")))
            failures << line;
    }
    return failures.isEmpty() ? child.errorString() : failures.join(QLatin1Char('\n'));
}

} // namespace test_support
