/*
 * Runs a banner's loads: each is counted, checked for its preconditions and passed to
 * AdAdapter::requestAd, and the answer ends in receiveAd or failToReceiveAd. Callbacks hold a weak
 * reference to m_alive beside the raw this pointer, and test it before they touch the banner,
 * which may be gone by then.
 */
#include "kit/ads/BannerView.h"

#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdCreativeView.h"
#include "kit/ads/AdRequest.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Log.h"

namespace kit {
namespace {

int& loadsOfAllBanners()
{
    static int count = 0;
    return count;
}

} // namespace

BannerView::BannerView()
    : BannerView(Rect { {}, defaultSize })
{
}

BannerView::BannerView(const Rect& frame)
    : View(frame)
{
}

BannerView::~BannerView() = default;

int BannerView::totalLoadCount()
{
    return loadsOfAllBanners();
}

void BannerView::loadRequest(std::shared_ptr<AdRequest> request)
{
    // Counted before the checks, so a load refused for a missing identifier or controller counts
    // too.
    ++m_loadCount;
    ++loadsOfAllBanners();
    // Copied here, because the parameter itself is moved into requestAd below.
    m_lastRequest = request;
    std::weak_ptr<bool> alive = m_alive;

    std::string problem;
    // Only the first problem is reported: with both settings missing, the delegate hears of the ad
    // unit identifier.
    if (m_adUnitID.empty())
        problem = "BannerView has no ad unit identifier: set adUnitID before loadRequest";
    else if (!m_rootViewController)
        problem = "BannerView has no root view controller: set rootViewController before loadRequest";
    if (!problem.empty()) {
        // The delegate hears of it later, as of any other failed load.
        NSLog(problem);
        MainQueue::main().async([this, alive, problem] {
            if (!alive.expired())
                failToReceiveAd(problem);
        });
        return;
    }

    AdAdapter::requestAd(m_adUnitID, AdKind::Banner, std::move(request), [this, alive](const AdResponse& response) {
        if (alive.expired())
            return;
        if (response.filled)
            receiveAd();
        else
            failToReceiveAd(response.errorReason);
    });
}

void BannerView::receiveAd()
{
    // The creative is built on the first fill only; later fills keep the same view and just tell
    // the delegate.
    if (!m_creative) {
        auto creative = std::make_unique<AdCreativeView>(bounds(), "banner-test");
        creative->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        m_creative = addSubview(std::move(creative));
    }
    if (m_delegate)
        m_delegate->adViewDidReceiveAd(*this);
}

void BannerView::failToReceiveAd(const std::string& reason)
{
    // A creative already shown stays, as a banner keeps its last ad when a refresh fails.
    if (m_delegate)
        m_delegate->didFailToReceiveAdWithError(*this, reason);
}

} // namespace kit
