#include "app/shell.h"
#include "base/app_error.h"
#include "tests/support/test_support.h"
#include "tests/update/fake_resolver.h"
#include "tests/update/scripted_http_server.h"
#include "update/curl_library.h"
#include "update/http_client.h"
#include "update/update_checker.h"

#include <QTimer>
#include <QWidget>
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

using update::HttpBounds;
using update::HttpClient;
using update::HttpRequest;
using update::HttpResult;
using update::UpdateChecker;

namespace {

// The check always fetches from port 80; the tests redirect that port to a scripted server or to a
// refusing port.
const std::string kHost = "127.0.0.1";
const std::string kPath = "GeneralTools/Versions/QuillmereVersion.html";
// Passed as the installed version: a page equal to it byte for byte gives "No updates found.", and
// any other page text gives the prompt.
const std::string kVersion = "2.1";
const QString kProgramPage =
    QStringLiteral("http://www.example.com/GeneralTools/SoftwareQuillmere.php");
// Prefix for transport failures and, among the rows below, for every failing status except 404.
const std::string kOffline = "You are Offline. Connect to internet and retry. Error : ";
// Only the 404 rows expect this prefix.
const std::string kServerDown = "Server Down. Retry later. Error : ";
// The prompt is head, page and tail joined with nothing between them, so the page appears exactly
// as it came.
const std::string kPromptHead = "Update Found. Version :";
const std::string kPromptTail = "\rUpdate Now ?";
// Marks a scripted reply after which the server holds the connection open.
const std::string kHeld = "held:";

std::string ExpectedRequest(const std::string& hostHeader) {
    return "GET /" + kPath + " HTTP/1.1\r\n" + "Host: " + hostHeader + "\r\n" +
           "Accept: text/html, */*\r\n" + "Accept-Encoding: identity\r\n" +
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n" + "\r\n";
}

// Announces the body's exact length: "2.1" gives "Content-Length: 3", and an empty body gives
// "Content-Length: 0".
std::string Reply200(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A body in chunks of 4 KiB, as "Transfer-Encoding: chunked" sends it.
std::string Chunked(const std::string& body) {
    std::string chunked;
    // Each chunk is its size in lowercase hex, CRLF, data, CRLF. A 5000-byte body gives "1000"
    // (4096) then "388" (904), and the zero-size chunk ends the body.
    for (std::size_t at = 0; at < body.size(); at += 4096) {
        const std::string piece = body.substr(at, 4096);
        chunked += QByteArray::number(qulonglong(piece.size()), 16).toStdString() + "\r\n" + piece +
                   "\r\n";
    }
    return chunked + "0\r\n\r\n";
}

// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused, and no
// other process can take it while this lives.
class RefusingPort {
public:
    // The zeroed address asks for port 0, so the kernel picks a free port, and getsockname reads
    // it back. The socket never listens, so connects to it are refused, and any failure aborts the
    // run.
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot bind a port on 127.0.0.1");
        port_ = ntohs(address.sin_port);
    }
    // Closing frees the port, so the object must outlive every fetch aimed at it.
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// What the check should show: nothing, the simple message box, the error dialog of a failed
// fetch, or the update prompt.
enum class Box { None, Message, FetchError, Prompt };

// Every box uses the Information icon. A Message and a FetchError differ only by caption, and only
// a Prompt offers Yes and No. Box::None fails because callers verify only boxes that were shown.
void VerifyBoxIs(const app::BoxRequest& shown, Box kind) {
    using Buttons = std::vector<app::BoxButton>;
    QCOMPARE(shown.icon, app::BoxIcon::Information);
    switch (kind) {
    case Box::Message:
        QCOMPARE(shown.caption, app::Title());
        QCOMPARE(shown.buttons, Buttons{app::ButtonOk});
        break;
    case Box::FetchError:
        QCOMPARE(shown.caption, QStringLiteral("Information"));
        QCOMPARE(shown.buttons, Buttons{app::ButtonOk});
        break;
    case Box::Prompt:
        QCOMPARE(shown.caption, app::Title());
        QCOMPARE(shown.buttons, (Buttons{app::ButtonYes, app::ButtonNo}));
        break;
    case Box::None:
        QFAIL("no box expected");
    }
}

} // namespace

// Needed for QTest::addColumn<Box> and QFETCH(Box, ...).
Q_DECLARE_METATYPE(Box)

class TestUpdater : public QObject {
    Q_OBJECT
    // Every fetch runs with proxy variables that name this port: a fetch that went through a
    // proxy would be refused.
    RefusingPort deadProxy_;
    // Used as the port-80 target in the "refused connection" row.
    RefusingPort refused_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(fake_resolver::Interposes(),
                 "the fake resolver is not what libcurl calls: a held lookup would reach a real "
                 "name server");
        const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(deadProxy_.Port());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qputenv(name, proxy);
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
    }

