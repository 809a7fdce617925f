#pragma once

#include <QSpinBox>

namespace app {

// A spin edit that holds a whole number within its range at all times: a typed number outside
// the range becomes the nearest bound when editing ends (typing 12000 in 50..9999 gives 9999),
// and typed text that is no number leaves the value as it was. QSpinBox alone refuses to let
// such text be typed at all, cutting it keystroke by keystroke into another number.
//
// The typed text counts only when editing ends: on Return, on leaving the field, or when the
// program takes it with interpretText(). Text typed on the way to a number never becomes the
// value, so a number spoilt at its end ("12a") leaves the value from before the typing.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
};

} // namespace app
