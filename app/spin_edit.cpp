#include "app/spin_edit.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

// The typed text as a whole number, held at the bounds of a 64-bit integer while parsing so
// that any count of digits can be clamped later.
std::optional<qint64> ParseTyped(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int index = 0;
    bool negative = false;
    if (trimmed[0] == QLatin1Char('+') || trimmed[0] == QLatin1Char('-')) {
        negative = trimmed[0] == QLatin1Char('-');
        index = 1;
    }
    if (index == trimmed.size())
        return std::nullopt;
    qint64 value = 0;
    constexpr qint64 kCap = qint64(1) << 40;
    for (; index < trimmed.size(); ++index) {
        const QChar c = trimmed[index];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (value < kCap)
            value = value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    setKeyboardTracking(false);
    // Text that fixup can't make a number gives the value back that the field had.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

// Any text may stand in the field while it is typed; only a number within the range is a value.
QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
    const auto value = ParseTyped(input);
    return value && *value >= minimum() && *value <= maximum() ? QValidator::Acceptable
                                                               : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    const auto value = ParseTyped(input);
    if (!value)
        return; // no number: the value stays as it was
    input = QString::number(std::clamp<qint64>(*value, minimum(), maximum()));
}

int SpinEdit::valueFromText(const QString& text) const {
    const auto value = ParseTyped(text);
    if (!value)
        return this->value();
    return int(std::clamp<qint64>(*value, minimum(), maximum()));
}

} // namespace app
