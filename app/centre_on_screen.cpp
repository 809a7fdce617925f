/*
 * Centres the window's client rectangle, at its current size, on its screen's available area.
 */
#include "app/centre_on_screen.h"

#include <QScreen>
#include <QWidget>

namespace app {

void CentreOnScreen(QWidget* window) {
    QRect client(QPoint(0, 0), window->size());
    client.moveCenter(window->screen()->availableGeometry().center());
    window->setGeometry(client);
}

} // namespace app
