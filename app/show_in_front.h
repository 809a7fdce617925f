#pragma once

class QWidget;

namespace app {

// Shows a window, restored when it was minimised, in front of the others and active.
void ShowInFront(QWidget* window);

} // namespace app
