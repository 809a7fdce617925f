#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// The text without a UTF-8 sequence that a cut at its end left unfinished: a text cut to a
// number of bytes ends on a whole character again. Other bytes are kept as they are.
inline std::string_view WithoutCutCharacter(std::string_view text) {
    std::size_t start = text.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[start - 1]);
        --start;
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return start + length > text.size() ? text.substr(0, start) : text;
        }
    }
    return text;
}

} // namespace base
