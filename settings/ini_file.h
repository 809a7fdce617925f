#pragma once

// The reader and writer of the settings file's INI text. Plain C++ and POSIX (no Qt), so that
// the fuzz target builds it on its own.
//
// The file's form is what other copies of the program read, so it follows fixed rules rather
// than those of any general INI library:
// - Bytes are taken and written as they are; every line written ends in CR LF.
// - Lines end at CR, LF or CR LF, and are trimmed of codes 0 to 32; empty lines are skipped.
// - A line beginning with ";" is a comment, kept in its place. A comment before the first
//   section header opens the leading block, which runs up to that header, stays at the head of
//   the file and is never found by a lookup. Other lines before both are dropped.
// - "[name]" begins a section; the name is taken as it stands, blanks inside included.
// - Any other line is a key line: key and value are the trimmed text before and after the first
//   "="; one pair of matching quotes (" or ') around a value longer than one character is
//   removed. A line without "=" is kept with an empty key and the whole line as its value.
// - Sections and keys are matched ignoring the case of A to Z only; the first match counts.
// - Writing keeps every other section and line in its order, appends a new key at the end of
//   its section and a new section after the last one; sections are parted by one empty line
//   (none after the leading block, none after the last section).

#include <string>
#include <string_view>
#include <vector>

namespace settings {

class IniFile {
public:
    // Opens the object on a path and reads the file when one exists; without one it starts
    // empty and creates nothing. Throws base::AppError "Unable to open file \"path\"" when the
    // file exists but cannot be read.
    explicit IniFile(std::string path);

    // An object on the given content, bound to no file.
    static IniFile FromText(std::string_view text);

    // The value of the first matching key in the first matching section, or the default when
    // either is missing. A key present with an empty value gives the empty text.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // Sets a value, as in a write of the whole file that is then read back: the content is
    // put in the tidied form of the rules above and taken in again. It goes to disk with the
    // next UpdateFile.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The whole file as the last WriteString formed it (or as read, in the tidied form, when
    // nothing was written).
    std::string Text() const;

    // Replaces the file on disk with Text() in one step: the content goes to a new file in the
    // same directory, reaches the disk, and is renamed over the old one, which keeps its
    // permission bits. A crash or a full disk leaves the old file or the new one, whole. Where
    // the directory takes no new file but the file may be written (a shared or an installed
    // copy), the file is rewritten where it stands and then flushed to the disk; a full disk
    // still leaves the old content. A symbolic link stays a link: the file it names is written,
    // and made where it points when it does not exist yet.
    // Throws base::AppError "Unable to create file \"path\"" when the file cannot be created or
    // written (a read-only file, that is one without write bits, counts even for root; a
    // directory in its place; a missing directory, or one closed to a file not there yet), and
    // "Stream write error" when the system takes the content only in part. The file stays as it
    // was in either case.
    void UpdateFile() const;

private:
    struct Line {
        bool comment = false;
        std::string key;   // key lines only
        std::string value; // a key line's value, or the whole text of a comment line
    };
    struct Section {
        bool leadingBlock = false; // written without a header: its first line is a comment
        std::string name;
        std::vector<Line> lines;
    };

    IniFile() = default;

    static std::vector<Section> Parse(std::string_view text);
    static std::string Format(const std::vector<Section>& sections);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);

    std::string path_;
    std::vector<Section> sections_;
    std::string written_; // the content formed by the last WriteString
    bool hasWritten_ = false;
};

} // namespace settings