    // Runs after each test function and data row. A checker still alive here means a test leaked
    // one, which would make the next Create refuse.
    void cleanup() {
        QCOMPARE(update::UpdateChecker::LiveCount(), 0);
        update::testing::SetPort80Target(0);
        update::testing::SetTimeBounds(0ms, 0ms);
        update::testing::LoadCurlFrom({});
        app::testing::SetShellHandler(nullptr);
    }

    // The request goes straight to the host as exactly these bytes; the "Host" header names the
    // port unless it is 80, although the URL always names it.
    void requestBytes_data() {
        // A checker takes no port, so only GetPage covers a port other than 80.
        QTest::addColumn<bool>("throughCheck");
        QTest::addColumn<bool>("port80");
        QTest::newRow("check, port 80") << true << true;
        QTest::newRow("page, port 80") << false << true;
        QTest::newRow("page, another port") << false << false;
    }
    void requestBytes() {
        QFETCH(bool, throughCheck);
        QFETCH(bool, port80);
        ScriptedHttpServer server;
        server.Reply(Reply200(kVersion));
        update::testing::SetPort80Target(server.Port());
        test_support::ScriptedBoxes boxes;
        {
            // The block destroys the checker before the requests are read and before cleanup
            // counts live checkers.
            UpdateChecker updater;
            if (throughCheck) {
                updater.CheckForUpdate(nullptr, kVersion, kHost, kPath, kProgramPage);
            } else {
                // Port 80 is redirected to the server, while the server's own port is reached
                // directly and must then appear in the Host header.
                const int port = port80 ? 80 : server.Port();
                QCOMPARE(updater.GetPage(kHost, kPath, port), kVersion);
            }
        }
        const std::string hostHeader = port80 ? kHost : kHost + ":" + std::to_string(server.Port());
        QCOMPARE(server.Requests(), std::vector<std::string>{ExpectedRequest(hostHeader)});
        // A check always shows one box, here "No updates found."; GetPage shows none.
        QCOMPARE(boxes.Shown().size(), std::size_t(throughCheck ? 1 : 0));
    }

