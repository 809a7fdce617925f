/*
 * Builds the converter's environment in two steps. It first probes, through a separate locale
 * object, what the inherited locale variables would load. It then copies environ entry by entry,
 * dropping or replacing the locale and TMPDIR entries according to that probe.
 */
#include "process/converter_environment.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string_view>
#include <strings.h>

extern char** environ;

namespace process {

namespace {

constexpr char kUtf8Locale[] = "C.UTF-8";

enum class CharacterType { Utf8, Other, Unloadable };

// What the converter's setlocale(LC_ALL, "") would find in this environment.
CharacterType CharacterTypeOfTheEnvironment() {
    // An empty name makes newlocale take each category from LC_ALL, LC_* or LANG as setlocale
    // would; a null result means some locale that is named can't be loaded.
    const locale_t locale = ::newlocale(LC_ALL_MASK, "", locale_t{});
    if (locale == locale_t{})
        return CharacterType::Unloadable;
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    const bool utf8 = ::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0;
    ::freelocale(locale);
    return utf8 ? CharacterType::Utf8 : CharacterType::Other;
}

std::string_view NameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

} // namespace

std::vector<std::string> ConverterEnvironment(const std::string& temporaryDirectory) {
    const CharacterType characterType = CharacterTypeOfTheEnvironment();
    const char* all = std::getenv("LC_ALL");
    const bool allSet = all != nullptr && *all != '\0';
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = NameOf(*entry);
        // The prefix test also catches LC_ALL itself, so under Other with LC_ALL set every locale
        // entry is dropped, LANG included, and rebuilt below.
        const bool locale = name == "LANG" || name.substr(0, 3) == "LC_";
        if (name == "TMPDIR" && !temporaryDirectory.empty())
            continue;
        // Example: LANG=de_DE.ISO-8859-1 with no LC_ALL gives Other, so LANG is kept, any LC_CTYPE
        // is dropped, and LC_CTYPE=C.UTF-8 is appended after the loop.
        if (characterType == CharacterType::Utf8 || !locale)
            environment.emplace_back(*entry);
        else if (characterType == CharacterType::Other && !allSet && name != "LC_CTYPE")
            environment.emplace_back(*entry);
    }
    if (characterType == CharacterType::Unloadable) {
        environment.push_back(std::string("LC_ALL=") + kUtf8Locale);
    } else if (characterType == CharacterType::Other) {
        if (allSet)
            environment.push_back(std::string("LANG=") + all);
        environment.push_back(std::string("LC_CTYPE=") + kUtf8Locale);
    }
    if (!temporaryDirectory.empty())
        environment.push_back("TMPDIR=" + temporaryDirectory);
    return environment;
}

} // namespace process
