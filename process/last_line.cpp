#include "process/last_line.h"

#include "base/trim.h"
#include "base/utf8_prefix.h"

namespace process {

namespace {

// The converter follows an error in its options with its usage text, which says nothing of
// what went wrong.
bool IsUsage(std::string_view line) {
    return line.starts_with("Usage:");
}

// The closing lines with which the converter reports only that it failed, its reason having
// come on the line before: its PDF library could not load the document, or one of the DjVu
// tools that it runs failed.
bool SaysOnlyThatItFailed(std::string_view line) {
    if (line == "Unable to load document")
        return true;
    if (!line.starts_with("External command \""))
        return false;
    return line.find(" ...\" failed with exit status ") != std::string_view::npos ||
           line.find(" ...\" was terminated by ") != std::string_view::npos;
}

// The converter's progress in its verbose mode: the PDF's name with a colon, then a list item
// ("- page #1 -> #1", "- image size: 833x417") for each step.
bool IsProgress(std::string_view line) {
    return line.starts_with("- ") || line.back() == ':';
}

std::string Cleaned(std::string_view line, bool cut) {
    if (cut)
        line = base::WithoutCutCharacter(line);
    return std::string(base::Trim(line, base::IsBlank));
}

std::string WithItsReason(const std::string& last, const std::string& before) {
    if (!SaysOnlyThatItFailed(last) || before.empty() || IsProgress(before))
        return last;
    return last + " (" + before + ")";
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
    if (!usageSeen_) {
        const std::string line = Cleaned(current_, currentCut_);
        if (!line.empty() && !IsUsage(line))
            return WithItsReason(line, last_);
    }
    return WithItsReason(last_, beforeLast_);
}

void LastLine::EndLine() {
    std::string line = Cleaned(current_, currentCut_);
    current_.clear();
    currentCut_ = false;
    if (usageSeen_ || line.empty())
        return;
    if (IsUsage(line)) {
        usageSeen_ = true;
    } else {
        beforeLast_ = std::move(last_);
        last_ = std::move(line);
    }
}

} // namespace process
