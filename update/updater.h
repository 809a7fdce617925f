#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <string>

class QWidget;

namespace update {

class HttpClient;

// The update checker: fetches the version page of the maker's web site and tells the user
// whether it names another version. At most one lives at a time.
class TUpdater {
public:
    // A new checker; none (and the message "Max Updaters created") while one lives.
    static std::unique_ptr<TUpdater> CreateUpdater();

    // Throws base::AppError when the HTTP client cannot be made; UpdaterCount is then unchanged.
    TUpdater();
    ~TUpdater();
    TUpdater(const TUpdater&) = delete;
    TUpdater& operator=(const TUpdater&) = delete;

    // GETs http://ServerHost:ServerPort/PagePath; the body byte for byte. A failure is told to
    // the user here and gives the empty text. The fetch runs on a thread of its own, and the
    // window messages are handled until it has ended: any handler may run meanwhile, a click
    // for another check included, which finds this checker alive.
    std::string GetPage(const std::string& ServerHost, const std::string& PagePath, int ServerPort);

    // Fetches the page from port 80, compares it whole with CurrentVersion, and tells the user.
    void CheckForUpdate(QWidget* OwnerWindow, const std::string& CurrentVersion,
                        const std::string& ServerHost, const std::string& PagePath,
                        const QString& ProgramPageUrl);

private:
    std::unique_ptr<HttpClient> client_;
};

// The number of live checkers.
extern int UpdaterCount;

namespace testing {
// Where port 80 is asked for, connects to this port of the same host instead; the URL and the
// "Host" header still name port 80. 0 goes to port 80 again.
void SetPort80Target(int port);
// Shortens the bounds of a fetch (connecting, the whole fetch); zero restores each default.
void SetTimeBounds(std::chrono::milliseconds connect, std::chrono::milliseconds whole);
} // namespace testing

} // namespace update
