#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) that serves fixed answers by path
// and counts the requests it receives. It runs on the test's own event loop.
class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string contentType = "application/octet-stream";
        std::string body;
        std::map<std::string, std::string> headers;
        bool neverAnswer = false; // keeps the connection open without answering (a time-out)
        // Answers only once releaseHeld() is called (a slow server).
        bool held = false;
        // Sends the body in chunks (Transfer-Encoding: chunked, no Content-Length); endless repeats it until
        // the client closes the connection.
        bool chunked = false;
        bool endless = false;
        // A Content-Length to declare instead of the body's own; the connection then stays open after the body.
        std::optional<std::uint64_t> declaredLength = std::nullopt;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void serve(const std::string& path, Response response);
    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path) const;
    int port() const;

    // Answers the requests held so far.
    void releaseHeld();

    int requestCount() const;
    int requestCount(const std::string& path) const;

    // A port on 127.0.0.1 on which nothing listens (a refused connection).
    static int closedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Small valid pictures for serving.
std::string samplePng(int width = 64, int height = 48);
// A PNG of one colour (samplePng's) written row by row, so that one of any size is made without holding
// its pixels: 8000 by 8000 pixels take about 200 KB.
std::string solidPng(int width, int height);

} // namespace testing_support
