#include "app/message_box.h"

#include "app/application.h"
#include "app/line_breaks.h"

#include <QMessageBox>
#include <QPushButton>

namespace app {

namespace {

testing::BoxHandler boxHandler;

QMessageBox::Icon ToQtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQtButton(BoxButton button) {
    switch (button) {
    case ButtonOk:
        return QMessageBox::Ok;
    case ButtonCancel:
        return QMessageBox::Cancel;
    case ButtonYes:
        return QMessageBox::Yes;
    case ButtonNo:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QString DisplayText(const std::string& text) {
    return WithLineFeeds(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace

int ShowBox(const BoxRequest& request) {
    if (boxHandler)
        return boxHandler(request);

    QMessageBox box(ToQtIcon(request.icon), request.caption, DisplayText(request.text));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* escape = nullptr;
    for (BoxButton button : request.buttons) {
        QAbstractButton* added = box.addButton(ToQtButton(button));
        if (button == ButtonCancel || (!escape && button == ButtonNo))
            escape = added;
    }
    if (!request.buttons.empty())
        box.setDefaultButton(ToQtButton(request.buttons.front()));
    box.setEscapeButton(escape ? escape : box.buttons().value(box.buttons().size() - 1));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return request.buttons.empty() ? int(ButtonOk) : int(request.buttons.back());
    switch (box.standardButton(clicked)) {
    case QMessageBox::Cancel:
        return ButtonCancel;
    case QMessageBox::Yes:
        return ButtonYes;
    case QMessageBox::No:
        return ButtonNo;
    default:
        return ButtonOk;
    }
}

void ShowMessage(const std::string& text) {
    ShowBox({Title(), text, BoxIcon::Information, {ButtonOk}});
}

int MessageDlg(const std::string& text, DialogType type, const std::vector<BoxButton>& buttons) {
    BoxRequest request{QString(), text, BoxIcon::None, buttons};
    switch (type) {
    case DialogType::Warning:
        request.caption = QStringLiteral("Warning");
        request.icon = BoxIcon::Warning;
        break;
    case DialogType::Error:
        request.caption = QStringLiteral("Error");
        request.icon = BoxIcon::Error;
        break;
    case DialogType::Information:
        request.caption = QStringLiteral("Information");
        request.icon = BoxIcon::Information;
        break;
    case DialogType::Confirmation:
        request.caption = QStringLiteral("Confirmation");
        request.icon = BoxIcon::Question;
        break;
    case DialogType::Custom:
        request.caption = Title();
        request.icon = BoxIcon::Information;
        break;
    }
    return ShowBox(request);
}

int MessageBox(const std::string& text, const std::string& caption, int flags) {
    BoxRequest request{
        QString::fromUtf8(caption.data(), qsizetype(caption.size())), text, BoxIcon::None, {}};
    switch (flags & 0xF0) {
    case 16:
        request.icon = BoxIcon::Error;
        break;
    case 32:
        request.icon = BoxIcon::Question;
        break;
    case 48:
        request.icon = BoxIcon::Warning;
        break;
    case 64:
        request.icon = BoxIcon::Information;
        break;
    default:
        break;
    }
    switch (flags & 0x0F) {
    case 1:
        request.buttons = {ButtonOk, ButtonCancel};
        break;
    case 4:
        request.buttons = {ButtonYes, ButtonNo};
        break;
    default:
        request.buttons = {ButtonOk};
        break;
    }
    return ShowBox(request);
}

namespace testing {
void SetBoxHandler(BoxHandler handler) {
    boxHandler = std::move(handler);
}
} // namespace testing

} // namespace app
