#pragma once

#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {

class AdCreativeView;
class AdRequest;
class BannerView;
class ViewController;

// What a banner tells its delegate when a load ends. Both default to nothing.
class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(BannerView& bannerView) { (void)bannerView; }
    virtual void didFailToReceiveAdWithError(BannerView& bannerView, const std::string& error)
    {
        (void)bannerView;
        (void)error;
    }
};

// A banner ad, 320x50 points unless its frame says otherwise. A load asks the serving adapter and ends
// later, on the main queue: the banner then shows the creative and tells its delegate. A banner needs an
// ad unit identifier and a root view controller before it loads.
class BannerView : public View {
public:
    static constexpr Size defaultSize = { 320, 50 };

    BannerView();
    explicit BannerView(const Rect& frame);
    ~BannerView() override;

    const std::string& adUnitID() const { return m_adUnitID; }
    void setAdUnitID(std::string adUnitID) { m_adUnitID = std::move(adUnitID); }
    ViewController* rootViewController() const { return m_rootViewController; }
    void setRootViewController(ViewController* controller) { m_rootViewController = controller; }
    BannerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(BannerViewDelegate* delegate) { m_delegate = delegate; }

    void loadRequest(std::shared_ptr<AdRequest> request);

    // For tests: the loads asked of this banner (and of all banners), the last request, and whether a
    // creative is shown.
    int loadCount() const { return m_loadCount; }
    const std::shared_ptr<AdRequest>& lastRequest() const { return m_lastRequest; }
    static int totalLoadCount();
    bool hasAd() const { return m_creative != nullptr; }

private:
    void receiveAd();
    void failToReceiveAd(const std::string& reason);

    std::string m_adUnitID;
    ViewController* m_rootViewController = nullptr;
    BannerViewDelegate* m_delegate = nullptr;
    std::shared_ptr<AdRequest> m_lastRequest;
    int m_loadCount = 0;
    AdCreativeView* m_creative = nullptr;
    // Answers that arrive after the banner is gone find this expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kit
