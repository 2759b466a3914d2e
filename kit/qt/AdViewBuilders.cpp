#include "kit/qt/StoryboardViews.h"

#include "kit/ads/BannerView.h"

namespace kit::qt {

// "BannerView": a banner, 320x50 unless the storyboard gives its frame; "adUnitID" is optional, since
// the screens usually set it in code.
void addAdViewBuilders(StoryboardViewTable& table)
{
    table["BannerView"] = [](const StoryboardProperties& properties) -> std::unique_ptr<View> {
        auto banner = std::make_unique<BannerView>();
        if (auto adUnitID = properties.string("adUnitID"))
            banner->setAdUnitID(*adUnitID);
        return banner;
    };
}

} // namespace kit::qt
