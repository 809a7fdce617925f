#pragma once

#include "options/conversion_options.h"

#include <string>

namespace settings {

// "QuillmereSettings.ini" in the executable's directory (given with its trailing "/").
std::string SettingsPath(const std::string& exeDir);

// Writes the ten options into the section "Settings" of the file at path, keeping everything
// else the file holds, in one replacement of the whole file. Throws base::AppError with the
// message for the user when the file cannot be read or written.
void WriteSettingsFile(const std::string& path, const options::ConversionOptions& values);

// Reads the ten options from the file at path, in the file's order, into values; a missing key
// reads as "0". Without a file nothing changes. A value that does not convert ends the reading
// there with base::AppError: that option and the later ones keep what they held.
void ReadSettingsFile(const std::string& path, options::ConversionOptions& values);

} // namespace settings
