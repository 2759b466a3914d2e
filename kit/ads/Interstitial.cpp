/*
 * Takes an interstitial through its one life: load, ready, shown, dismissed. Three flags record
 * the progress, and isReady() is derived from two of them. Answers and the sheet's dismiss handler
 * come back through callbacks that check m_alive before using this object, so it may be destroyed
 * while a load or a sheet is outstanding.
 */
#include "kit/ads/Interstitial.h"

#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/InterstitialViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Log.h"
#include "kit/ui/ViewController.h"

namespace kit {

Interstitial::Interstitial(std::string adUnitID)
    : m_adUnitID(std::move(adUnitID))
{
}

Interstitial::~Interstitial() = default;

void Interstitial::loadRequest(std::shared_ptr<AdRequest> request)
{
    if (m_loadRequested) {
        NSLog("Interstitial: an interstitial loads one request only; make a new interstitial for another ad");
        return;
    }
    // Set before the identifier is checked, so a load that fails for want of one, or for any other
    // reason, still uses up the single request.
    m_loadRequested = true;
    std::weak_ptr<bool> alive = m_alive;
    // Shared by the adapter's answer and the missing-identifier path, so both failures reach the
    // delegate the same way.
    auto answer = [this, alive](AdResponse response) {
        if (alive.expired())
            return;
        if (response.filled) {
            // Set before the delegate is told, so isReady() already holds inside
            // interstitialDidReceiveAd and the delegate may present from there.
            m_received = true;
            m_adNetworkClassName = std::move(response.adNetworkClassName);
            if (m_delegate)
                m_delegate->interstitialDidReceiveAd(*this);
        } else if (m_delegate) {
            m_delegate->didFailToReceiveAdWithError(*this, response.errorReason);
        }
    };
    if (m_adUnitID.empty()) {
        std::string problem = "Interstitial has no ad unit identifier";
        NSLog(problem);
        // Queued rather than called, so the delegate is not re-entered from within loadRequest.
        MainQueue::main().async([answer, problem] { answer(AdResponse::failure(problem)); });
        return;
    }
    AdAdapter::requestAd(m_adUnitID, AdKind::Interstitial, std::move(request), answer);
}

void Interstitial::presentFromRootViewController(ViewController& rootViewController)
{
    if (!isReady()) {
        NSLog(m_hasBeenUsed ? "Interstitial: this ad has already been shown; make a new interstitial for another"
                            : "Interstitial: the ad is not ready to be shown yet");
        return;
    }
    // This check and the next come before any state changes, which is why a refusal leaves the ad
    // ready.
    if (rootViewController.presentedViewController()) {
        NSLog("Interstitial: the root view controller already presents a screen; the ad is not shown");
        return;
    }
    // The ad stays ready for a later presentation from a screen that is on screen.
    if (!rootViewController.isInWindow()) {
        NSLog("Interstitial: the root view controller's view is not in the window; the ad is not shown");
        return;
    }
    auto sheet = std::make_shared<InterstitialViewController>();
    std::weak_ptr<bool> alive = m_alive;
    sheet->setDismissHandler([this, alive] {
        if (!alive.expired())
            screenDismissed();
    });
    if (m_delegate)
        m_delegate->interstitialWillPresentScreen(*this);
    // From here isReady() is false, so a second presentation is refused even while the sheet is
    // still up.
    m_hasBeenUsed = true;
    rootViewController.presentViewController(sheet, true);
}

void Interstitial::screenDismissed()
{
    if (m_delegate)
        m_delegate->interstitialDidDismissScreen(*this);
}

} // namespace kit
