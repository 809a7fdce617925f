/*
 * Runs a loopback HTTP server on one background thread, which serves connections one after
 * another, each by the mode and reply that the test set last. The test's thread and the server
 * share mode_, reply_, requests_ and connections_ under mutex_. A byte written to the stop pipe
 * wakes every wait, so the destructor can join the thread.
 */
#include "tests/update/scripted_http_server.h"

#include "base/unique_fd.h"

#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The client may hang up while we send (a body over its cap): no SIGPIPE then.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer() {
    int stopPipe[2];
    if (::pipe2(stopPipe, O_CLOEXEC) != 0)
        qFatal("cannot make the server's stop pipe");
    stopRead_ = stopPipe[0];
    stopWrite_ = stopPipe[1];

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts last, once every descriptor that it uses exists.
    thread_ = std::thread([this] { Run(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    const char stop = 's';
    if (::write(stopWrite_, &stop, 1) != 1)
        qFatal("cannot stop the server");
    // Joining before closing keeps the thread from using closed descriptors.
    thread_.join();
    ::close(listenFd_);
    ::close(stopRead_);
    ::close(stopWrite_);
}

void ScriptedHttpServer::Reply(std::string bytes) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Reply;
    reply_ = std::move(bytes);
}

void ScriptedHttpServer::ReplyAndHold(std::string bytes) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::ReplyAndHold;
    reply_ = std::move(bytes);
}

void ScriptedHttpServer::NeverAnswer() {
    // An empty reply sends nothing and holds the connection open.
    ReplyAndHold({});
}

void ScriptedHttpServer::CloseAtOnce() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::CloseAtOnce;
}

std::vector<std::string> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int ScriptedHttpServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool ScriptedHttpServer::WaitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopRead_, POLLIN, 0}};
    int ready;
    do {
        ready = ::poll(fds, 2, -1);
    } while (ready < 0 && errno == EINTR);
    // False when the stop pipe is readable, even if fd is readable too, or when poll fails.
    return ready > 0 && (fds[1].revents & POLLIN) == 0;
}

void ScriptedHttpServer::Run() {
    while (WaitReadable(listenFd_)) {
        base::UniqueFd client(::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC));
        if (client.Get() >= 0)
            Serve(client.Get());
    }
}

void ScriptedHttpServer::Serve(int client) {
    Mode mode;
    std::string reply;
    {
        std::lock_guard lock(mutex_);
        ++connections_;
        // Copied under the lock, so a mode set while a connection is being served applies from the
        // next connection on.
        mode = mode_;
        reply = reply_;
    }
    // The connection is counted, but nothing is read or sent.
    if (mode == Mode::CloseAtOnce)
        return;

    std::string request;
    if (!ReadRequest(client, request))
        return;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    SendAll(client, reply);
    if (mode == Mode::Reply)
        return;
    // Hold the connection until the client closes it.
    char buffer[4096];
    // Ends when the client closes, recv fails, or the server stops.
    while (WaitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
    }
}

bool ScriptedHttpServer::ReadRequest(int client, std::string& request) {
    char buffer[4096];
    // Only headers are read, up to the blank line or 64 KiB. A hang-up ends the read with whatever
    // came, which is still recorded and answered.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!WaitReadable(client))
            return false;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, std::size_t(n));
    }
    return true;
}
