#include "tests/support/LocalHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace testing_support {

struct LocalHttpServer::Impl {
    QTcpServer server;
    std::map<std::string, Response> routes;
    std::map<std::string, int> counts;
    int total = 0;
    // Connections kept open without an answer; the client may close them first, so they are guarded.
    std::vector<QPointer<QTcpSocket>> held;

    void handle(QTcpSocket* socket)
    {
        // The buffer lives as long as the connection's handler does.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->deleteLater(); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            QList<QByteArray> parts = head.split('\n').value(0).trimmed().split(' ');
            bool isHead = parts.value(0) == "HEAD";
            std::string path = parts.size() > 1 ? parts[1].toStdString() : "/";
            ++total;
            ++counts[path];
            auto found = routes.find(path);
            Response response
                = found != routes.end() ? found->second : Response { 404, "text/plain", "not found", {}, false };
            if (response.neverAnswer) {
                held.push_back(socket);
                return;
            }
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
            reply += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
            reply += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(response.body.size())) + "\r\n";
            for (const auto& [name, value] : response.headers)
                reply += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
            reply += "Connection: close\r\n\r\n";
            // A HEAD request and the statuses that carry no content get no body.
            bool noBody = isHead || response.status / 100 == 1 || response.status == 204 || response.status == 304;
            if (!noBody)
                reply += QByteArray::fromStdString(response.body);
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }
};

LocalHttpServer::LocalHttpServer()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&m_impl->server, &QTcpServer::newConnection, &m_impl->server, [this] {
        while (QTcpSocket* socket = m_impl->server.nextPendingConnection())
            m_impl->handle(socket);
    });
}

LocalHttpServer::~LocalHttpServer()
{
    for (const QPointer<QTcpSocket>& socket : m_impl->held) {
        if (socket)
            socket->abort();
    }
}

void LocalHttpServer::serve(const std::string& path, Response response)
{
    m_impl->routes[path] = std::move(response);
}

std::string LocalHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

int LocalHttpServer::port() const
{
    return m_impl->server.serverPort();
}

int LocalHttpServer::requestCount() const
{
    return m_impl->total;
}

int LocalHttpServer::requestCount(const std::string& path) const
{
    auto found = m_impl->counts.find(path);
    return found == m_impl->counts.end() ? 0 : found->second;
}

int LocalHttpServer::closedPort()
{
    // Bind, read the port, close: nothing listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    int port = probe.serverPort();
    probe.close();
    return port;
}

std::string samplePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 136, 168));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace testing_support
