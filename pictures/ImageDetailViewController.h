#pragma once

#include <memory>
#include <string>

#include "kit/ads/Interstitial.h"
#include "pictures/PictureScreen.h"

namespace kit {
class NavigationBar;
} // namespace kit

// The phone picture screen: one term's picture under a bar titled with the English and the Kurdish term.
// Every opening asks for an interstitial ad; the banner is loaded but kept hidden. It saves the picture to the
// photo album and closes itself.
class ImageDetailViewController : public PictureScreen, public kit::InterstitialDelegate {
public:
    ImageDetailViewController();

    // Handed over before the view loads and read when it loads (the address again when saving).
    std::string imageWebString;
    std::string enString;
    std::string kurdiString;
    std::shared_ptr<kit::Interstitial> interstitial;
    // The screen's own bar, made with its view.
    kit::NavigationBar* nav = nullptr;

    void createAndLoadInterstitial();
    void interstitialDidReceiveAd(kit::Interstitial& ad) override;
    void loadView() override;
    void viewDidLoad() override;
    void dismissViewWithSender(kit::Object* sender);
    void saveImageWithSender(kit::Object* sender);

    static void connect(kit::Connections& connections);

protected:
    const std::string& pictureWebString() const override { return imageWebString; }
};
