#pragma once

#include "kit/ads/AdAdapter.h"

namespace kit {

// The default adapter: serves the built-in test creatives after one main-queue hop, as ad SDKs do on
// simulators and test devices. It contacts no ad network.
class TestCreativeAdapter : public AdAdapter {
public:
    // The class name it reports as the adapter that served the ad.
    static constexpr const char* adapterClassName = "KitTestCreativeAdapter";

    void fillRequest(const std::string& adUnitID, AdKind kind, std::shared_ptr<AdRequest> request,
        Completion completion) override;
};

} // namespace kit
