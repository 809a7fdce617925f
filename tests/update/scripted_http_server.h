#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 and an ephemeral port, for the tests of the update check.
// It runs on its own thread, because the check's caller waits until the fetch has ended. Each
// connection is served by the script in force when it arrives, and every request is recorded as
// its bytes.
class ScriptedHttpServer {
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int Port() const { return port_; }

    // Reads the request, sends these bytes as they are, and closes the connection.
    void Reply(std::string bytes);
    // Reads the request, sends these bytes, and then holds the connection until the client
    // closes it: what the bytes announce never comes.
    void ReplyAndHold(std::string bytes);
    // Reads the request and then says nothing, until the client gives up.
    void NeverAnswer();
    // Closes each connection as soon as it is accepted, reading nothing.
    void CloseAtOnce();

    // The bytes of each request received so far (up to the empty line that ends its headers).
    std::vector<std::string> Requests() const;
    // How many connections were accepted so far.
    int Connections() const;

private:
    enum class Mode { Reply, ReplyAndHold, CloseAtOnce };

    void Run();
    void Serve(int client);
    // Reads until the end of the request's headers, the client's end, or a stop; false on stop.
    bool ReadRequest(int client, std::string& request);
    // Waits until fd is readable; false when the server is being stopped instead.
    bool WaitReadable(int fd);

    int listenFd_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    Mode mode_ = Mode::Reply;
    std::string reply_;
    std::vector<std::string> requests_;
    int connections_ = 0;

    std::thread thread_;
};
