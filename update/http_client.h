#pragma once

#include "update/curl_library.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace update {

// How long a fetch may take and how much it may bring. A version page is a few bytes, and the
// user waits for the check's answer, so a dead or slow host must not keep it waiting long.
struct HttpBounds {
    std::chrono::milliseconds connect{10'000}; // resolving the host and connecting
    std::chrono::milliseconds whole{30'000};   // the whole fetch, connecting included
    std::size_t maxBody = 64 * 1024;           // bytes of body
};

// One GET of http://host:port/path.
struct HttpRequest {
    std::string host; // a host name alone: no scheme, port or path
    std::string path; // without its leading "/"
    int port = 80;
    // Where the connection really goes when port 80 is asked for (0: port 80 itself). The URL
    // and the "Host" header still name port 80.
    int port80Target = 0;
    HttpBounds bounds;
};

struct HttpResult {
    enum class Outcome {
        Ok,          // a 2xx reply without "Location": body holds it
        ErrorStatus, // any other reply: status and, as message, its status line as sent
        Failed,      // no complete reply: message is the transfer's own message
        NoLibrary,   // libcurl could not be loaded: message is the dynamic loader's
    };
    Outcome outcome = Outcome::Failed;
    long status = 0;
    std::string body;
    std::string message;
};

// The "Host" header's value: the host alone on port 80, else the host, ":" and the port.
std::string HostHeaderValue(const std::string& host, int port);

// A plain HTTP/1.1 client over libcurl. It sends exactly the request line and the headers Host,
// Accept, Accept-Encoding and User-Agent, over a new connection that goes straight to the host
// (never through a proxy), and follows no redirect.
class HttpClient {
public:
    // Loads and sets up libcurl when no client did before, on the thread that makes the client.
    // Throws base::AppError when libcurl cannot be set up. When libcurl itself can't be loaded, the
    // client is made all the same and each Get tells why.
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never throws for a failed fetch; the result tells what happened. Any thread may call it:
    // each call makes its own libcurl handle, and frees it before it returns.
    HttpResult Get(const HttpRequest& request) const;

private:
    // What the header and body callbacks gather during one transfer.
    struct Transfer {
        const CurlLibrary* curl = nullptr;
        CURL* handle = nullptr;
        std::string statusLine; // of the latest reply, interim ones included
        bool hasLocation = false;
        bool stoppedAtStatus = false; // a final reply that is no success: its body is not read
        std::string body;
        std::size_t maxBody = 0;
        bool bodyTooLarge = false;
    };

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);

    const CurlLibrary* curl_ = nullptr; // null when libcurl could not be loaded
    std::string loadError_;             // and then why
};

namespace testing {
// Makes the next HttpClient fail as when libcurl cannot be set up.
void FailNextClient();
} // namespace testing

} // namespace update
