#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace app {

// The modal dialog for opening existing files. It leaves the process's current directory as it
// found it, and lists no file when it is cancelled.
class OpenDialog {
public:
    QString title = QStringLiteral("Open existing file");
    QString filter; // a name filter, e.g. "*.pdf"
    bool multiSelect = false;
    bool detailView = false;

    // Runs the dialog and waits until it is closed; true when the user confirmed.
    bool Execute(QWidget* parent);

    // The chosen files as full paths (8-bit, as the file system names them).
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::vector<std::string> files_;
};

namespace testing {
// Answers every open dialog with the returned files (none: cancelled); nullptr shows real ones.
using FileDialogHandler = std::function<std::vector<std::string>(const OpenDialog&)>;
void SetFileDialogHandler(FileDialogHandler handler);
} // namespace testing

} // namespace app
