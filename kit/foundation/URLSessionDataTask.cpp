/*
 * Runs one HTTP load through Qt and turns the reply into data with a response, or into an error.
 * resume() leads to start(), which sends the request; the reply's signals then call
 * headersArrived() and readBody() as the answer comes in and replyFinished() when it ends. Every
 * ending, even a request refused before it is sent, goes through deliver(), which queues the
 * completion once. cancel() and failOverLength() set their flag before they abort the reply,
 * because replyFinished() runs inside the abort and picks the error by those flags.
 */
#include "kit/foundation/URLSessionDataTask.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/qt/NetworkAccess.h"
#include "kit/qt/URLConvert.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The texts are string literals, so the pointer stays valid for the whole run. A code without a
// case of its own, NSURLErrorUnknown among them, reads "unknown error".
const char* descriptionOf(int code)
{
    switch (code) {
    case NSURLErrorCancelled:
        return "cancelled";
    case NSURLErrorBadURL:
        return "bad URL";
    case NSURLErrorTimedOut:
        return "The request timed out.";
    case NSURLErrorUnsupportedURL:
        return "unsupported URL";
    case NSURLErrorCannotFindHost:
        return "A server with the specified hostname could not be found.";
    case NSURLErrorCannotConnectToHost:
        return "Could not connect to the server.";
    case NSURLErrorNetworkConnectionLost:
        return "The network connection was lost.";
    case NSURLErrorHTTPTooManyRedirects:
        return "too many HTTP redirects";
    case NSURLErrorResourceUnavailable:
        return "The requested resource could not be loaded.";
    case NSURLErrorNotConnectedToInternet:
        return "The Internet connection appears to be offline.";
    case NSURLErrorBadServerResponse:
        return "The server returned a bad response.";
    case NSURLErrorCannotDecodeContentData:
        return "cannot decode raw data";
    case NSURLErrorAppTransportSecurityRequiresSecureConnection:
        return "The resource could not be loaded because a redirect would leave the secure connection.";
    case NSURLErrorSecureConnectionFailed:
        return "A secure connection to the server cannot be made.";
    case NSURLErrorDataLengthExceedsMaximum:
        return "resource exceeds maximum size";
    default:
        return "unknown error";
    }
}

Error urlError(int code)
{
    return Error(NSURLErrorDomain, code, descriptionOf(code));
}

QNetworkRequest::CacheLoadControl cacheLoadControl(URLRequest::CachePolicy policy)
{
    // The switch has no default, so that a compiler can warn when a new policy lacks a case. The
    // protocol policy leaves the switch and shares the return below it.
    switch (policy) {
    case URLRequest::CachePolicy::ReloadIgnoringLocalCacheData:
        return QNetworkRequest::AlwaysNetwork;
    case URLRequest::CachePolicy::ReturnCacheDataElseLoad:
        return QNetworkRequest::PreferCache;
    case URLRequest::CachePolicy::ReturnCacheDataDontLoad:
        return QNetworkRequest::AlwaysCache;
    case URLRequest::CachePolicy::UseProtocolCachePolicy:
        break;
    }
    return QNetworkRequest::PreferNetwork;
}

// Failures below HTTP. Statuses that Qt reports as errors (4xx, 5xx) are answers, not failures, and never
// reach this function. A transfer time-out reaches it as OperationCanceledError on Qt 6.4 (a cancel of
// our own is told apart before).
int codeOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return NSURLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return NSURLErrorNetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return NSURLErrorCannotFindHost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyTimeoutError:
        return NSURLErrorTimedOut;
    case QNetworkReply::SslHandshakeFailedError:
        return NSURLErrorSecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return NSURLErrorNotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
        return NSURLErrorHTTPTooManyRedirects;
    // Qt raises this when a redirect leads from https to http, which the redirect policy set in
    // start() forbids.
    case QNetworkReply::InsecureRedirectError:
        return NSURLErrorAppTransportSecurityRequiresSecureConnection;
    case QNetworkReply::ProtocolUnknownError:
        return NSURLErrorUnsupportedURL;
    case QNetworkReply::ContentNotFoundError: // the cache alone was asked and holds nothing
        return NSURLErrorResourceUnavailable;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return NSURLErrorBadServerResponse;
    default:
        return NSURLErrorUnknown;
    }
}

