// libFuzzer target: arbitrary bytes as a settings file, through the reader, the writer and the
// conversions. A crash, a hang, a sanitizer report or a broken property below ends the run.

#include "base/app_error.h"
#include "settings/ini_file.h"
#include "settings/string_conversions.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using settings::BoolToStr;
using settings::IniFile;
using settings::IntToStr;
using settings::StrToBool;
using settings::StrToInt;

namespace {

const char* const kKeys[] = {"Resolution",     "IsAntialias", "IsNoMetadata", "IsNoOutline",
                             "IsNoHyperlinks", "IsNoText",    "IsHide",       "IsSelectPages",
                             "FromPage",       "ToPage"};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// An error's message, as far as what() carries it: a value may hold a NUL byte.
bool SameMessage(const base::AppError& error, const std::string& expected) {
    return std::string(error.what()) == std::string(expected.c_str());
}

// Every line written ends in CR LF, and no CR or LF stands anywhere else.
void CheckLineEnds(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            Require(i + 1 < text.size() && text[i + 1] == '\n');
        if (text[i] == '\n')
            Require(i > 0 && text[i - 1] == '\r');
    }
    Require(text.empty() || text.back() == '\n');
}

// Blanks or tabs, an optional sign and decimal digits: the form that strtoll reads alike.
bool IsPlainDecimal(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

void CheckInteger(const std::string& text) {
    const bool plain = IsPlainDecimal(text);
    long long reference = 0;
    bool inRange = false;
    if (plain) {
        errno = 0;
        reference = std::strtoll(text.c_str(), nullptr, 10);
        inRange = errno == 0 && reference >= INT_MIN && reference <= INT_MAX;
    }
    try {
        const int value = StrToInt(text);
        Require(!plain || (inRange && value == reference));
        Require(StrToInt(IntToStr(value)) == value);
    } catch (const base::AppError& error) {
        Require(!plain || !inRange);
        Require(SameMessage(error, "\"" + text + "\" is an invalid integer"));
    }
}

void CheckBoolean(const std::string& text) {
    try {
        const bool value = StrToBool(text);
        Require(StrToBool(BoolToStr(value)) == value);
    } catch (const base::AppError& error) {
        Require(SameMessage(error, "\"" + text + "\" is not a valid boolean."));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckInteger(text);
    CheckBoolean(text);

    // Loading: every key read with the default "0" and converted both ways.
    IniFile ini = IniFile::FromText(text);
    CheckLineEnds(ini.Text());
    for (const char* key : kKeys) {
        const std::string value = ini.ReadString("Settings", key, "0");
        CheckInteger(value);
        CheckBoolean(value);
    }

    // Saving: the ten keys written one after the other, each write taken in again.
    int number = -5;
    for (const char* key : kKeys)
        ini.WriteString("Settings", key, IntToStr(number++));
    CheckLineEnds(ini.Text());
    const std::string saved = ini.Text();
    // The next close saves again over the file that this save wrote.
    IniFile again = IniFile::FromText(saved);
    number = -5;
    for (const char* key : kKeys)
        again.WriteString("Settings", key, IntToStr(number++));
    CheckLineEnds(again.Text());
    return 0;
}
