#pragma once

#include "app/message_box.h"

#include <QDialog>

namespace app {

// The modal box that ShowBox shows: the icon, the text and the buttons, the first of them the
// default. A short text looks as in any message box. A long one, a report on many PDFs or a
// page that a server sent, scrolls within a bound that the screen sets, so that the box and
// its buttons stay on the screen and every line can still be read.
class BoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit BoxDialog(const BoxRequest& request, QWidget* parent = nullptr);

    // The button pressed. Escape or closing the box answers Cancel when the box has it, else
    // No when it has it, else its last button.
    int Answer() const { return answer_; }

private:
    int answer_;
};

} // namespace app
