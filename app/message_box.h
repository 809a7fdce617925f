#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace app {

enum class BoxIcon { Information, Warning, Error };

// Buttons, numbered as the message dialogs return them.
enum BoxButton { ButtonOk = 1, ButtonCancel = 2, ButtonYes = 6, ButtonNo = 7 };

// One modal box as the program asks for it. Texts are shown as plain text, never as markup.
struct BoxRequest {
    QString caption;
    std::string text; // 8-bit, as the program formed it (a lone CR is a line break)
    BoxIcon icon;
    std::vector<BoxButton> buttons; // one at least, the first the default
};

// Shows a modal box centred on the screen and returns the button pressed. Closing the box
// without a button gives Cancel when it has one, else No when it has one, else its last button.
int ShowBox(const BoxRequest& request);

// The simple message box: information icon, one OK button, captioned with the application's title.
void ShowMessage(const std::string& text);

// The message dialog, given a type and buttons; returns the button pressed. The information
// type is captioned "Information"; the custom type is captioned with the application's title.
// Both show the information icon.
enum class DialogType { Information, Custom };
int MessageDlg(const std::string& text, DialogType type, const std::vector<BoxButton>& buttons);

// The application object's message box as the program uses it: the warning icon, the given
// caption and one OK button.
void MessageBox(const std::string& text, const std::string& caption);

namespace testing {
// Answers every box without showing it; nullptr shows real boxes again.
using BoxHandler = std::function<int(const BoxRequest&)>;
void SetBoxHandler(BoxHandler handler);
} // namespace testing

} // namespace app
