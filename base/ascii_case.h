#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace base {

// Letter case of A to Z only: every other byte, those of UTF-8 sequences included, stays as it
// is, whatever the locale.
constexpr char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

inline std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        c = ToUpperAscii(c);
    return text;
}

// Equal but for the letter case of A to Z; all other bytes must match exactly.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

} // namespace base
