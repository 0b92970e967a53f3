/*
 * Serves prepared replies over TLS on the loopback address, for tests of an HTTPS client. One
 * thread accepts connections and starts a further thread for each, which reads a request, records
 * its path, picks the reply and sends it once nothing holds it back. mutex_ guards the routes, the
 * recorded requests, the open sockets and the hold and stop flags. changed_ is signalled on each
 * new request, on release and on stop, so it wakes both waiting tests and waiting replies. Each
 * reply closes its connection.
 */
#include "support/HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace {

// A peer that hangs up mid-reply must not end the test process: SIGPIPE is ignored while any
// server runs, and the previous handler is put back after the last one.
std::mutex pipeMutex;
// Number of running servers, guarded by pipeMutex. With two servers, only the step from 0 to 1
// installs the new handler and only the step from 1 to 0 restores the old one.
int pipeUsers = 0;
void (*previousPipeHandler)(int) = SIG_DFL;

void ignoreBrokenPipes() {
    std::lock_guard<std::mutex> lock(pipeMutex);
    if (pipeUsers++ == 0) previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
}

void restoreBrokenPipes() {
    std::lock_guard<std::mutex> lock(pipeMutex);
    if (--pipeUsers == 0) std::signal(SIGPIPE, previousPipeHandler);
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Loops because a write may take only part of the data. A size of 0 succeeds without calling
// SSL_write, which matters for replies that send no body.
bool writeAll(SSL* ssl, const char* data, std::size_t size) {
    while (size > 0) {
        const int written = SSL_write(ssl, data, static_cast<int>(size));
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The path of the request line "GET /path HTTP/1.1", read up to the end of the headers.
std::string readRequestPath(SSL* ssl) {
    std::string head;
    char buffer[1024];
    // The size limit stops a client that never ends its headers; the last read can take the text
    // up to 1023 bytes past it.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        // An empty path tells serve() that there is no request to record or answer.
        if (got <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t start = head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the result is the 2 characters from
    // position 4, "/a".
    const std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
}

}  // namespace

struct HttpsTestServer::Tls {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context{SSL_CTX_new(TLS_server_method()),
                                                              SSL_CTX_free};
};

HttpsTestServer::HttpsTestServer(const ServerIdentity& identity) : tls_(std::make_unique<Tls>()) {
    std::unique_ptr<BIO, decltype(&BIO_free)> certificateBio(
        BIO_new_mem_buf(identity.certificatePem.data(),
                        static_cast<int>(identity.certificatePem.size())),
        BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
        BIO_new_mem_buf(identity.privateKeyPem.data(),
                        static_cast<int>(identity.privateKeyPem.size())),
        BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr), X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // The certificate goes in first, so that loading the key also checks that the two belong
    // together. Unreadable PEM text shows up here as a null pointer.
    if (!tls_->context || !certificate || !key ||
        SSL_CTX_use_certificate(tls_->context.get(), certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(tls_->context.get(), key.get()) != 1) {
        throw std::runtime_error("test server: bad identity");
    }

    listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below; servers running
    // side by side therefore do not collide.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenSocket_ < 0 ||
        bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket_, 64) != 0 ||
        getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        if (listenSocket_ >= 0) close(listenSocket_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    ignoreBrokenPipes();
    // Started last, because the new thread at once uses the socket and the other members.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpsTestServer::~HttpsTestServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Shutting a socket down ends a blocked handshake, read or write, so its thread can
        // finish; the descriptor itself is closed by serve().
        for (int socket : openSockets_) shutdown(socket, SHUT_RDWR);
    }
    changed_.notify_all();
    // Only the accepting thread adds to connections_, so once it has ended the list can no longer
    // grow while the loop below joins its entries.
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    close(listenSocket_);
    restoreBrokenPipes();
}

std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpsTestServer::route(const std::string& path, TestReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an earlier reply for the same path. A request already being served keeps the copy
    // it took.
    routes_[path] = std::move(reply);
}

void HttpsTestServer::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void HttpsTestServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        // Stays set from then on: a reply's own held flag no longer stops it after the first
        // release, while a later hold() still stops every reply.
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<std::string> HttpsTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Counts requests when their headers have been read, before any reply goes out, so it also works
// while replies are held. Returns false if the time runs out first.
bool HttpsTestServer::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void HttpsTestServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listenSocket_, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stopping_ check even when no client
        // connects.
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int socket = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Entered before the thread starts, so serve() always finds its socket in the set when it
        // removes it.
        openSockets_.insert(socket);
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

// Expects the caller to hold mutex_. The reply is returned by value, so it can be used after the
// lock is gone; an unknown path gets a 404.
TestReply HttpsTestServer::replyFor(const std::string& path) const {
    const auto route = routes_.find(path);
    if (route != routes_.end()) return route->second;
    TestReply missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

void HttpsTestServer::serve(int socket) {
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(tls_->context.get()), SSL_free);
    SSL_set_fd(ssl.get(), socket);
    std::string path;
    if (SSL_accept(ssl.get()) == 1) path = readRequestPath(ssl.get());

    TestReply reply;
    bool answer = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!path.empty()) {
            requests_.push_back(path);
            reply = replyFor(path);
            // Signalled before the wait below, so a test can see that the request arrived while
            // its reply is still held.
            changed_.notify_all();
            // A reply goes on when the server is not held and the reply is either not marked held
            // or release() has been called. Stopping overrides both, so the destructor is not left
            // waiting.
            changed_.wait(lock,
                          [&] { return stopping_ || (!held_ && (!reply.held || released_)); });
            // The delay starts only after the hold has ended, and the wait gives up the lock so
            // other connections can proceed.
            if (reply.delayMs > 0) {
                changed_.wait_for(lock, std::chrono::milliseconds(reply.delayMs),
                                  [&] { return stopping_; });
            }
            answer = !stopping_;
        }
    }
    if (answer) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                           "\r\nConnection: close\r\n";
        if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
        if (reply.announceLength) {
            // Announces the full body even when fewer bytes are sent: a 1000-byte body with
            // sentBytes 400 promises 1000 and delivers 400, which the client sees as a broken
            // download.
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        }
        head += "Content-Type: image/jpeg\r\n\r\n";
        const std::size_t bodyBytes = std::min(reply.sentBytes, reply.body.size());
        if (writeAll(ssl.get(), head.data(), head.size())) {
            writeAll(ssl.get(), reply.body.data(), bodyBytes);
        }
        // The TLS closing message is sent only after a full body, so a shortened reply ends
        // abruptly instead of looking complete.
        if (bodyBytes == reply.body.size()) SSL_shutdown(ssl.get());
    }
    // Removal and close share one lock, so the destructor cannot shut down a descriptor number
    // that has already been closed and perhaps reused. SSL_set_fd leaves the socket's ownership
    // here, so freeing the SSL object does not close it again.
    std::lock_guard<std::mutex> lock(mutex_);
    openSockets_.erase(socket);
    close(socket);
}
