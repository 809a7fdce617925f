#pragma once

#include <string>
#include <string_view>

namespace files {

// Reads the whole content of an existing regular file. Anything else is refused, so that a
// FIFO or a device in the file's place cannot stall the program. False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);

// Writes all of data to fd, going on after partial writes; false when the system takes no more.
bool WriteAll(int fd, std::string_view data);

} // namespace files
