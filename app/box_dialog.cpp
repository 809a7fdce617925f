#include "app/box_dialog.h"

#include "app/line_breaks.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

namespace {

QStyle::StandardPixmap IconPixmap(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case BoxIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    case BoxIcon::Information:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

QDialogButtonBox::StandardButton StandardButton(BoxButton button) {
    switch (button) {
    case ButtonCancel:
        return QDialogButtonBox::Cancel;
    case ButtonYes:
        return QDialogButtonBox::Yes;
    case ButtonNo:
        return QDialogButtonBox::No;
    case ButtonOk:
        break;
    }
    return QDialogButtonBox::Ok;
}

int EscapeAnswer(const std::vector<BoxButton>& buttons) {
    for (BoxButton escape : {ButtonCancel, ButtonNo}) {
        if (std::find(buttons.begin(), buttons.end(), escape) != buttons.end())
            return escape;
    }
    return buttons.back();
}

// The stock message box's indent between its icon and its text, beyond the layout's spacing.
constexpr int kTextIndent = 7;

// The text without a frame or a background of its own, like a message box's label, but able
// to scroll; the reader can select it with the mouse and copy it. As in the stock box, the
// style decides what the keyboard may do in it: where it shows no caret, Tab passes through
// it without one, and the arrow and page keys scroll it.
QTextEdit* MakeTextArea(const std::string& text, QWidget* parent) {
    auto* area = new QTextEdit(parent);
    area->setReadOnly(true);
    const auto styleFlags = Qt::TextInteractionFlags(
        area->style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, area));
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | styleFlags);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    area->document()->setDocumentMargin(0);
    area->setPlainText(WithLineFeeds(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    return area;
}

// Sizes the text area to its text, lines wrapped at half the screen's width and no higher than
// half its height; beyond that it scrolls. The text is measured in a copy of the area's
// document, which the area itself keeps at the width of its viewport.
void FitTextArea(QTextEdit* area, const QRect& screenArea) {
    const QSize bound = screenArea.size() / 2;
    const std::unique_ptr<QTextDocument> text(area->document()->clone());
    text->setDefaultFont(area->document()->defaultFont());
    text->setDefaultTextOption(area->document()->defaultTextOption());
    text->setDocumentMargin(area->document()->documentMargin());
    text->setTextWidth(-1);
    const int width = std::min(int(std::ceil(text->size().width())), bound.width());
    text->setTextWidth(width);
    const int height = int(std::ceil(text->size().height()));
    if (height <= bound.height()) {
        area->setFixedSize(width, height);
        return;
    }
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setFixedSize(width + scrollBar, bound.height());
}

} // namespace

BoxDialog::BoxDialog(const BoxRequest& request, QWidget* parent)
    : QDialog(parent), answer_(EscapeAnswer(request.buttons)) {
    setWindowTitle(request.caption);

    auto* icon = new QLabel(this);
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(IconPixmap(request.icon), nullptr, this)
                        .pixmap(QSize(iconSize, iconSize)));

    QTextEdit* text = MakeTextArea(request.text, this);
    FitTextArea(text, screen()->availableGeometry());

    auto* buttons = new QDialogButtonBox(this);
    for (BoxButton button : request.buttons) {
        QPushButton* added = buttons->addButton(StandardButton(button));
        connect(added, &QPushButton::clicked, this, [this, button] {
            answer_ = button;
            accept();
        });
        if (button == request.buttons.front()) {
            added->setDefault(true);
            added->setFocus();
        }
    }

    // As the stock box lays them out: the icon and the text at the top, beside each other with
    // the style's margins and spacing and the stock indent, and the buttons below both.
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addItem(new QSpacerItem(kTextIndent, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1);
    layout->addWidget(text, 0, 2, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(buttons, 1, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace app
