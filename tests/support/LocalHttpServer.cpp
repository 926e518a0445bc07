/*
 * A loopback HTTP/1.1 server for tests. The constructor binds a listening socket on a port the
 * kernel picks and starts a thread in run(). That thread polls the listener and a wake pipe and
 * handles accepted connections one at a time. handle() reads and parses the request head, looks up
 * a canned Reply by path, records the request, wakes any waiters, and then either answers and
 * closes or keeps the socket open for a silent path. m_replies and m_requests are shared with the
 * test thread under m_mutex. close() wakes and joins the thread before it closes the silent
 * sockets and the descriptors.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

// readHead stops asking for more once the head reaches 64 KiB, even without a blank line, so one
// connection cannot grow memory without bound; a single recv may still take it up to 4095 bytes
// past the limit.
constexpr std::size_t kMaximumHead = 64 * 1024;

// Only the listed codes get their usual phrase; any other code gets the word "Status", so 418 is
// sent as "HTTP/1.1 418 Status".
std::string reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Returns 0 to 15 for a hex digit of either case and -1 otherwise, which lets formDecode leave a
// malformed escape as typed.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one query name or value: "+" becomes a space and "%" with two hex digits becomes one
// byte. For example, "a+b%41c" gives "a bAc": at i=3 the escape yields 65, and i skips past both
// digits. "%zz" is copied unchanged.
std::string formDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    // Header names are lowered so that tests can look them up in one case.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(std::string_view text)
{
    // Strips spaces and tabs from both ends. For "  a b\t", first is 2 and last is 4, which gives
    // "a b". A value that is empty or all blanks gives "".
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The head of one request, read until its blank line (at most two seconds).
std::string readHead(int connection)
{
    std::string head;
    // One two-second budget covers all reads; the time left is recomputed before each poll, so a
    // client that trickles bytes cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buffer[4096];
    // Ends at the blank line, the size cap, the deadline, a closed peer or an error, and returns
    // whatever arrived, which may be partial or empty.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaximumHead) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd wait{connection, POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0)
            break;
        // One recv may bring part of the head, or bytes past the blank line; those extra bytes
        // stay in head but parseHead stops at the blank line.
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
        // A request line starts with a method; anything else (a TLS hello) is not HTTP.
        if (!std::isupper(static_cast<unsigned char>(head.front())))
            break;
    }
    return head;
}

// Example: "GET /a?x=1&y HTTP/1.1" gives method "GET", target "/a?x=1&y", path "/a", query
// "x=1&y", and parameters x="1", y="". A repeated parameter or header name keeps its last value.
LocalHttpServer::Request parseHead(const std::string& head)
{
    LocalHttpServer::Request request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // Without a space, target and path stay empty, so handle finds a reply only if the empty path
    // was served.
    if (firstSpace != std::string::npos)
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) {
        request.query = request.target.substr(question + 1);
        std::string_view rest = request.query;
        while (!rest.empty()) {
            // Clamping to size lets the last pair, which has no "&" after it, take the rest of the
            // query.
            const auto amp = std::min(rest.find('&'), rest.size());
            const std::string_view pair = rest.substr(0, amp);
            const auto equals = pair.find('=');
            // Each name and value is decoded only after splitting, so an encoded "&" or "=" inside
            // a value does not split it.
            request.parameters[formDecode(pair.substr(0, equals))] =
                equals == std::string_view::npos ? std::string() : formDecode(pair.substr(equals + 1));
            // Drops the pair and its "&". After the last pair this empties rest and ends the loop.
            rest.remove_prefix(std::min(amp + 1, rest.size()));
        }
    }
    // Each turn reads the line after the previous CRLF. It stops at the empty line that ends the
    // head; a head cut off without CRLF still has its last partial line parsed.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        if (line.empty())
            break;
        const auto colon = line.find(':');
        // Lines without a colon are skipped. "Content-Type:  text/plain" is stored as
        // "content-type" = "text/plain".
        if (colon != std::string::npos)
            request.headers[lowerCase(line.substr(0, colon))] = trimmed(std::string_view(line).substr(colon + 1));
    }
    return request;
}

void sendAll(int connection, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may write less than asked, hence the loop. MSG_NOSIGNAL turns a closed peer into an
        // error return instead of a SIGPIPE that would end the test process. On error the rest is
        // dropped.
        const ssize_t wrote = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += static_cast<std::size_t>(wrote);
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    // CLOEXEC on the socket, on each accepted connection and on the pipe keeps these descriptors
    // out of any process the tests start.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for any free port; getsockname then reads back the one chosen. Any
    // failed step throws.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("the local HTTP server could not listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // The thread starts last, once m_listener, m_wake and m_port are all set.
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread must be joined before the members go; a std::thread still joinable when destroyed
    // ends the program.
    close();
}

std::string LocalHttpServer::url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LocalHttpServer::serve(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    // Replaces any earlier reply for the same path. The server thread reads this map while it
    // handles a connection, hence the lock.
    m_replies[path] = std::move(reply);
}

void LocalHttpServer::serve(const std::string& path, int status, std::string body)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    serve(path, std::move(reply));
}

void LocalHttpServer::serveSilently(const std::string& path)
{
    Reply reply;
    reply.silent = true;
    serve(path, std::move(reply));
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while the server thread keeps
    // appending.
    return m_requests;
}

bool LocalHttpServer::waitForRequests(std::size_t count) const
{
    std::unique_lock lock(m_mutex);
    // True at once if count has already been reached; otherwise woken by handle's notify_all.
    // After two seconds it returns the predicate's final value.
    return m_received.wait_for(lock, std::chrono::seconds(2), [&] { return m_requests.size() >= count; });
}

void LocalHttpServer::close()
{
    // The byte written to the wake pipe makes run's poll return. Checking joinable lets a second
    // close(), such as the destructor's after an explicit one, skip this.
    if (m_thread.joinable()) {
        const char stop = 'x';
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    // m_silentConnections is only filled on the server thread, so it is closed here after the
    // join. Closing gives those clients end of stream.
    for (int connection : m_silentConnections)
        ::close(connection);
    m_silentConnections.clear();
    // Each descriptor is set to -1 so a later close() does not close a number the system has since
    // reused.
    for (int* fd : {&m_listener, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void LocalHttpServer::run()
{
    for (;;) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A failed poll, such as one cut short by a signal, is simply retried.
        if (::poll(waits, 2, -1) < 0)
            continue;
        // The wake pipe is checked first, so a stop request wins over a pending connection. Any
        // event on it, not only readable data, ends the thread.
        if (waits[1].revents != 0)
            return;
        if (waits[0].revents & POLLIN) {
            // Connections are handled one after another on this thread, so a client whose head
            // never completes holds up the next one for up to two seconds.
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                handle(connection);
        }
    }
}

void LocalHttpServer::handle(int connection)
{
    const std::string head = readHead(connection);
    Request request = parseHead(head);
    Reply reply;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        // Only the path selects the reply; the query does not. The reply is copied so the lock is
        // not held while sending.
        if (auto it = m_replies.find(request.path); it != m_replies.end()) {
            reply = it->second;
            known = true;
        }
        // Every connection is recorded, even with an unknown path or an unreadable head.
        // waitForRequests then counts it.
        m_requests.push_back(std::move(request));
    }
    m_received.notify_all();
    // An unknown path gets a default Reply with status 404, an empty body and no headers, not even
    // Content-Type.
    if (!known) {
        reply.status = 404;
        reply.headers.clear();
    }
    // The socket stays open until close(), so the client sees a connection that never answers.
    if (reply.silent) {
        m_silentConnections.push_back(connection);
        return;
    }
    // For serve("/a", 200, "{}") this sends "HTTP/1.1 200 OK", then "Content-Length: 2" and
    // "Connection: close", then "Content-Type: application/json", a blank line and "{}".
    std::string bytes = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    bytes += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "\r\n" + reply.body;
    sendAll(connection, bytes);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

} // namespace testsupport
