#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {

class AdRequest;
class Interstitial;
class ViewController;

// What an interstitial tells its delegate. All default to nothing.
class InterstitialDelegate {
public:
    virtual ~InterstitialDelegate() = default;
    virtual void interstitialDidReceiveAd(Interstitial& ad) { (void)ad; }
    virtual void didFailToReceiveAdWithError(Interstitial& ad, const std::string& error)
    {
        (void)ad;
        (void)error;
    }
    virtual void interstitialWillPresentScreen(Interstitial& ad) { (void)ad; }
    virtual void interstitialDidDismissScreen(Interstitial& ad) { (void)ad; }
};

// A full-window ad, used once: it loads one request, becomes ready when the ad arrives (later, on the main
// queue) and is shown once, as a sheet over the window with a close button.
class Interstitial {
public:
    explicit Interstitial(std::string adUnitID);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    const std::string& adUnitID() const { return m_adUnitID; }
    InterstitialDelegate* delegate() const { return m_delegate; }
    void setDelegate(InterstitialDelegate* delegate) { m_delegate = delegate; }

    // Loads the ad; an interstitial takes one request in its life, and a second is refused with a log line.
    void loadRequest(std::shared_ptr<AdRequest> request);
    // Whether the ad has arrived and has not been shown yet.
    bool isReady() const { return m_received && !m_hasBeenUsed; }
    // Whether the ad has been shown.
    bool hasBeenUsed() const { return m_hasBeenUsed; }
    // Shows the ad over the window of the root view controller. An ad that is not ready, or a root view
    // controller that presents something already or is not on screen, is refused with a log line; a refused ad
    // that was ready stays ready.
    void presentFromRootViewController(ViewController& rootViewController);
    // The class name of the adapter that served the ad; none before it arrived or when the adapter kept quiet.
    const std::optional<std::string>& adNetworkClassName() const { return m_adNetworkClassName; }

private:
    void screenDismissed();

    std::string m_adUnitID;
    InterstitialDelegate* m_delegate = nullptr;
    bool m_loadRequested = false;
    bool m_received = false;
    bool m_hasBeenUsed = false;
    std::optional<std::string> m_adNetworkClassName;
    // Answers and dismissals that arrive after the interstitial is gone find this expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kit
