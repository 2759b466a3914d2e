/*
 * Hands a banner view its identifier, root view controller and delegate before its load starts, so
 * all three are in place when the request goes out.
 */
#include "common/BannerSetup.h"

#include "common/Settings.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/BannerView.h"

void loadAdBannerView(kit::BannerView* adBannerView, kit::ViewController& screen, kit::BannerViewDelegate& delegate)
{
    auto request = kit::AdRequest::request();
    request->setTestDevices({ "" });
    // With a null banner the request made above is simply dropped.
    if (!adBannerView)
        return;
    adBannerView->setAdUnitID(settings::bannerAdUnitID);
    adBannerView->setRootViewController(&screen);
    adBannerView->setDelegate(&delegate);
    adBannerView->loadRequest(request);
}
