#include "process/last_line.h"

#include "base/trim.h"

namespace process {

namespace {

// Drops a UTF-8 sequence that the length limit cut in two.
std::string_view WithoutCutCharacter(std::string_view text) {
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

// The converter follows an error in its options with its usage text, which says nothing of
// what went wrong.
bool IsUsage(std::string_view line) {
    return line.substr(0, 6) == "Usage:";
}

std::string Cleaned(std::string_view line, bool cut) {
    if (cut)
        line = WithoutCutCharacter(line);
    return std::string(base::Trim(line, base::IsBlank));
}

} // namespace

void LastLine::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view piece = bytes.substr(0, end);
        const std::size_t room = kMaxLength - current_.size();
        current_.append(piece.substr(0, room));
        currentCut_ = currentCut_ || piece.size() > room;
        if (end == std::string_view::npos)
            return;
        EndLine();
        bytes.remove_prefix(end + 1);
    }
}

std::string LastLine::Text() const {
    if (usageSeen_)
        return last_;
    std::string line = Cleaned(current_, currentCut_);
    return line.empty() || IsUsage(line) ? last_ : line;
}

void LastLine::EndLine() {
    std::string line = Cleaned(current_, currentCut_);
    current_.clear();
    currentCut_ = false;
    if (usageSeen_ || line.empty())
        return;
    if (IsUsage(line))
        usageSeen_ = true;
    else
        last_ = std::move(line);
}

} // namespace process
