#pragma once

#include "kit/foundation/URLSessionDataTask.h"

#include <memory>

namespace kit {

// Loads URLs over HTTP and HTTPS through the shared network stack and its disk cache, which follows HTTP
// caching. Redirects are followed; cookies and credentials are not kept. Main thread only.
class URLSession {
public:
    using Completion = URLSessionDataTask::Completion;

    static URLSession& sharedSession();

    // A suspended task: call resume() on it.
    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(const URLRequest& request, Completion completion);
    std::shared_ptr<URLSessionDataTask> dataTaskWithURL(const URL& url, Completion completion);

private:
    URLSession() = default;
};

} // namespace kit
