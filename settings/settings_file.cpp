#include "settings/settings_file.h"

#include "base/file_status.h"
#include "settings/ini_file.h"
#include "settings/string_conversions.h"

namespace settings {

namespace {

using options::ConversionOptions;

constexpr char kSection[] = "Settings";

// One option as the file keeps it: its key and its member of the plain value, a number or a
// flag.
struct Key {
    const char* name;
    int ConversionOptions::*number;
    bool ConversionOptions::*flag;
};

// The ten keys in the file's order. "IsSelectPages" comes before the page numbers, so that the
// page fields are enabled or disabled before their values are set.
constexpr Key kKeys[] = {
    {"Resolution", &ConversionOptions::resolution, nullptr},
    {"IsAntialias", nullptr, &ConversionOptions::antialias},
    {"IsNoMetadata", nullptr, &ConversionOptions::noMetadata},
    {"IsNoOutline", nullptr, &ConversionOptions::noOutline},
    {"IsNoHyperlinks", nullptr, &ConversionOptions::noHyperlinks},
    {"IsNoText", nullptr, &ConversionOptions::noText},
    {"IsHide", nullptr, &ConversionOptions::hide},
    {"IsSelectPages", nullptr, &ConversionOptions::selectPages},
    {"FromPage", &ConversionOptions::firstPage, nullptr},
    {"ToPage", &ConversionOptions::lastPage, nullptr},
};

} // namespace

std::string SettingsPath(const std::string& exeDir) {
    return exeDir + "QuillmereSettings.ini";
}

void WriteSettingsFile(const std::string& path, const ConversionOptions& values) {
    IniFile ini(path);
    for (const Key& key : kKeys) {
        ini.WriteString(kSection, key.name,
                        key.number ? IntToStr(values.*key.number) : BoolToStr(values.*key.flag));
    }
    // All ten keys reach the disk in one replacement of the file.
    ini.UpdateFile();
}

void ReadSettingsFile(const std::string& path, ConversionOptions& values) {
    if (!base::FileExists(path))
        return;
    const IniFile ini(path);
    for (const Key& key : kKeys) {
        const std::string text = ini.ReadString(kSection, key.name, "0");
        if (key.number)
            values.*key.number = StrToInt(text);
        else
            values.*key.flag = StrToBool(text);
    }
}

} // namespace settings
