#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A real HTTP/1.1 server for tests of web services. It listens on 127.0.0.1 on
// a port the system picks, on a thread of its own, so it answers whatever
// event loop the test runs. Each path gets a canned reply (a path without one
// gets 404); every request is recorded. A silent path takes the request and
// never answers, until the server is closed. Toolkit-free.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Sent after Content-Length and Connection.
        std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}};
        // Takes the request and sends nothing back.
        bool silent = false;
    };

    struct Request {
        std::string method;
        // The request target as sent, query included.
        std::string target;
        std::string path;
        // The query as sent, still encoded.
        std::string query;
        // The query's parameters, form-decoded ("+" is a space).
        std::map<std::string, std::string> parameters;
        // Names in lower case.
        std::map<std::string, std::string> headers;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string url() const;

    void serve(const std::string& path, Reply reply);
    void serve(const std::string& path, int status, std::string body);
    void serveSilently(const std::string& path);

    // Every request received so far, oldest first.
    std::vector<Request> requests() const;
    // Waits until `count` requests have come (at most two seconds); false if they did not.
    bool waitForRequests(std::size_t count) const;

    // Stops listening and drops every connection; the port then refuses.
    void close();

private:
    void run();
    void handle(int connection);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<int> m_silentConnections;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    std::map<std::string, Reply> m_replies;
    std::vector<Request> m_requests;
};

} // namespace testsupport
