#pragma once

// The box that closes a batch, as a user meets it: built and shown for real, and answered with
// Enter once it is on the screen. The time that a user waits for a batch ends there, not when
// the batch's last converter ends.

#include "bench/bench_support.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace bench {

class ClosingBoxWatch : public QObject {
public:
    // Watches the application's boxes while it lives. onScreen runs when a box is on the screen,
    // before it is answered.
    explicit ClosingBoxWatch(std::function<void()> onScreen = {});
    ~ClosingBoxWatch() override;
    ClosingBoxWatch(const ClosingBoxWatch&) = delete;
    ClosingBoxWatch& operator=(const ClosingBoxWatch&) = delete;

    // When the first box was on the screen, and how many boxes came.
    Clock::time_point FirstOnScreen() const { return firstOnScreen_; }
    int Boxes() const { return boxes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QWidget* box);

    std::function<void()> onScreen_;
    QPointer<QWidget> seen_;
    Clock::time_point firstOnScreen_{};
    int boxes_ = 0;
};

} // namespace bench
