#pragma once

class QWidget;

namespace app {

// Fits a window whose controls stand at fixed places, drawn for a small design font, to the
// desktop's font, text size and style, while every control keeps its parent and its place
// relative to the others:
// - the children of a group box stand at their places in its client area, which the style
//   begins inside the frame and below the title;
// - a label sized to its text (a size policy fixed both ways) takes the size of its text;
//   any other label, check box or button widens to the right as far as its caption needs,
//   a spin box as far as its longest value needs, and each grows downwards as far as its
//   square, caption or value needs, up to its maximum size;
// - a sibling to its right in the same row that it now overlaps moves right, a small gap
//   beyond it, and pushes on the siblings to its own right in turn;
// - grown or moved down, it moves down a sibling below it in the same column that it now
//   comes too near to, keeping the layout's gap between them or a small gap where that was
//   larger (touching where they overlapped), and that sibling pushes on in turn;
// - siblings that began at one top or one left edge in the layout keep beginning at one, and
//   those that ended at one right edge keep ending at one;
// - a group box grows until its client area holds its children, which widens or lengthens it
//   in its own parent in turn; the window grows only when its controls no longer fit in it,
//   and a control that spans the window's width along its bottom edge (a progress bar) keeps
//   spanning it there.
// At the design font and text size every control keeps its place and size. Call it once the
// window is built, and fix the window's size after it.
void FitLayout(QWidget* window);

} // namespace app