// Qt keeps its content errors and its server errors in two separate blocks of the enum, hence two
// ranges. A 404 arrives as ContentNotFoundError, which lies in the first, and so counts as an
// answer. The error alone does not prove that a server answered: a miss in a cache-only load has
// the same value, so replyFinished() also asks for a status.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Cuts the parameters off and lowers the case: "Text/HTML; charset=utf-8" gives "text/html". A
// missing header, or one with nothing before the semicolon, gives none.
std::optional<std::string> mimeTypeOf(const QByteArray& contentType)
{
    qsizetype semicolon = contentType.indexOf(';');
    QByteArray type = (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed().toLower();
    if (type.isEmpty())
        return std::nullopt;
    return type.toStdString();
}

URLResponse responseOf(QNetworkReply& reply, const URL& requested)
{
    URLResponse::HeaderFields fields;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        // emplace() leaves an existing entry alone and reports it, so a repeated name appends to
        // the first value: "a" and then "b" become "a, b". The map compares names exactly, so
        // names that differ in case stay separate entries.
        auto [it, inserted] = fields.emplace(name.toStdString(), value.toStdString());
        if (!inserted)
            it->second += ", " + value.toStdString();
    }
    std::int64_t length = URLResponse::unknownLength;
    if (reply.hasRawHeader("Content-Length")) {
        bool ok = false;
        // A length that is not a number, or is negative, leaves the length unknown instead of
        // failing the load.
        qlonglong value = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
        if (ok && value >= 0)
            length = value;
    }
    // The reply's URL is the one reached after redirects. The requested URL stands in when that
    // one does not convert.
    return URLResponse(qt::fromQUrl(reply.url()).value_or(requested),
        reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), mimeTypeOf(reply.rawHeader("Content-Type")),
        length, std::move(fields));
}

} // namespace

URLSessionDataTask::URLSessionDataTask(URLRequest request, Completion completion)
    : m_request(std::move(request))
    , m_completion(std::move(completion))
{
}

URLSessionDataTask::~URLSessionDataTask()
{
    if (m_reply) {
        // The signal handlers hold a bare pointer to this task. They are cut off first, because
        // abort() emits finished() at once and would call replyFinished() on an object that is
        // being destroyed.
        QObject::disconnect(m_reply, nullptr, nullptr, nullptr);
        // Aborting a reply that has already ended makes Qt report its error twice.
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
}

void URLSessionDataTask::resume()
{
    if (m_state != State::Suspended)
        return;
    m_state = State::Running;
    // Set before start(), which can fail at once: deliver() moves this pointer into the queued
    // completion and relies on it not being null.
    m_keepAlive = shared_from_this();
    start();
}

void URLSessionDataTask::cancel()
{
    // A load that has been delivered but whose completion still waits in the queue keeps the state
    // Running, so m_delivered is tested as well.
    if (m_state == State::Canceling || m_state == State::Completed || m_delivered)
        return;
    m_state = State::Canceling;
    m_cancelRequested = true;
    // A task cancelled before resume() has no self-reference yet, and deliver() needs one to keep
    // it alive until the completion runs.
    if (!m_keepAlive)
        m_keepAlive = shared_from_this();
    // A reply that has ended but has not yet reached replyFinished() takes neither branch;
    // replyFinished() then finds m_cancelRequested and reports the cancel.
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // finishes the reply at once; replyFinished() sees the cancel
    else if (!m_reply)
        failWith(NSURLErrorCancelled);
}

void URLSessionDataTask::start()
{
    const URL& url = m_request.url();
    std::string scheme = url.scheme();
    // The URL keeps its scheme as written, so "HTTPS" has to be lowered before the comparison.
    for (char& c : scheme)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if (scheme != "http" && scheme != "https")
        return failWith(NSURLErrorUnsupportedURL);
    if (!url.host() || url.host()->empty())
        return failWith(NSURLErrorBadURL);

    QNetworkRequest request(qt::toQUrl(url));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheLoadControl(m_request.cachePolicy()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(qt::maxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Picture hosts such as Wikimedia Commons ask clients to name themselves.
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ruverezu/1.0 (scientific glossary; Qt)"));
    double timeout = m_request.timeoutInterval();
    // Qt takes whole milliseconds, and 0 switches its time-out off. A positive interval is
    // therefore raised to at least 1: 0.0004 seconds rounds to 0 and becomes 1, while 60 seconds
    // give 60000.
    request.setTransferTimeout(timeout > 0 ? std::max(1, static_cast<int>(std::lround(timeout * 1000))) : 0);

    m_reply = qt::networkAccessManager().get(request);
    // Qt reads the answer on a thread of its own and, when that thread reads faster than the window's thread
    // takes the data (a fast endless stream), holds it back without bound and without telling. A read buffer
    // makes Qt stop reading until the body has been taken from it, so the cap is always reached.
    m_reply->setReadBufferSize(1024 * 1024);
    // The reply is the context object, so these connections end with it. The captured task
    // outlives them because m_keepAlive holds it until deliver(), and the destructor disconnects
    // whatever is left.
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, [this] { headersArrived(); });
    QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { readBody(); });
    QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { replyFinished(); });
}

