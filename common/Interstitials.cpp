/*
 * Takes an interstitial from creation and loading to presentation, which happens either on
 * request, if it is ready, or from the received-ad callback. The screen owns the shared pointer
 * that these steps replace or use.
 */
#include "common/Interstitials.h"

#include "common/Settings.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/Interstitial.h"
#include "kit/foundation/Log.h"

namespace interstitialAds {

void createAndLoadInterstitial(std::shared_ptr<kit::Interstitial>& interstitial, kit::InterstitialDelegate& delegate)
{
    // Assigning here drops the screen's hold on its former interstitial.
    interstitial = std::make_shared<kit::Interstitial>(settings::interstitialAdUnitID);
    interstitial->setDelegate(&delegate);
    auto request = kit::AdRequest::request();
    request->setTestDevices({ kit::AdSimulatorID, "" });
    interstitial->loadRequest(request);
}

void presentIfReady(kit::Interstitial& interstitial, kit::ViewController& screen)
{
    if (interstitial.isReady()) {
        interstitial.presentFromRootViewController(screen);
        kit::print(readyLine);
    } else {
        kit::print(notReadyLine);
    }
}

void interstitialDidReceiveAd(kit::Interstitial& received, kit::Interstitial* current, kit::ViewController& screen)
{
    kit::print("Interstitial adapter class name: " + received.adNetworkClassName().value_or("nil"));
    // Null when the screen holds no interstitial: the adapter line is still logged, but nothing is
    // presented.
    if (current)
        current->presentFromRootViewController(screen);
}

} // namespace interstitialAds
