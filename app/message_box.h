#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace app {

enum class BoxIcon { None, Information, Warning, Error, Question };

// Buttons, numbered as the message dialogs return them.
enum BoxButton { ButtonOk = 1, ButtonCancel = 2, ButtonYes = 6, ButtonNo = 7 };

// One modal box as the program asks for it. Texts are shown as plain text, never as markup.
struct BoxRequest {
    QString caption;
    std::string text; // 8-bit, as the program formed it (a lone CR is a line break)
    BoxIcon icon = BoxIcon::None;
    std::vector<BoxButton> buttons;
};

// Shows a modal box centred on the screen and returns the button pressed. Closing the box
// without a button gives Cancel when it has one, else the last button.
int ShowBox(const BoxRequest& request);

// The simple message box: information icon, one OK button, captioned with the application's title.
void ShowMessage(const std::string& text);

// The message dialog, given a type and buttons; returns the button pressed.
enum class DialogType { Warning, Error, Information, Confirmation, Custom };
int MessageDlg(const std::string& text, DialogType type, const std::vector<BoxButton>& buttons);

// The application object's message box; the flags read like those of the Windows message box
// (low bits: 0 OK, 1 OK and Cancel, 4 Yes and No; icons: 16 error, 32 question, 48 warning,
// 64 information).
int MessageBox(const std::string& text, const std::string& caption, int flags);

namespace testing {
// Answers every box without showing it; nullptr shows real boxes again.
using BoxHandler = std::function<int(const BoxRequest&)>;
void SetBoxHandler(BoxHandler handler);
} // namespace testing

} // namespace app
