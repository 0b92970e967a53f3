// HttpsTestServer: a real HTTPS server on 127.0.0.1 (a free port) for download tests and
// benchmarks. Routes are scripted per path; every request is logged; replies can be held until
// released, paced, cut short or sent without a length. Each connection runs on its own thread
// and gets one reply, then the server closes it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TestCertificates.h"

/// What the server answers at one path.
struct TestReply {
    int status = 200;
    std::string body;
    std::string location;                       // sent as a Location header when not empty
    std::size_t sentBytes = std::string::npos;  // fewer than the body: a reply cut short
    bool announceLength = true;  // false: no Content-Length, the end of the body is the close
    int delayMs = 0;             // waited before the reply
    bool held = false;           // waits for release(), like every reply after hold()
};

/// A 302 to `location`.
inline TestReply redirectReply(const std::string& location) {
    TestReply reply;
    reply.status = 302;
    reply.location = location;
    return reply;
}

/// A 200 with `body`.
inline TestReply bodyReply(std::string body) {
    TestReply reply;
    reply.body = std::move(body);
    return reply;
}

class HttpsTestServer {
public:
    /// Listens on 127.0.0.1 with `identity` as its certificate.
    explicit HttpsTestServer(const ServerIdentity& identity);
    /// Releases held replies, closes every connection and joins its threads.
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    /// The port it listens on.
    int port() const { return port_; }
    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path = "") const;
    /// The reply at `path` from now on (unrouted paths answer 404).
    void route(const std::string& path, TestReply reply);
    /// Every reply waits from now on until release().
    void hold();
    /// Sends every held reply, and replies at once from now on.
    void release();
    /// The paths requested so far, in arrival order.
    std::vector<std::string> requests() const;
    /// Waits until at least `count` requests have arrived (false after `timeoutMs`).
    bool waitForRequests(std::size_t count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve(int socket);
    TestReply replyFor(const std::string& path) const;

    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listenSocket_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, TestReply> routes_;
    std::vector<std::string> requests_;
    std::set<int> openSockets_;
    bool held_ = false;      // every reply waits
    bool released_ = false;  // release() has run: replies marked held go out
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};
