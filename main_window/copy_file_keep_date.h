#pragma once

#include <string>

// Copies source to target, replacing a file of the target's name, and gives the copy the
// source's last-write time (to the even second) and permission bits. True only when every byte
// was written. Refuses, before any content is lost, equal paths and a target that is the
// source itself under another name.
bool CopyFileKeepDate(const std::string& source, const std::string& target);
