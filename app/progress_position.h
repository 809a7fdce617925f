#pragma once

class QProgressBar;

namespace app {

// Moves a progress bar to a new position, to be painted with the next processing of pending
// messages. QProgressBar repaints at once when its position changes visibly, which between two
// conversions would hold up the start of the next one.
void SetProgressPosition(QProgressBar* bar, int position);

} // namespace app
