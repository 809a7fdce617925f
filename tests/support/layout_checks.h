#pragma once

// Checks of a window whose controls stand at fixed places, as app::FitLayout fits them to the
// desktop's font and style: what must hold in any font, against the places that its layout
// plans.

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace test_support {

// Where the layout places a control: its parent, and its rectangle in the parent's client area
// (in a group box, from the corner of the group's contents rect).
struct PlannedPlace {
    QString name;
    QString parent;
    QRect rect;
};

// What must hold of one control, in any font: it keeps its parent; it stands at its planned
// place, or, pushed right, a small gap beyond a sibling that stood left of it in its row; it is
// as wide as its caption or longest value asks (unless its size is fixed); it lies within its
// parent's client area. Returns the first that fails, or nothing.
QString PlaceProblem(const QWidget* window, const std::vector<PlannedPlace>& plan,
                     const PlannedPlace& place);

// What must hold between siblings, in any font: no two that were apart in the plan overlap,
// and those in one row keep their order. Returns the first that fails, or nothing.
QString SiblingProblem(const QWidget* window, const std::vector<PlannedPlace>& plan);

} // namespace test_support