    void outcomes_data() {
        QTest::addColumn<QByteArray>("reply");  // raw bytes, kHeld and bytes, "never" or "close"
        QTest::addColumn<QByteArray>("target"); // "server", "refused", or a host name
        QTest::addColumn<Box>("box");
        QTest::addColumn<QByteArray>("text");   // the box's whole text ...
        QTest::addColumn<bool>("wholeText");    // ... or only how it starts
        QTest::addColumn<QByteArray>("within"); // and a part of it
        QTest::addColumn<int>("connections");

        // Defaults are the whole text, an empty "within" part that every text contains, the
        // scripted server as target, and one accepted connection.
        auto row = [](const char* name, const std::string& reply, Box box, const std::string& text,
                      bool whole = true, const char* within = "", const char* target = "server",
                      int connections = 1) {
            QTest::newRow(name) << QByteArray::fromStdString(reply) << QByteArray(target) << box
                                << QByteArray::fromStdString(text) << whole << QByteArray(within)
                                << connections;
        };
        const auto prompt = [](const std::string& page) {
            return kPromptHead + page + kPromptTail;
        };

        row("same version", Reply200("2.1"), Box::Message, "No updates found.");
        // The body is not trimmed, so a trailing line feed or blank makes it differ from the
        // version.
        row("version and line feed", Reply200("2.1\n"), Box::Prompt, prompt("2.1\n"));
        row("version and blank", Reply200("2.1 "), Box::Prompt, prompt("2.1 "));
        row("older version", Reply200("2.0"), Box::Prompt, prompt("2.0"));
        row("markup shown as it came", Reply200("<b>3.0</b>"), Box::Prompt, prompt("<b>3.0</b>"));
        // An empty page shows no box, and neither does a 204 (next row), since every 2xx without
        // Location counts as success.
        row("empty body", Reply200(""), Box::None, "");
        row("204 no content", "HTTP/1.1 204 No Content\r\n\r\n", Box::None, "");
        // The interim reply is skipped, and only the later status line and headers decide.
        row("100 then 200", "HTTP/1.1 100 Continue\r\n\r\n" + Reply200("2.2"), Box::Prompt,
            prompt("2.2"));
        // Exactly 64 KiB is accepted and one byte more is refused (see below), so the cap is
        // inclusive.
        row("body at the cap", Reply200(std::string(64 * 1024, '9')), Box::Prompt,
            prompt(std::string(64 * 1024, '9')));

        // The box ends with the status line as sent, without its line end, including a custom
        // reason phrase.
        row("404", "HTTP/1.0 404 Gone Fishing\r\nContent-Length: 3\r\n\r\n2.2", Box::FetchError,
            kServerDown + "HTTP/1.0 404 Gone Fishing");
        row("100 then 404", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n",
            Box::FetchError, kServerDown + "HTTP/1.1 404 Not Found");
        row("500", "HTTP/1.1 500 Broken Today\r\nContent-Length: 3\r\n\r\n2.2", Box::FetchError,
            kOffline + "HTTP/1.1 500 Broken Today");
        // Redirects are not followed, and a 3xx is no success.
        row("301",
            "HTTP/1.1 301 Moved Permanently\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n",
            Box::FetchError, kOffline + "HTTP/1.1 301 Moved Permanently");
        row("302", "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: 3\r\n\r\n2.2",
            Box::FetchError, kOffline + "HTTP/1.1 302 Found");
        // A Location header, matched without regard to case, turns even a 200 into a failure.
        row("200 with Location",
            "HTTP/1.1 200 OK\r\nlocation: /moved\r\nContent-Length: 3\r\n\r\n2.2", Box::FetchError,
            kOffline + "HTTP/1.1 200 OK");

        // A reply that is no success is answered by its status, whatever body follows.
        const std::string overCap(1024 * 1024, 'x');
        const std::string tenMB = "Content-Length: 10000000\r\n\r\n";
        const std::string notFound = "HTTP/1.1 404 Not Found\r\n";
        // The reply is judged at the end of its headers and the transfer stops there, so the
        // oversized or missing body never matters.
        row("404 over the cap", notFound + "Content-Length: 1048576\r\n\r\n" + overCap,
            Box::FetchError, kServerDown + "HTTP/1.1 404 Not Found");
        // The server holds the connection, so the test ends only because the fetch stops at the
        // headers.
        row("404 announcing 10 MB that never come", kHeld + notFound + tenMB, Box::FetchError,
            kServerDown + "HTTP/1.1 404 Not Found");
        row("404 chunked over the cap",
            notFound + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(overCap), Box::FetchError,
            kServerDown + "HTTP/1.1 404 Not Found");
        row("100 then 404 over the cap",
            "HTTP/1.1 100 Continue\r\n\r\n" + notFound + tenMB + overCap, Box::FetchError,
            kServerDown + "HTTP/1.1 404 Not Found");
        row("500 over the cap, no length",
            "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n\r\n" + overCap,
            Box::FetchError, kOffline + "HTTP/1.1 500 Internal Server Error");
        row("301 over the cap",
            "HTTP/1.1 301 Moved Permanently\r\nLocation: /moved\r\n" + tenMB + overCap,
            Box::FetchError, kOffline + "HTTP/1.1 301 Moved Permanently");

        // Content-Length 65537 exceeds the cap and is refused at the headers. The text is
        // libcurl's message for CURLE_FILESIZE_EXCEEDED.
        row("body over the cap", Reply200(std::string(64 * 1024 + 1, '9')), Box::FetchError,
            kOffline + "Maximum file size exceeded");
        // Without a length, the body callback stops the transfer as soon as the next piece would
        // pass the cap.
        row("body over the cap, no length",
            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200 * 1024, '9'),
            Box::FetchError, kOffline + "Maximum file size exceeded");
        row("body over the cap, chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(overCap),
            Box::FetchError, kOffline + "Maximum file size exceeded");
        // The announced 10 MB are refused at once, without waiting for bytes that never come.
        row("200 announcing 10 MB that never come", kHeld + "HTTP/1.1 200 OK\r\n" + tenMB,
            Box::FetchError, kOffline + "Maximum file size exceeded");
        // The text after the prefix comes from libcurl and varies, so only the prefix and a
        // non-empty rest are checked.
        row("reply cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n2.2", Box::FetchError,
            kOffline, false);
        row("closes at once", "close", Box::FetchError, kOffline, false);
        // Ends only through the whole-fetch bound, shortened to 1 s in outcomes().
        row("never answers", "never", Box::FetchError, kOffline, false, "timed out");
        // The scripted server is never contacted in these two rows, so it accepts no connections.
        row("refused connection", "", Box::FetchError, kOffline, false, "", "refused", 0);
        row("host that never resolves", "", Box::FetchError, kOffline, false, "",
            "quillmere.invalid", 0);
    }
    void outcomes() {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, target);
        QFETCH(Box, box);
        QFETCH(QByteArray, text);
        QFETCH(bool, wholeText);
        QFETCH(QByteArray, within);
        QFETCH(int, connections);

        ScriptedHttpServer server;
        // "never", "close" and the kHeld prefix select server modes; any other reply is sent as
        // raw bytes.
        if (reply == "never")
            server.NeverAnswer();
        else if (reply == "close")
            server.CloseAtOnce();
        else if (reply.startsWith(kHeld))
            server.ReplyAndHold(reply.sliced(qsizetype(kHeld.size())).toStdString());
        else
            server.Reply(reply.toStdString());
        std::string host = kHost;
        // The server is the default target; "refused" points port 80 at the refusing port instead,
        // and any other target replaces the host.
        update::testing::SetPort80Target(server.Port());
        if (target == "refused")
            update::testing::SetPort80Target(refused_.Port());
        else if (target != "server")
            host = target.toStdString();
        // Failures that only a bound ends must not hold the test for the real 30 s; the others
        // keep the real bounds, so that a busy machine cannot make them fail.
        if (reply == "never" || host != kHost)
            update::testing::SetTimeBounds(1000ms, 1000ms);
        // Counts pages opened; every prompt is answered No, so none may open.
        int opened = 0;
        app::testing::SetShellHandler([&](QWidget*, const QString&) { ++opened; });
        test_support::ScriptedBoxes boxes;
        boxes.Answer(app::ButtonNo);

        auto updater = UpdateChecker::Create();
        QVERIFY(updater);
        updater->CheckForUpdate(nullptr, kVersion, host, kPath, kProgramPage);
        // Destroys the checker before the checks, so cleanup finds no live checker.
        updater.reset();

        if (box == Box::None) {
            QCOMPARE(boxes.Shown().size(), std::size_t(0));
        } else {
            QCOMPARE(boxes.Shown().size(), std::size_t(1));
            const app::BoxRequest& shown = boxes.Shown().front();
            VerifyBoxIs(shown, box);
            if (wholeText) {
                QCOMPARE(shown.text, text.toStdString());
            } else {
                QVERIFY2(shown.text.starts_with(text.toStdString()), shown.text.c_str());
                QVERIFY2(shown.text.size() > std::size_t(text.size()), "no error text");
            }
            QVERIFY2(shown.text.find(within.toStdString()) != std::string::npos,
                     shown.text.c_str());
        }
        QCOMPARE(opened, 0);
        // Exactly one connection per served row shows that no redirect is followed and no retry is
        // made.
        QCOMPARE(server.Connections(), connections);
    }

    // A host whose lookup never ends holds the check no longer than the connect bound: libcurl
    // leaves the lookup's thread to end by itself and the check fails with libcurl's message,
    // while the lookup is still blocked.
    void unresolvedHostEndsAtTheConnectBound() {
        // HeldLookup blocks the fake resolver for BlackHole until released.
        fake_resolver::HeldLookup lookup;
        // Only the connect bound is shortened; the zero whole bound is what cleanup also sets.
        update::testing::SetTimeBounds(1000ms, 0ms);
        test_support::ScriptedBoxes boxes;

        UpdateChecker().CheckForUpdate(nullptr, kVersion, fake_resolver::BlackHole, kPath,
                                       kProgramPage);

        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        const std::string& text = boxes.Shown().front().text;
        // libcurl's message follows the prefix and names the elapsed time.
        QVERIFY2(text.starts_with(kOffline + "Resolving timed out after "), text.c_str());
        // The lookup is still blocked, and its thread was detached rather than joined. Release
        // lets it end before the test returns.
        QVERIFY(lookup.Blocked());
        QVERIFY(lookup.Detached());
        QVERIFY(!lookup.Joined());
        QVERIFY(lookup.Release());
    }

    // Without libcurl the check names the library that is missing, with the loader's text after
    // it, instead of blaming the network; the checker is made and counted as usual.
    void withoutLibcurl_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QByteArray>("error"); // how the box's text ends
        // dlopen fails, and the text is the loader's error for the missing file.
        QTest::newRow("no such library")
            << QByteArray("libcurl-missing.so.4")
            << QByteArray("libcurl-missing.so.4: cannot open shared object file: No such file or "
                          "directory");
        // libc.so.6 opens, but curl_global_init, the first function looked up, is absent, so
        // dlsym's error names it.
        QTest::newRow("a library without libcurl's functions")
            << QByteArray("libc.so.6") << QByteArray(": undefined symbol: curl_global_init");
    }
    void withoutLibcurl() {
        QFETCH(QByteArray, library);
        QFETCH(QByteArray, error);
        // LoadCurlFrom forgets the loaded library, so the next client loads this file instead.
        update::testing::LoadCurlFrom(library.toStdString());
        test_support::ScriptedBoxes boxes;

        auto updater = UpdateChecker::Create();
        QVERIFY(updater);
        // Counted despite the missing library, because the client only keeps the load error and
        // reports it when Get runs.
        QCOMPARE(update::UpdateChecker::LiveCount(), 1);
        updater->CheckForUpdate(nullptr, kVersion, kHost, kPath, kProgramPage);
        updater.reset();

        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        const app::BoxRequest& shown = boxes.Shown().front();
        VerifyBoxIs(shown, Box::FetchError);
        const std::string head = "Unable to check for updates: the library " +
                                 library.toStdString() + " could not be loaded. Error : ";
        QVERIFY2(shown.text.starts_with(head), shown.text.c_str());
        QVERIFY2(shown.text.ends_with(error.toStdString()), shown.text.c_str());
    }

    // A libcurl before 7.85 knows no CURLOPT_PROTOCOLS_STR: the check limits the protocols with
    // the older bitmask instead, and sends and answers as with a newer libcurl.
    void libcurlWithoutProtocolsStr() {
        // This library rejects CURLOPT_PROTOCOLS_STR, so Get falls back to the CURLOPT_PROTOCOLS
        // bitmask.
        update::testing::LoadCurlFrom(CURL_BEFORE_PROTOCOLS_STR);
        ScriptedHttpServer server;
        server.Reply(Reply200(kVersion));
        update::testing::SetPort80Target(server.Port());
        test_support::ScriptedBoxes boxes;

        UpdateChecker().CheckForUpdate(nullptr, kVersion, kHost, kPath, kProgramPage);

        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        QCOMPARE(boxes.Shown().front().text, std::string("No updates found."));
        QCOMPARE(server.Requests(), std::vector<std::string>{ExpectedRequest(kHost)});
        // RTLD_NOLOAD succeeds only if the checker already loaded this file. dlclose drops just
        // this extra reference, since the loader never closes its own.
        void* const library = ::dlopen(CURL_BEFORE_PROTOCOLS_STR, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(library);
        const auto protocolsGiven =
            reinterpret_cast<long (*)()>(::dlsym(library, "ProtocolsGiven"));
        ::dlclose(library);
        QVERIFY(protocolsGiven);
        // ProtocolsGiven reports the bitmask the library received: HTTP only.
        QCOMPARE(protocolsGiven(), long(CURLPROTO_HTTP));
    }

    // The fetch waits off the GUI thread: while its lookup is held, timers fire and a second
    // checker is refused as usual; the check then ends as it would have without the wait.
    void messagesHandledWhileTheFetchWaits() {
        fake_resolver::HeldLookup lookup;
        test_support::ScriptedBoxes boxes;
        bool handled = false;
        bool secondCheckerMade = true;
        bool released = false;
        // Runs while the lookup is held and the fetch waits. The refused second checker shows the
        // first box, and releasing lets the fake resolver fail the lookup.
        lookup.WhenBlocked([&] {
            handled = true;
            secondCheckerMade = UpdateChecker::Create() != nullptr;
            released = lookup.Release();
        });

        auto updater = UpdateChecker::Create();
        QVERIFY(updater);
        updater->CheckForUpdate(nullptr, kVersion, fake_resolver::BlackHole, kPath, kProgramPage);
        updater.reset();

        QVERIFY(handled);
        QVERIFY(!secondCheckerMade);
        QVERIFY(released);
        // The refusal box comes before the fetch's error box.
        QCOMPARE(boxes.Shown().size(), std::size_t(2));
        QCOMPARE(boxes.Shown()[0].text, std::string("Max Updaters created"));
        VerifyBoxIs(boxes.Shown()[0], Box::Message);
        VerifyBoxIs(boxes.Shown()[1], Box::FetchError);
        QCOMPARE(boxes.Shown()[1].text,
                 kOffline + "Could not resolve host: " + fake_resolver::BlackHole);
    }

    // Yes opens the program's page once, for the window that asked; No opens nothing.
    void answerToPrompt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("opens");
        // Answers are stored as int because the column is int.
        QTest::newRow("yes") << int(app::ButtonYes) << 1;
        QTest::newRow("no") << int(app::ButtonNo) << 0;
    }
    void answerToPrompt() {
        QFETCH(int, answer);
        QFETCH(int, opens);
        ScriptedHttpServer server;
        server.Reply(Reply200("2.2"));
        update::testing::SetPort80Target(server.Port());
        std::vector<std::pair<QWidget*, QString>> opened;
        app::testing::SetShellHandler(
            [&](QWidget* window, const QString& address) { opened.emplace_back(window, address); });
        test_support::ScriptedBoxes boxes;
        boxes.Answer(answer);
        QWidget owner;

        // The prompt's owner window is what the shell handler must receive.
        UpdateChecker().CheckForUpdate(&owner, kVersion, kHost, kPath, kProgramPage);

        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        QCOMPARE(int(opened.size()), opens);
        if (opens) {
            QCOMPARE(opened.front().first, &owner);
            QCOMPARE(opened.front().second, kProgramPage);
        }
    }

    void onlyOneCheckerAtATime() {
        test_support::ScriptedBoxes boxes;
        auto first = UpdateChecker::Create();
        QVERIFY(first);
        QCOMPARE(update::UpdateChecker::LiveCount(), 1);
        QVERIFY(boxes.Shown().empty());

        // A second checker is refused with a message box while the first lives, and the count
        // stays at one.
        QVERIFY(!UpdateChecker::Create());
        QCOMPARE(update::UpdateChecker::LiveCount(), 1);
        QCOMPARE(boxes.Shown().size(), std::size_t(1));
        QCOMPARE(boxes.Shown().front().text, std::string("Max Updaters created"));
        VerifyBoxIs(boxes.Shown().front(), Box::Message);

        first.reset();
        QCOMPARE(update::UpdateChecker::LiveCount(), 0);
        // The returned checker is destroyed at the end of this statement, so none is alive at
        // cleanup.
        QVERIFY(UpdateChecker::Create());
        QCOMPARE(boxes.Shown().size(), std::size_t(1));
    }

    // A checker whose HTTP client cannot be made is not counted, and its error reaches the
    // caller; the next checker is made as usual.
    void failedClientIsNotCounted() {
        test_support::ScriptedBoxes boxes;
        // Only the next HttpClient throws; the flag is cleared as it is used.
        update::testing::FailNextClient();
        QVERIFY_THROWS_EXCEPTION(base::AppError, UpdateChecker::Create());
        QCOMPARE(update::UpdateChecker::LiveCount(), 0);
        QVERIFY(UpdateChecker::Create());
        // The failed creation shows no box; its error reaches only the caller.
        QVERIFY(boxes.Shown().empty());
    }
};

QUILLMERE_TEST_MAIN(TestUpdater)
#include "test_updater.moc"
