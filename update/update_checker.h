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
class UpdateChecker {
public:
    // A new checker; none (and the message "Max Updaters created") while one lives.
    static std::unique_ptr<UpdateChecker> Create();

    // Throws base::AppError when the HTTP client cannot be made; no checker is then counted.
    UpdateChecker();
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // The number of live checkers: 0 or 1.
    static int LiveCount() { return liveCount_; }

    // GETs http://host:port/pagePath; the body byte for byte. A failure is told to
    // the user here and gives the empty text. The fetch runs on a thread of its own, and the
    // window messages are handled until it has ended: any handler may run meanwhile, a click
    // for another check included, which finds this checker alive.
    std::string GetPage(const std::string& host, const std::string& pagePath, int port);

    // Fetches the page from port 80, compares it whole with currentVersion, and tells the user.
    void CheckForUpdate(QWidget* owner, const std::string& currentVersion, const std::string& host,
                        const std::string& pagePath, const QString& programPage);

private:
    static inline int liveCount_ = 0;
    std::unique_ptr<HttpClient> client_;
};

namespace testing {
// Where port 80 is asked for, connects to this port of the same host instead; the URL and the
// "Host" header still name port 80. 0 goes to port 80 again.
void SetPort80Target(int port);
// Shortens the bounds of a fetch (connecting, the whole fetch); zero restores each default.
void SetTimeBounds(std::chrono::milliseconds connect, std::chrono::milliseconds whole);
} // namespace testing

} // namespace update
