/*
 * Answers every request with success from a main-queue task, ignoring the ad unit, the kind and
 * the request.
 */
#include "kit/ads/TestCreativeAdapter.h"

#include "kit/dispatch/MainQueue.h"

namespace kit {

void TestCreativeAdapter::fillRequest(const std::string&, AdKind, std::shared_ptr<AdRequest>, Completion completion)
{
    MainQueue::main().async([completion = std::move(completion)] {
        completion(AdResponse::success(std::string(adapterClassName)));
    });
}

} // namespace kit