void URLSessionDataTask::headersArrived()
{
    // The reply may tell of its header again after it has finished (an answer from the cache).
    if (!m_reply)
        return;
    // A redirect's own body is never read, whatever it declares.
    int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return;
    bool ok = false;
    qlonglong declared = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    // The cap itself is allowed: 52428800 declared bytes pass and one more fails. A missing or
    // unreadable length fails nothing here, and readBody() enforces the cap as the bytes arrive.
    if (ok && declared > maximumBodyLength)
        failOverLength();
    else if (ok && declared > 0 && m_body.empty())
        m_body.reserve(static_cast<std::size_t>(declared));
}

void URLSessionDataTask::readBody()
{
    if (!m_reply)
        return;
    qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // Tested before the vector grows, so the body never holds more than the cap.
    if (static_cast<qint64>(m_body.size()) + available > maximumBodyLength)
        return failOverLength();
    std::size_t at = m_body.size();
    // Grows by what is available, reads straight into the new space and then trims to what came.
    // With 100 bytes held, 50 available and 30 read, the size goes to 150 and back to 130; a
    // failed read returns -1 and leaves 100.
    m_body.resize(at + static_cast<std::size_t>(available));
    qint64 read = m_reply->read(reinterpret_cast<char*>(m_body.data() + at), available);
    m_body.resize(at + static_cast<std::size_t>(std::max<qint64>(read, 0)));
}

void URLSessionDataTask::failOverLength()
{
    if (m_overLength || !m_reply)
        return;
    m_overLength = true;
    m_body = {};
    // During the last read in replyFinished() the reply has already ended, so nothing is aborted
    // and the caller tests m_overLength itself.
    if (m_reply->isRunning())
        m_reply->abort(); // finishes the reply at once; replyFinished() sees the reason
}

void URLSessionDataTask::replyFinished()
{
    QNetworkReply* reply = m_reply;
    // Cleared first, so that signals which still arrive find no reply and return. deleteLater()
    // only schedules the deletion, so the local pointer stays usable to the end of this function.
    m_reply = nullptr;
    reply->deleteLater();

    // Both flags are tested before the reply's error: an abort leaves OperationCanceledError
    // there, which codeOf() would report as a time-out.
    if (m_cancelRequested)
        return failWith(NSURLErrorCancelled);
    if (m_overLength)
        return failWith(NSURLErrorDataLengthExceedsMaximum);
    QNetworkReply::NetworkError error = reply->error();
    bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // Both conditions are needed. A connection lost in the middle of the body has a status but is
    // a failure, and a cache-only miss has an error from the content range but no status.
    if (answered && isHttpStatusError(error)) {
        // readBody() and failOverLength() work on m_reply, so it is put back for this last read
        // and cleared again afterwards.
        m_reply = reply; // what is left of the body
        readBody();
        m_reply = nullptr;
        if (m_overLength)
            return failWith(NSURLErrorDataLengthExceedsMaximum);
        return deliver(std::move(m_body), responseOf(*reply, m_request.url()), std::nullopt);
    }
    failWith(codeOf(error));
}

void URLSessionDataTask::failWith(int code)
{
    deliver(std::nullopt, std::nullopt, urlError(code));
}

void URLSessionDataTask::deliver(std::optional<std::vector<std::uint8_t>> data, std::optional<URLResponse> response,
    std::optional<Error> error)
{
    // Keeps the completion to a single run, whichever ending comes first.
    if (m_delivered)
        return;
    m_delivered = true;
    // The completion runs later on the main queue, never inside resume() or cancel(); the task stays alive
    // until then.
    MainQueue::main().async([self = std::move(m_keepAlive), data = std::move(data), response = std::move(response),
                                error = std::move(error)]() mutable {
        self->m_state = State::Completed;
        // Moved out of the task so that whatever it captures, perhaps the task itself, is released
        // when this block ends and not only with the task's last owner.
        Completion completion = std::move(self->m_completion);
        if (completion)
            completion(std::move(data), std::move(response), std::move(error));
    });
}

} // namespace kit
