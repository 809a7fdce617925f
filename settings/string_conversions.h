#pragma once

// Conversions between the settings file's text and the option controls' values. Plain C++
// (no Qt), so that the fuzz target builds them on their own.

#include <string>

namespace settings {

// Decimal digits, with a leading "-" for a negative number.
std::string IntToStr(int value);

// "-1" for true, "0" for false.
std::string BoolToStr(bool value);

// Leading blanks and tabs, an optional sign, then decimal digits within the 32-bit range, or a
// base prefix and digits of that base: "$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&"
// octal. A prefixed number may fill 32 bits; from hexadecimal 80000000 on it is negative.
// Anything else throws base::AppError: "\"text\" is an invalid integer".
int StrToInt(const std::string& text);

// A decimal number (with fraction and exponent) is true exactly when it is not zero; "TRUE"
// and "FALSE" in any letter case are true and false. Anything else throws base::AppError:
// "\"text\" is not a valid boolean.".
bool StrToBool(const std::string& text);

} // namespace settings
