#pragma once

class QWidget;

namespace app {

// Places a window's client area at the centre of its screen's available area. The client area,
// not the frame: before a window is first shown its frame is not known, and centring the same
// thing every time keeps the window in the same place each time that it is shown.
void CentreOnScreen(QWidget* window);

} // namespace app
