#include "app/open_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>
#include <filesystem>

namespace app {

namespace {

testing::FileDialogHandler fileDialogHandler;

} // namespace

bool OpenDialog::Execute(QWidget* parent) {
    // The dialog may change the current directory; it is set back however the dialog ends. A
    // directory that has gone meanwhile can't be set back, and nothing else needs it.
    std::error_code unknown;
    const std::filesystem::path current = std::filesystem::current_path(unknown);
    const auto restore = qScopeGuard([&current] {
        std::error_code gone;
        if (!current.empty())
            std::filesystem::current_path(current, gone);
    });
    files_.clear();
    if (fileDialogHandler) {
        files_ = fileDialogHandler(*this);
        return !files_.empty();
    }

    QFileDialog dialog(parent, title);
    // Qt's own dialog: the same on every desktop, and it can be driven by keyboard alone.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setViewMode(detailView ? QFileDialog::Detail : QFileDialog::List);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const QString& file : dialog.selectedFiles())
        files_.push_back(QFile::encodeName(file).toStdString());
    return !files_.empty();
}

namespace testing {
void SetFileDialogHandler(FileDialogHandler handler) {
    fileDialogHandler = std::move(handler);
}
} // namespace testing

} // namespace app
