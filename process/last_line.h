#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace process {

// Keeps what the converter last said, so that a failed run can say why it failed without
// keeping its whole output: the last non-empty line of a stream that arrives in pieces, or,
// once a line begins with "Usage:", the last non-empty line before it (the converter writes its
// error first and its usage text after it). A line ends at "\n" or "\r"; blanks and tabs
// around it are dropped, and a line holding nothing else counts as empty. A line longer than
// kMaxLength keeps only its beginning, cut at a UTF-8 character boundary.
//
// Some of the converter's closing lines say only that it failed: "Unable to load document"
// after its PDF library has said why (a file that can't be opened, is damaged or wants a
// password), and 'External command "..." failed with exit status N' after the DjVu tool has.
// Such a line comes with the line before it, unless that one is the converter's own progress:
// "Unable to load document (PDF syntax error: Couldn't read xref table)".
class LastLine {
public:
    static constexpr std::size_t kMaxLength = 1000;

    void Feed(std::string_view bytes);

    // The last non-empty line so far, with the line that says why where it needs one; an
    // unfinished line counts once it holds something.
    std::string Text() const;

private:
    void EndLine();

    std::string current_;
    bool currentCut_ = false;
    std::string last_;
    std::string beforeLast_;
    bool usageSeen_ = false;
};

} // namespace process
