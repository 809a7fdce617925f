#include "update/update_checker.h"

#include "app/message_box.h"
#include "app/run_off_gui_thread.h"
#include "app/shell.h"
#include "update/curl_library.h"
#include "update/http_client.h"

#include <exception>

namespace update {

namespace {
int port80Target = 0;
HttpBounds bounds;

// What the user is told of a failed fetch. Without libcurl no fetch is even tried: retrying or
// going online can't help, the missing library can.
std::string FailureText(const HttpResult& result) {
    switch (result.outcome) {
    case HttpResult::Outcome::NoLibrary:
        return "Unable to check for updates: the library " + CurlLibraryName() +
               " could not be loaded. Error : " + result.message;
    case HttpResult::Outcome::ErrorStatus:
        if (result.status == 404)
            return "Server Down. Retry later. Error : " + result.message;
        break;
    case HttpResult::Outcome::Ok:
    case HttpResult::Outcome::Failed:
        break;
    }
    return "You are Offline. Connect to internet and retry. Error : " + result.message;
}
} // namespace

std::unique_ptr<UpdateChecker> UpdateChecker::Create() {
    if (liveCount_ != 0) {
        app::ShowMessage("Max Updaters created");
        return nullptr;
    }
    return std::make_unique<UpdateChecker>();
}

UpdateChecker::UpdateChecker() {
    ++liveCount_;
    try {
        client_ = std::make_unique<HttpClient>();
    } catch (...) {
        --liveCount_;
        throw;
    }
}

UpdateChecker::~UpdateChecker() {
    --liveCount_;
}

std::string UpdateChecker::GetPage(const std::string& host, const std::string& pagePath, int port) {
    const HttpRequest request{host, pagePath, port, port80Target, bounds};
    HttpResult result;
    // The fetch waits on the network; both windows stay live meanwhile. The checker lives on
    // until the fetch has ended, and no other check can start while it lives.
    app::RunOffGuiThread([&] {
        try {
            result = client_->Get(request);
        } catch (const std::exception& error) {
            result.message = error.what();
        }
    });
    if (result.outcome == HttpResult::Outcome::Ok)
        return result.body;
    app::MessageDlg(FailureText(result), app::DialogType::Information, {app::ButtonOk});
    return {};
}

void UpdateChecker::CheckForUpdate(QWidget* owner, const std::string& currentVersion,
                                   const std::string& host, const std::string& pagePath,
                                   const QString& programPage) {
    const std::string page = GetPage(host, pagePath, 80);
    if (page.empty())
        return;
    if (page == currentVersion) {
        app::ShowMessage("No updates found.");
        return;
    }
    const std::string prompt = "Update Found. Version :" + page + "\r" + "Update Now ?";
    if (app::MessageDlg(prompt, app::DialogType::Custom, {app::ButtonYes, app::ButtonNo}) ==
        app::ButtonYes)
        app::ShellOpen(owner, programPage);
}

namespace testing {
void SetPort80Target(int port) {
    port80Target = port;
}

void SetTimeBounds(std::chrono::milliseconds connect, std::chrono::milliseconds whole) {
    const HttpBounds defaults;
    bounds.connect = connect.count() > 0 ? connect : defaults.connect;
    bounds.whole = whole.count() > 0 ? whole : defaults.whole;
}
} // namespace testing

} // namespace update
