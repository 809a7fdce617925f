#include "app/open_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace app {

namespace {

testing::FileDialogHandler fileDialogHandler;

// Notes the current directory and sets it back on leaving, whatever the dialog did to it.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer))
            saved_ = buffer;
    }
    ~CurrentDirectoryKeeper() {
        if (!saved_.empty() && ::chdir(saved_.c_str()) != 0) {
            // Nothing to do: the directory is gone; the batch sets its own again.
        }
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::string saved_;
};

} // namespace

bool OpenDialog::Execute(QWidget* parent) {
    CurrentDirectoryKeeper keeper;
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
