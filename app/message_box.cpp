/*
 * Every message call goes through ShowBox. ShowBox hands the request to the test handler when one
 * is set, and otherwise runs a modal BoxDialog and returns its answer. ShowMessage, MessageDlg and
 * MessageBox only choose the caption, the icon and the buttons.
 */
#include "app/message_box.h"

#include "app/application.h"
#include "app/box_dialog.h"

namespace app {

namespace {
testing::BoxHandler boxHandler;
} // namespace

int ShowBox(const BoxRequest& request) {
    if (boxHandler)
        return boxHandler(request);
    BoxDialog box(request);
    box.exec();
    return box.Answer();
}

void ShowMessage(const std::string& text) {
    ShowBox({Title(), text, BoxIcon::Information, {ButtonOk}});
}

int MessageDlg(const std::string& text, DialogType type, const std::vector<BoxButton>& buttons) {
    // Only the information type gets a fixed caption; any other type takes the application's
    // title.
    const QString caption =
        type == DialogType::Information ? QStringLiteral("Information") : Title();
    return ShowBox({caption, text, BoxIcon::Information, buttons});
}

void MessageBox(const std::string& text, const std::string& caption) {
    ShowBox({QString::fromUtf8(caption.data(), qsizetype(caption.size())),
             text,
             BoxIcon::Warning,
             {ButtonOk}});
}

namespace testing {
void SetBoxHandler(BoxHandler handler) {
    boxHandler = std::move(handler);
}
} // namespace testing

} // namespace app
