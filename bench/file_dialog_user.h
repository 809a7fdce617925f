#pragma once

// The program's file dialog answered the way a user answers it: the real dialog, with its file
// system model, its icons and its threads, goes to a directory, lists its files, and then all
// of them are selected and opened. What the dialog leaves in the process is then in every figure
// taken after it, as it is in a user's session.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <string>

class QFileDialog;

namespace bench {

class FileDialogUser : public QObject {
public:
    // While it lives, every file dialog that opens goes to directory and, once it lists files
    // entries there, opens them all.
    FileDialogUser(const std::string& directory, int files);
    ~FileDialogUser() override;
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the files once the dialog lists them all; until then the timer calls again.
    void OpenWhenListed();

    QString directory_;
    int files_;
    QPointer<QFileDialog> dialog_;
    QTimer poll_;
    int polls_ = 0;
};

} // namespace bench
