#pragma once

#include <string>
#include <vector>

namespace process {

// The environment that the converter starts with: this program's, each entry "NAME=value",
// with a UTF-8 character type when the locale that it names has none. Under such a locale the
// converter can't hand a file name that isn't ASCII on to the DjVu tools it runs, and fails
// after all its work. So when the locale that the environment names can't be loaded, the
// converter gets LC_ALL=C.UTF-8 (it would have run in "C" in every category); when it can but
// its character set isn't UTF-8, it gets LC_CTYPE=C.UTF-8, and a set LC_ALL, which would
// override that, turns into LANG in its place, with the other LC_ variables that it overrode
// gone. The converter's messages, numbers and dates stay in the user's language either way.
// Given a temporary directory, the converter's TMPDIR names it: what the converter keeps there
// goes with that directory, even when the converter is stopped before it could remove it.
std::vector<std::string> ConverterEnvironment(const std::string& temporaryDirectory = {});

} // namespace process
