#include "app/application.h"
#include "main_window/form_quillmere.h"
#include "main_window/ini_file.h"
#include "main_window/string_conversions.h"
#include "ui_form_quillmere.h"

#include <array>

namespace {

constexpr char kSection[] = "Settings";

std::string SettingsPath() {
    return app::ExeDir() + "QuillmereSettings.ini";
}

// One option as the file keeps it: its key and the control it lives in, a field holding an
// integer or a box holding a boolean.
struct Option {
    const char* key;
    QSpinBox* field;
    QCheckBox* box;
};

// The ten options in the file's order. Loading sets "IsSelectPages" before the page fields, so
// the fields are already enabled or disabled when their values come.
std::array<Option, 10> Options(Ui::FormQuillmere& controls) {
    return {{
        {"Resolution", controls.JvValidateEditRes, nullptr},
        {"IsAntialias", nullptr, controls.CheckBoxAntialias},
        {"IsNoMetadata", nullptr, controls.CheckBoxNoMetadata},
        {"IsNoOutline", nullptr, controls.CheckBoxNoOutline},
        {"IsNoHyperlinks", nullptr, controls.CheckBoxNoHyperlinks},
        {"IsNoText", nullptr, controls.CheckBoxNoText},
        {"IsHide", nullptr, controls.CheckBoxHide},
        {"IsSelectPages", nullptr, controls.CheckBoxSelectPages},
        {"FromPage", controls.JvSpinEditFrom, nullptr},
        {"ToPage", controls.JvSpinEditTo, nullptr},
    }};
}

} // namespace

void TFormQuillmere::SaveSettings() {
    IniFile ini(SettingsPath());
    for (const Option& option : Options(Controls())) {
        ini.WriteString(kSection, option.key,
                        option.field ? IntToStr(option.field->value())
                                     : BoolToStr(option.box->isChecked()));
    }
    // All ten keys reach the disk in one replacement of the file.
    ini.UpdateFile();
}

void TFormQuillmere::LoadSettings() {
    const std::string path = SettingsPath();
    if (!IniFile::FileExists(path))
        return;
    const IniFile ini(path);
    // A value that does not convert ends the loading there: that control and the later ones
    // keep what they hold. Fields hold the value within their range; a box that changes state
    // runs its click handler.
    for (const Option& option : Options(Controls())) {
        const std::string text = ini.ReadString(kSection, option.key, "0");
        if (option.field)
            option.field->setValue(StrToInt(text));
        else
            option.box->setChecked(StrToBool(text));
    }
}
