#pragma once

#include <QString>
#include <memory>
#include <string>

class QWidget;

// The update checker: fetches the version page of the maker's web site and tells the user
// whether it names another version. At most one lives at a time.
class TUpdater {
public:
    // A new checker; none (and the message "Max Updaters created") while one lives.
    static std::unique_ptr<TUpdater> CreateUpdater();

    TUpdater();
    ~TUpdater();
    TUpdater(const TUpdater&) = delete;
    TUpdater& operator=(const TUpdater&) = delete;

    // GETs http://ServerHost:ServerPort/PagePath; the body byte for byte. A failure is told to
    // the user here and gives the empty text.
    std::string GetPage(const std::string& ServerHost, const std::string& PagePath,
                        int ServerPort);

    // Fetches the page from port 80, compares it whole with CurrentVersion, and tells the user.
    void CheckForUpdate(QWidget* OwnerWindow, const std::string& CurrentVersion,
                        const std::string& ServerHost, const std::string& PagePath,
                        const QString& ProgramPageUrl);
};

// The number of live checkers.
extern int UpdaterCount;
