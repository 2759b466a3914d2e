#pragma once

#include <map>
#include <memory>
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
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void serve(const std::string& path, Response response);
    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path) const;
    int port() const;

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

} // namespace testing_support
