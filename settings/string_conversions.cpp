#include "settings/string_conversions.h"

#include "base/app_error.h"
#include "base/ascii_case.h"
#include "base/trim.h"

#include <cstdint>
#include <optional>

namespace settings {

namespace {

[[noreturn]] void ThrowInvalidInteger(const std::string& text) {
    throw base::AppError("\"" + text + "\" is an invalid integer");
}

[[noreturn]] void ThrowInvalidBoolean(const std::string& text) {
    throw base::AppError("\"" + text + "\" is not a valid boolean.");
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit's value in any base up to 16; 16 or more for a character that is no digit.
unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return 16;
}

// Whether upper-cased text is a decimal number that is not zero; nothing when it is no number.
// Whether a number is zero depends on its digits alone, so no exponent can overflow.
std::optional<bool> DecimalIsNonZero(const std::string& text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && base::IsBlank(text[i]))
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    bool nonZero = false;
    const auto takeDigits = [&] {
        for (; i < size && IsDecimalDigit(text[i]); ++i) {
            ++digits;
            nonZero = nonZero || text[i] != '0';
        }
    };
    takeDigits();
    if (i < size && text[i] == '.') {
        ++i;
        takeDigits();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < size && text[i] == 'E') {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < size && IsDecimalDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != size)
        return std::nullopt;
    return nonZero;
}

} // namespace

std::string IntToStr(int value) {
    return std::to_string(value);
}

std::string BoolToStr(bool value) {
    return value ? "-1" : "0";
}

int StrToInt(const std::string& text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && base::IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < size) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++i;
        } else if (c == '%') {
            base = 2;
            ++i;
        } else if (c == '&') {
            base = 8;
            ++i;
        } else if (c == '0' && i + 1 < size && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }
    if (i == size)
        ThrowInvalidInteger(text);
    // Decimal numbers keep to the signed 32-bit range; prefixed ones may use all 32 bits.
    const std::uint64_t limit =
        base == 10 ? (negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1)
                   : 0xFFFFFFFFu;
    std::uint64_t value = 0;
    for (; i < size; ++i) {
        const unsigned digit = DigitValue(text[i]);
        if (digit >= base)
            ThrowInvalidInteger(text);
        value = value * base + digit;
        if (value > limit)
            ThrowInvalidInteger(text);
    }
    std::uint32_t bits = std::uint32_t(value);
    if (negative)
        bits = 0u - bits;
    return std::int32_t(bits); // the same 32 bits read as a signed number
}

bool StrToBool(const std::string& text) {
    const std::string upper = base::ToUpperAscii(text);
    if (const std::optional<bool> nonZero = DecimalIsNonZero(upper))
        return *nonZero;
    if (upper == "TRUE")
        return true;
    if (upper == "FALSE")
        return false;
    ThrowInvalidBoolean(text);
}

} // namespace settings
