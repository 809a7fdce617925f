#include "update/http_client.h"

#include "base/app_error.h"

#include <array>
#include <cstring>
#include <strings.h>
#include <utility>

namespace update {

namespace {

bool failNextClient = false;

// Known to every libcurl, but marked as superseded by CURLOPT_PROTOCOLS_STR since 7.85, which an
// older libcurl lacks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
constexpr CURLoption ProtocolsBitmask = CURLOPT_PROTOCOLS;
#pragma GCC diagnostic pop

// A libcurl string list, freed with its owner.
class StringList {
public:
    explicit StringList(const CurlLibrary& curl) : curl_(curl) {}
    ~StringList() { curl_.slistFreeAll(list_); }
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    bool Append(const std::string& line) {
        curl_slist* grown = curl_.slistAppend(list_, line.c_str());
        if (!grown)
            return false;
        list_ = grown;
        return true;
    }
    curl_slist* Get() const { return list_; }

private:
    const CurlLibrary& curl_;
    curl_slist* list_ = nullptr;
};

// A libcurl handle, freed with its owner.
class EasyHandle {
public:
    explicit EasyHandle(const CurlLibrary& curl) : curl_(curl), handle_(curl.easyInit()) {}
    ~EasyHandle() {
        if (handle_)
            curl_.easyCleanup(handle_);
    }
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;

    CURL* Get() const { return handle_; }

private:
    const CurlLibrary& curl_;
    CURL* const handle_;
};

// libcurl's global set-up runs once per process, before the first handle; it is never undone
// because a later checker may need it again.
bool GlobalInitDone(const CurlLibrary& curl) {
    static const CURLcode code = curl.globalInit(CURL_GLOBAL_DEFAULT);
    return code == CURLE_OK;
}

bool IsSuccess(long status, bool hasLocation) {
    return status >= 200 && status < 300 && !hasLocation;
}

// The empty line that ends a reply's headers.
bool IsEndOfHeaders(const char* data, std::size_t length) {
    return (length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n');
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

std::string HostHeaderValue(const std::string& host, int port) {
    return port == 80 ? host : host + ":" + std::to_string(port);
}

HttpClient::HttpClient() {
    if (std::exchange(failNextClient, false))
        throw base::AppError("The HTTP client could not be created");
    // Loaded here, at the first check, and not at start-up. Without it Get tells why: the user
    // learns it from the check.
    curl_ = LoadCurlLibrary(loadError_);
    if (curl_ && !GlobalInitDone(*curl_))
        throw base::AppError("The HTTP client could not be created");
}

std::size_t HttpClient::OnHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    const std::size_t length = size * count;
    auto& gathered = *static_cast<Transfer*>(transfer);
    try {
        // Every reply starts with its status line; an interim reply (100) is followed by the
        // one that counts, so only the latest reply's status line and headers are kept.
        if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
            gathered.statusLine = WithoutLineEnd(std::string(data, length));
            gathered.hasLocation = false;
        } else if (length >= 9 && strncasecmp(data, "Location:", 9) == 0) {
            gathered.hasLocation = true;
        } else if (IsEndOfHeaders(data, length)) {
            // A reply is decided here, before its body: one that is no success is answered by
            // its status whatever its body would be, even one that never comes; a success that
            // announces more than the cap is refused without waiting for it.
            long status = 0;
            gathered.curl->easyGetinfo(gathered.handle, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 100 && status < 200)
                return length; // interim: the reply that counts follows
            if (!IsSuccess(status, gathered.hasLocation)) {
                gathered.stoppedAtStatus = true;
                return 0; // ends the transfer
            }
            curl_off_t announced = -1; // -1: the reply announces no length
            gathered.curl->easyGetinfo(gathered.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                       &announced);
            if (announced > curl_off_t(gathered.maxBody)) {
                gathered.bodyTooLarge = true;
                return 0;
            }
        }
    } catch (...) {
        return 0; // nothing may be thrown through libcurl; this ends the transfer instead
    }
    return length;
}

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    const std::size_t length = size * count;
    auto& gathered = *static_cast<Transfer*>(transfer);
    // Only a success's body comes here; one without a length is only stopped here.
    if (length > gathered.maxBody - gathered.body.size()) {
        gathered.bodyTooLarge = true;
        return 0;
    }
    try {
        gathered.body.append(data, length);
    } catch (...) {
        return 0;
    }
    return length;
}

HttpResult HttpClient::Get(const HttpRequest& request) const {
    HttpResult result;
    if (!curl_) {
        result.outcome = HttpResult::Outcome::NoLibrary;
        result.message = loadError_;
        return result;
    }
    const CurlLibrary& curl = *curl_;
    // Everything that the handle is given is declared before it, so that it outlives the handle.
    Transfer transfer;
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};
    const std::string url =
        "http://" + request.host + ":" + std::to_string(request.port) + "/" + request.path;
    // Set whole, these replace the Host and Accept headers that libcurl would make itself.
    StringList headers(curl);
    StringList connectTo(curl);
    bool listsMade = headers.Append("Host: " + HostHeaderValue(request.host, request.port)) &&
                     headers.Append("Accept: text/html, */*") &&
                     headers.Append("Accept-Encoding: identity") &&
                     headers.Append("User-Agent: Mozilla/3.0 (compatible; Indy Library)");
    if (request.port == 80 && request.port80Target > 0)
        listsMade = listsMade && connectTo.Append(":80::" + std::to_string(request.port80Target));
    if (!listsMade) {
        result.message = curl.easyStrerror(CURLE_OUT_OF_MEMORY);
        return result;
    }
    const EasyHandle easy(curl);
    CURL* const handle = easy.Get();
    if (!handle) {
        result.message = curl.easyStrerror(CURLE_FAILED_INIT);
        return result;
    }
    transfer.curl = curl_;
    transfer.handle = handle;
    transfer.maxBody = request.bounds.maxBody;

