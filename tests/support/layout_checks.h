#pragma once

// Checks of a window whose controls stand at fixed places, as app::FitLayout fits them to the
// desktop's font, text size and style: what must hold in any of them, against the places that
// its layout plans.

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace test_support {

// A control as the layout plans it: where it stands, and what it is and shows. Each window's
// test checks what its own controls need, and its table states of each control only what
// differs from the defaults; name, parent and rect have none, so that every row must state them.
struct PlannedControl {
    QString name;
    QString parent;
    // In the parent's client area (in a group box, from the corner of the group's contents rect).
    QRect rect;
    QString kind{};           // the control's class
    QString caption{};        // its text or title; none where it shows neither
    bool enabled = true;      // as the window starts
    bool sizedToText = false; // as large as its text asks
    bool link = false;        // opens an address when clicked
};

// What must hold of one control, in any font and text size: it keeps its parent; it stands at
// its planned place, or, pushed right or down, a small gap beyond a sibling that stood left of
// it in its row or above it in its column, or in line with a pushed sibling that shared its
// planned left or top edge; it is as wide as its caption or longest value asks and as high as
// its square, caption or value needs; it lies within its parent's client area. Returns the
// first that fails, or nothing.
QString PlaceProblem(const QWidget* window, const std::vector<PlannedControl>& plan,
                     const PlannedControl& place);

// What must hold between siblings, in any font and text size: no two that were apart in the
// plan overlap, what a control draws reaches into no sibling, and those in one row or one
// column keep their order. Returns the first that fails, or nothing.
QString SiblingProblem(const QWidget* window, const std::vector<PlannedControl>& plan);

// Adds to a test's data the column "planned" and a row for each control of the plan, named by
// the control.
void AddPlannedControls(const std::vector<PlannedControl>& plan);

// Adds to a test's data the column "dotsPerInch" and a row for each text size that a desktop
// offers, as the dots per inch that its setting gives text with Qt's own scaling off:
// 100 % (96), 125 % (120) and 150 % (144).
void AddTextSizes();

// Runs a test function of the running test program again, in a program of its own whose
// desktop draws text at the given dots per inch, as a desktop's text-scaling setting does:
// the fonts and the style's squares and frames grow, the screen's pixels stay. Returns the
// child's report when the test fails there, or nothing.
QString FailureAtTextSize(const char* testFunction, int dotsPerInch);

} // namespace test_support
