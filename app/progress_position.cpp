#include "app/progress_position.h"

#include <QProgressBar>

namespace app {

void SetProgressPosition(QProgressBar* bar, int position) {
    // Without updates the bar's own repaint does nothing; enabling them again schedules one.
    bar->setUpdatesEnabled(false);
    bar->setValue(position);
    bar->setUpdatesEnabled(true);
}

} // namespace app
