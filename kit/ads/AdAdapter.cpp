/*
 * Routes ad requests to the injected adapter or, when none is set, to one shared
 * TestCreativeAdapter. requestAd wraps the caller's completion in a small shared state, whose two
 * flags drop repeated answers and tell an answer given inside fillRequest from a later one.
 */
#include "kit/ads/AdAdapter.h"

#include "kit/ads/AdRequest.h"
#include "kit/ads/TestCreativeAdapter.h"
#include "kit/dispatch/MainQueue.h"

namespace kit {
namespace {

std::shared_ptr<AdAdapter>& injected()
{
    static std::shared_ptr<AdAdapter> adapter;
    return adapter;
}

} // namespace

std::shared_ptr<AdAdapter> AdAdapter::current()
{
    if (injected())
        return injected();
    static const std::shared_ptr<AdAdapter> builtIn = std::make_shared<TestCreativeAdapter>();
    return builtIn;
}

void AdAdapter::setAdapterForTesting(std::shared_ptr<AdAdapter> adapter)
{
    injected() = std::move(adapter);
}

void AdAdapter::requestAd(const std::string& adUnitID, AdKind kind, std::shared_ptr<AdRequest> request,
    Completion completion)
{
    struct State {
        Completion completion;
        bool answered = false;
        bool inCall = true;
    };
    auto state = std::make_shared<State>();
    state->completion = std::move(completion);
    // The state is shared because the adapter may keep this callback long after requestAd has
    // returned.
    current()->fillRequest(adUnitID, kind, std::move(request), [state](AdResponse response) {
        if (state->answered)
            return;
        state->answered = true;
        Completion deliver = std::move(state->completion);
        // Still inside fillRequest: the answer takes one main-queue hop. A later answer is
        // delivered directly.
        if (state->inCall)
            MainQueue::main().async([deliver, response = std::move(response)]() mutable {
                deliver(std::move(response));
            });
        else
            deliver(std::move(response));
    });
    state->inCall = false;
}

} // namespace kit
