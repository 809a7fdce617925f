#pragma once

#include <string_view>

namespace base {

// The blanks of a converter's line or a settings value: the space and the tab.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without the characters at either end for which drop is true.
template <typename Predicate> std::string_view Trim(std::string_view text, Predicate drop) {
    while (!text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace base
