#pragma once

class QWidget;

namespace app {

// Fits a window whose controls stand at fixed places, drawn for a small design font, to the
// desktop's font and style, while every control keeps its parent and its place relative to
// the others:
// - the children of a group box stand at their places in its client area, which the style
//   begins inside the frame and below the title;
// - a label sized to its text (a size policy fixed both ways) takes the size of its text;
//   any other label, check box or button widens to the right as far as its caption needs,
//   a spin box as far as its longest value needs, up to its maximum width;
// - a sibling to its right in the same row that it now overlaps moves right, a small gap
//   beyond it, and pushes on the siblings to its own right in turn;
// - siblings that ended at one right edge in the layout keep ending at one;
// - a group box grows until its client area holds its children, which widens it in its own
//   parent in turn; the window grows only when its controls no longer fit in it, and a control
//   that spans the window's width (a progress bar along the bottom) keeps spanning it.
// Call it once the window is built, and fix the window's size after it.
void FitLayout(QWidget* window);

} // namespace app
