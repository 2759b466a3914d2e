#pragma once

#include "kit/foundation/Error.h"
#include "kit/foundation/URLRequest.h"
#include "kit/foundation/URLResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkReply;

namespace kit {

// One load of a URL into memory. A task starts suspended; resume() starts it. Its completion runs exactly
// once, later, on the main queue: with the data and the response when the server answered (whatever the
// HTTP status), or with an NSURLErrorDomain error. A running task keeps itself alive until then.
//
// A body is held in memory, so it is capped: an answer that declares more than maximumBodyLength bytes fails
// as soon as its header arrives, and one that sends more (a chunked or endless stream) as soon as it passes
// the cap, both with NSURLErrorDataLengthExceedsMaximum.
class URLSessionDataTask : public std::enable_shared_from_this<URLSessionDataTask> {
public:
    // Far above any picture or page that the app shows, far below what would strain the device's memory.
    static constexpr std::int64_t maximumBodyLength = 50 * 1024 * 1024;

    using Completion = std::function<void(std::optional<std::vector<std::uint8_t>> data,
        std::optional<URLResponse> response, std::optional<Error> error)>;

    // The platform's values.
    enum class State {
        Running = 0,
        Suspended = 1,
        Canceling = 2,
        Completed = 3,
    };

    ~URLSessionDataTask();
    URLSessionDataTask(const URLSessionDataTask&) = delete;
    URLSessionDataTask& operator=(const URLSessionDataTask&) = delete;

    void resume();
    // Stops the load; the completion then gets NSURLErrorCancelled. Does nothing once the load has finished.
    void cancel();
    State state() const { return m_state; }
    const URLRequest& originalRequest() const { return m_request; }

private:
    friend class URLSession;
    URLSessionDataTask(URLRequest request, Completion completion);

    void start();
    void replyFinished();
    void headersArrived();
    void readBody();
    void failOverLength();
    void failWith(int code);
    void deliver(std::optional<std::vector<std::uint8_t>> data, std::optional<URLResponse> response,
        std::optional<Error> error);

    URLRequest m_request;
    Completion m_completion;
    State m_state = State::Suspended;
    bool m_delivered = false;
    bool m_cancelRequested = false;
    bool m_overLength = false;
    // The body as it arrives, read from the reply at once so that Qt keeps no second copy.
    std::vector<std::uint8_t> m_body;
    QNetworkReply* m_reply = nullptr;
    std::shared_ptr<URLSessionDataTask> m_keepAlive;
};

} // namespace kit
