#pragma once

#include "kit/foundation/URL.h"

#include <utility>

namespace kit {

// What to load and how: the URL, how the disk cache takes part and the inactivity time-out.
class URLRequest {
public:
    // The platform's values.
    enum class CachePolicy {
        UseProtocolCachePolicy = 0,
        ReloadIgnoringLocalCacheData = 1,
        ReturnCacheDataElseLoad = 2,
        ReturnCacheDataDontLoad = 3,
    };
    static constexpr double defaultTimeoutInterval = 60;

    explicit URLRequest(URL url, CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy,
        double timeoutInterval = defaultTimeoutInterval)
        : m_url(std::move(url))
        , m_cachePolicy(cachePolicy)
        , m_timeoutInterval(timeoutInterval)
    {
    }

    static URLRequest requestWithURL(URL url, CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy,
        double timeoutInterval = defaultTimeoutInterval)
    {
        return URLRequest(std::move(url), cachePolicy, timeoutInterval);
    }

    const URL& url() const { return m_url; }
    CachePolicy cachePolicy() const { return m_cachePolicy; }
    // Seconds without any data before the load fails with a time-out; zero or less means none.
    double timeoutInterval() const { return m_timeoutInterval; }

private:
    URL m_url;
    CachePolicy m_cachePolicy;
    double m_timeoutInterval;
};

} // namespace kit
