#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class AdRequest;

// The kinds of ad that the SDK asks an adapter for.
enum class AdKind : int { Banner = 0, Interstitial = 1 };

// An adapter's answer to one request: an ad (with the class name of the adapter that served it, when it
// says), or a failure with its reason.
struct AdResponse {
    bool filled = false;
    std::optional<std::string> adNetworkClassName;
    std::string errorReason;

    static AdResponse success(std::optional<std::string> adNetworkClassName = std::nullopt)
    {
        return { true, std::move(adNetworkClassName), {} };
    }
    static AdResponse failure(std::string reason) { return { false, std::nullopt, std::move(reason) }; }
};

// What fills the SDK's ad requests. The default adapter serves the built-in test creatives; tests inject
// their own to hold an answer back or to leave out the class name.
class AdAdapter {
public:
    using Completion = std::function<void(AdResponse response)>;

    virtual ~AdAdapter() = default;
    // Fills one request and answers through the completion, later, on the main queue.
    virtual void fillRequest(const std::string& adUnitID, AdKind kind, std::shared_ptr<AdRequest> request,
        Completion completion)
        = 0;

    // The adapter that serves requests now; a null adapter restores the default.
    static std::shared_ptr<AdAdapter> current();
    static void setAdapterForTesting(std::shared_ptr<AdAdapter> adapter);

    // kit-internal: the SDK's one road to the adapter. The completion runs at most once and never inside
    // this call, even when an adapter answers at once, so callers are not re-entered while loading.
    static void requestAd(const std::string& adUnitID, AdKind kind, std::shared_ptr<AdRequest> request,
        Completion completion);
};

} // namespace kit
