#include "settings/ini_file.h"

#include "base/app_error.h"
#include "base/ascii_case.h"
#include "base/file_status.h"
#include "base/path_parts.h"
#include "base/retry_on_interrupt.h"
#include "base/trim.h"
#include "base/unique_fd.h"
#include "files/file_replacement.h"
#include "files/whole_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace settings {

namespace {

base::AppError UnableToOpen(const std::string& path) {
    return base::AppError("Unable to open file \"" + path + "\"");
}

base::AppError UnableToCreate(const std::string& path) {
    return base::AppError("Unable to create file \"" + path + "\"");
}

base::AppError StreamWriteError() {
    return base::AppError("Stream write error");
}

// Blanks and control characters: codes 0 to 32.
bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view text) {
    return base::Trim(text, IsTrimmed);
}

// Where a write goes: through symbolic links to the file they name, so that a link stays a
// link; also to a file that a link names but that does not exist yet, which is made there. A
// relative link counts from the directory that holds it.
std::string WriteTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        std::string named(std::size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t size = ::readlink(target.c_str(), named.data(), named.size());
        if (size <= 0 || std::size_t(size) >= named.size())
            return target;
        named.resize(std::size_t(size));
        target = named.front() == '/' ? named : base::ExtractFilePath(target) + named;
    }
    return target; // a loop of links: writing to it fails as it should
}

// Rewrites the file where it stands, for a file that this user may write in a directory where
// no new file can be made (a shared or an installed copy). It is not replaced in one step, so
// the room for the new content is taken first: a full disk stops the save before the first
// byte changes. The file keeps its owner and permission bits.
void RewriteInPlace(const std::string& target, std::string_view content, const std::string& path) {
    const base::UniqueFd fd(base::RetryOnInterrupt([&] {
        return ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    }));
    struct stat status {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw UnableToCreate(path);
    const off_t size = off_t(content.size());
    if (size > status.st_size &&
        base::RetryOnInterrupt([&] { return ::fallocate(fd.Get(), 0, 0, size); }) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        throw StreamWriteError();
    if (!files::WriteAll(fd.Get(), content) || ::ftruncate(fd.Get(), size) != 0 ||
        ::fsync(fd.Get()) != 0)
        throw StreamWriteError();
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    if (!base::FileExists(path_))
        return;
    std::string content;
    if (!files::ReadWholeFile(path_, content))
        throw UnableToOpen(path_);
    sections_ = Parse(content);
}

IniFile IniFile::FromText(std::string_view text) {
    IniFile file;
    file.sections_ = Parse(text);
    return file;
}

std::vector<IniFile::Section> IniFile::Parse(std::string_view text) {
    std::vector<Section> sections;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = position;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = Trim(text.substr(position, end - position));
        // A line ends at CR, at LF, or at CR followed by LF.
        position = end;
        if (position < text.size())
            position += text.compare(position, 2, "\r\n") == 0 ? 2 : 1;

        if (line.empty())
            continue;
        if (line.front() == ';') {
            if (sections.empty())
                sections.push_back(Section{true, std::string(), {}});
            sections.back().lines.push_back(Line{true, std::string(), std::string(line)});
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back(Section{false, std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        if (sections.empty())
            continue; // before both the first header and the first comment: dropped
        Line keyLine;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            keyLine.value = std::string(line);
        } else {
            keyLine.key = std::string(Trim(line.substr(0, equals)));
            std::string_view value = Trim(line.substr(equals + 1));
            if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            keyLine.value = std::string(value);
        }
        sections.back().lines.push_back(std::move(keyLine));
    }
    return sections;
}

std::string IniFile::Format(const std::vector<Section>& sections) {
    std::string text;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& section = sections[i];
        if (!section.leadingBlock)
            text += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines) {
            if (!line.comment)
                text += line.key + "=";
            text += line.value + "\r\n";
        }
        if (i + 1 < sections.size() && !section.leadingBlock)
            text += "\r\n";
    }
    return text;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (!section.leadingBlock && base::EqualsIgnoringAsciiCase(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (!line.comment && base::EqualsIgnoringAsciiCase(line.key, key))
                return line.value;
        }
    }
    return std::string(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Section* target = FindSection(section);
    if (!target) {
        sections_.push_back(Section{false, std::string(section), {}});
        target = &sections_.back();
    }
    Line* existing = nullptr;
    for (Line& line : target->lines) {
        if (!line.comment && base::EqualsIgnoringAsciiCase(line.key, key)) {
            existing = &line;
            break;
        }
    }
    if (existing)
        existing->value = std::string(value);
    else
        target->lines.push_back(Line{false, std::string(key), std::string(value)});
    // The written form is what a reader of the file sees, so the object takes it in again.
    written_ = Format(sections_);
    hasWritten_ = true;
    sections_ = Parse(written_);
}

std::string IniFile::Text() const {
    return hasWritten_ ? written_ : Format(sections_);
}

void IniFile::UpdateFile() const {
    const std::string content = Text();
    const std::string target = WriteTarget(path_);

    struct stat old {};
    bool replacing = false;
    if (::stat(target.c_str(), &old) == 0) {
        // A file without write bits is read-only for everyone, root included; the rename
        // below would otherwise replace it, as it would one that this user may not write.
        if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 ||
            ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw UnableToCreate(path_);
        replacing = true;
    } else if (errno != ENOENT) {
        throw UnableToCreate(path_);
    }

    files::FileReplacement replacement(target);
    if (!replacement.Begin()) {
        // The directory takes no new file, but the file itself may be written.
        if (replacing && (errno == EACCES || errno == EPERM)) {
            RewriteInPlace(target, content, path_);
            return;
        }
        throw UnableToCreate(path_);
    }
    if (replacing) {
        struct stat fresh {};
        if (::fstat(replacement.Fd(), &fresh) == 0 &&
            (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
            // Keeping the owner takes privileges that a user may lack: without them the file
            // becomes the user's, and the permission bits below still follow the old file.
            std::ignore = ::fchown(replacement.Fd(), old.st_uid, old.st_gid);
        }
        if (::fchmod(replacement.Fd(), old.st_mode & 07777) != 0)
            throw UnableToCreate(path_);
    }
    if (!files::WriteAll(replacement.Fd(), content) || ::fsync(replacement.Fd()) != 0)
        throw StreamWriteError();
    if (!replacement.Commit())
        throw UnableToCreate(path_);
}

} // namespace settings
