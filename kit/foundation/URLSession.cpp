/*
 * Hands out data tasks from one session built on first use. Both factories end in
 * dataTaskWithRequest(), which calls new itself because the task's constructor is private and
 * std::make_shared cannot reach it.
 */
#include "kit/foundation/URLSession.h"

namespace kit {

URLSession& URLSession::sharedSession()
{
    static URLSession session;
    return session;
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(const URLRequest& request, Completion completion)
{
    return std::shared_ptr<URLSessionDataTask>(new URLSessionDataTask(request, std::move(completion)));
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithURL(const URL& url, Completion completion)
{
    return dataTaskWithRequest(URLRequest::requestWithURL(url), std::move(completion));
}

} // namespace kit
