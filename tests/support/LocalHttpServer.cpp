/*
 * Answers HTTP requests over Qt sockets from a table of prepared responses, and builds PNG bytes
 * to put in them. Each connection collects bytes until the blank line that ends the request head,
 * then counts the request and looks up its path. The request is then answered, parked until
 * releaseHeld, or left silent. Connections and requests are taken in by signals, so the thread's
 * event loop must run. Routes are read when a request arrives, so serve must come first.
 */
#include "tests/support/LocalHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace testing_support {

struct LocalHttpServer::Impl {
    QTcpServer server;
    // Shared with the connections that send them, so that a large body is never copied.
    std::map<std::string, std::shared_ptr<const Response>> routes;
    std::map<std::string, int> counts;
    int total = 0;
    // Connections kept open without an answer; the client may close them first, so they are guarded.
    std::vector<QPointer<QTcpSocket>> held;
    // A parked request keeps the response chosen on arrival, so a later serve on the same path
    // does not change its answer. The socket pointer turns null once a client has left and its
    // socket is deleted.
    struct Waiting {
        QPointer<QTcpSocket> socket;
        std::shared_ptr<const Response> response;
        bool isHead;
    };
    std::vector<Waiting> waiting;

    static void answer(QTcpSocket* socket, const std::shared_ptr<const Response>& shared, bool isHead)
    {
        const Response& response = *shared;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        reply += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
        if (response.chunked)
            reply += "Transfer-Encoding: chunked\r\n";
        else
            reply += "Content-Length: "
                + QByteArray::number(static_cast<qulonglong>(response.declaredLength.value_or(response.body.size())))
                + "\r\n";
        for (const auto& [name, value] : response.headers)
            reply += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        socket->write(reply);
        // A HEAD request and the statuses that carry no content get no body.
        bool noBody = isHead || response.status / 100 == 1 || response.status == 204 || response.status == 304;
        if (noBody) {
            socket->disconnectFromHost();
            return;
        }
        // The body goes out in pieces as the socket drains, so that a large or endless one never sits in memory
        // twice.
        struct Body {
            // Owning the response keeps its bytes alive when serve replaces the route in
            // mid-transfer.
            std::shared_ptr<const Response> response;
            std::size_t sent = 0;
            bool done = false;
            bool endless, keepOpen;
        };
        // An empty body cannot be endless, as the loop below would rewind it for ever without
        // writing. The connection stays open only when more is declared than the body holds: 100
        // declared for 40 bytes leaves the client waiting for 60.
        auto body = std::make_shared<Body>(Body { shared, 0, false, response.endless && !response.body.empty(),
            response.declaredLength && *response.declaredLength > response.body.size() });
        // Fills the socket until at least 256 KiB are queued, then returns; bytesWritten calls it
        // again once some have gone. A body of 150000 bytes goes out as 65536, 65536 and 18928.
        auto pump = [socket, body] {
            constexpr std::size_t piece = 64 * 1024;
            const std::string& bytes = body->response->body;
            const bool chunked = body->response->chunked;
            // A client that has gone takes no more: writing would fail without end.
            while (!body->done && socket->state() == QAbstractSocket::ConnectedState
                && socket->bytesToWrite() < qint64(4 * piece)) {
                if (body->sent == bytes.size()) {
                    if (!body->endless) {
                        if (chunked)
                            socket->write("0\r\n\r\n");
                        if (!body->keepOpen)
                            socket->disconnectFromHost();
                        // With keepOpen the socket stays connected and bytesWritten still fires,
                        // so this flag stops the ending from being written twice.
                        body->done = true;
                        return;
                    }
                    body->sent = 0;
                }
                std::size_t length = std::min(piece, bytes.size() - body->sent);
                // Wraps the bytes without copying them, which works because body owns the response
                // they belong to.
                QByteArray next = QByteArray::fromRawData(bytes.data() + body->sent, qsizetype(length));
                body->sent += length;
                // A chunk is its length in hexadecimal, the bytes and a line end; a full piece
                // starts with 10000.
                qint64 written = chunked
                    ? socket->write(QByteArray::number(qsizetype(length), 16) + "\r\n" + next + "\r\n")
                    : socket->write(next);
                if (written < 0)
                    return;
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    void handle(QTcpSocket* socket)
    {
        // The buffer lives as long as the connection's handler does.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->deleteLater(); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // The head may arrive in several reads; until its blank line is there, the buffer
            // keeps the part received.
            int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            // From "GET /a HTTP/1.1" the second part is the path. A query stays in it, so /a?x=1
            // is a different route and count from /a.
            QList<QByteArray> parts = head.split('\n').value(0).trimmed().split(' ');
            bool isHead = parts.value(0) == "HEAD";
            std::string path = parts.size() > 1 ? parts[1].toStdString() : "/";
            // Counted before the lookup, so unknown, held and unanswered requests are included.
            ++total;
            ++counts[path];
            auto found = routes.find(path);
            std::shared_ptr<const Response> response = found != routes.end()
                ? found->second
                : std::make_shared<const Response>(Response { 404, "text/plain", "not found", {} });
            // Tested before held, so neverAnswer wins when both are set.
            if (response->neverAnswer) {
                held.push_back(socket);
                return;
            }
            if (response->held) {
                waiting.push_back({ socket, std::move(response), isHead });
                return;
            }
            answer(socket, response, isHead);
        });
    }
};

LocalHttpServer::LocalHttpServer()
    : m_impl(std::make_unique<Impl>())
{
    // Port 0 lets the system pick a free one, which port() reads back.
    m_impl->server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    QObject::connect(&m_impl->server, &QTcpServer::newConnection, &m_impl->server, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied.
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

void LocalHttpServer::releaseHeld()
{
    // Taking the list out makes sure that each parked request is answered once, however often this
    // is called.
    std::vector<Impl::Waiting> waiting = std::move(m_impl->waiting);
    m_impl->waiting.clear();
    for (const Impl::Waiting& request : waiting) {
        if (request.socket)
            Impl::answer(request.socket, request.response, request.isHead);
    }
}

void LocalHttpServer::serve(const std::string& path, Response response)
{
    m_impl->routes[path] = std::make_shared<const Response>(std::move(response));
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

namespace {

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data, hence the joined
// body.
void appendChunk(std::string& png, std::string_view type, std::string_view data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type) + std::string(data);
    png += body;
    appendBigEndian(png,
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
            static_cast<uInt>(body.size()))));
}

} // namespace

// Feeds rows to zlib one at a time, so memory holds two rows and the compressed result, not the
// picture. Both sizes must be at least 1: the first pixel is written without a check, and the last
// row is what ends the stream.
std::string solidPng(int width, int height)
{
    // The first row holds the colour and then no change from the left (filter Sub); every later row no
    // change from the one above (filter Up): all zeros, which compress to almost nothing.
    const std::size_t rowLength = 1 + 3 * static_cast<std::size_t>(width);
    std::string first(rowLength, '\0');
    first[0] = 1;
    first[1] = 0;
    first[2] = static_cast<char>(136);
    first[3] = static_cast<char>(168);
    std::string later(rowLength, '\0');
    later[0] = 2;

    z_stream stream {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string compressed;
    std::string out(64 * 1024, '\0');
    auto feed = [&](const std::string& row, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = static_cast<uInt>(row.size());
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    for (int y = 0; y < height; ++y)
        feed(y == 0 ? first : later, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&stream);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the literal holds NUL bytes, at which a plain
    // conversion would stop.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace testing_support
