#include "bench/file_dialog_user.h"

#include "bench/bench_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace bench {

namespace {

constexpr int kPollMs = 10;
constexpr int kPollsAtMost = 120 * 1000 / kPollMs;

// The dialog's view of the directory's files (a list or the details); the side bar of places
// shows no directory.
QAbstractItemView* FilesView(QFileDialog* dialog) {
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->rootIndex().isValid())
            return view;
    }
    return nullptr;
}

} // namespace

FileDialogUser::FileDialogUser(const std::string& directory, int files)
    : directory_(QDir(QFile::decodeName(QByteArray::fromStdString(directory))).absolutePath()),
      files_(files) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { OpenWhenListed(); });
    qApp->installEventFilter(this);
}

FileDialogUser::~FileDialogUser() {
    qApp->removeEventFilter(this);
}

bool FileDialogUser::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog != dialog_) {
        dialog_ = dialog;
        polls_ = 0;
        poll_.start();
    }
    return false;
}

void FileDialogUser::OpenWhenListed() {
    if (!dialog_) {
        poll_.stop();
        return;
    }
    if (++polls_ > kPollsAtMost)
        Fail("the file dialog did not list the " + std::to_string(files_) + " files");
    // A user goes to the directory first; the dialog then lists it from its own thread.
    if (dialog_->directory().absolutePath() != directory_) {
        dialog_->setDirectory(directory_);
        return;
    }
    QAbstractItemView* view = FilesView(dialog_);
    if (!view || view->model()->rowCount(view->rootIndex()) != files_)
        return;
    poll_.stop();
    view->setFocus();
    view->selectAll();
    if (dialog_->selectedFiles().size() != files_)
        Fail("the file dialog selected " + std::to_string(dialog_->selectedFiles().size()) +
             " files, not " + std::to_string(files_));
    // What Open does; QDialog's accept() is public, the file dialog's own override not.
    static_cast<QDialog*>(dialog_.data())->accept();
}

} // namespace bench