    CURLcode code = CURLE_OK;
    // Called through a pointer, libcurl's variadic setter gets each value as it is: every value
    // must already have the type that its option takes (long, char*, a function, void*).
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK)
            code = curl.easySetopt(handle, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    // Only plain HTTP: no host text can turn the address into another scheme.
    set(CURLOPT_PROTOCOLS_STR, "http");
    if (code == CURLE_UNKNOWN_OPTION) {
        code = CURLE_OK;
        set(ProtocolsBitmask, long(CURLPROTO_HTTP));
    }
    set(CURLOPT_PATH_AS_IS, 1L);
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_HTTPHEADER, headers.Get());
    set(CURLOPT_CONNECT_TO, connectTo.Get());
    // Straight to the host, even when the environment names a proxy.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, long(request.bounds.connect.count()));
    set(CURLOPT_TIMEOUT_MS, long(request.bounds.whole.count()));
    // When the connect bound ends the fetch while the host is still being resolved, libcurl
    // lets its resolver thread finish alone instead of waiting for it, which would hold the
    // check, and the user waiting for its answer, as long as the system's resolver takes. A
    // libcurl before 7.87 refuses the option and waits as before; the fetch goes on regardless.
    curl.easySetopt(handle, CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, errorBuffer.data());
    if (code == CURLE_OK)
        code = curl.easyPerform(handle);

    if (code != CURLE_OK && !transfer.stoppedAtStatus) {
        if (transfer.bodyTooLarge)
            result.message = curl.easyStrerror(CURLE_FILESIZE_EXCEEDED);
        else if (errorBuffer[0] != '\0')
            result.message = errorBuffer.data();
        else
            result.message = curl.easyStrerror(code);
        return result;
    }
    // A reply stopped at the end of its headers, or a complete one; libcurl also takes one that
    // ends within its headers as complete, so its status is looked at here as well.
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (IsSuccess(result.status, transfer.hasLocation)) {
        result.outcome = HttpResult::Outcome::Ok;
        result.body = std::move(transfer.body);
    } else {
        result.outcome = HttpResult::Outcome::ErrorStatus;
        result.message = transfer.statusLine;
    }
    return result;
}

namespace testing {
void FailNextClient() {
    failNextClient = true;
}
} // namespace testing

} // namespace update
