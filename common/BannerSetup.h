#pragma once

namespace kit {
class BannerView;
class BannerViewDelegate;
class ViewController;
} // namespace kit

// The banner set-up that the definition screen and both picture screens share: the banner ad unit
// identifier, the screen as root view controller and delegate, then a new ad request whose test-device
// list holds one empty text.
void loadAdBannerView(kit::BannerView* adBannerView, kit::ViewController& screen, kit::BannerViewDelegate& delegate);
