#pragma once

#include <memory>
#include <string>

#include "common/PictureWebView.h"
#include "kit/ads/BannerView.h"
#include "kit/ads/Interstitial.h"
#include "kit/ui/ViewController.h"

namespace kit {
class ActivityIndicatorView;
class AlertController;
class NavigationBar;
class WebView;
} // namespace kit

// The phone picture screen: one term's picture under a bar titled with the English and the Kurdish term.
// Every opening asks for an interstitial ad; the banner is loaded but kept hidden. It saves the picture to the
// photo album and closes itself.
class ImageDetailViewController : public kit::ViewController,
                                  public PictureWebViewDelegate,
                                  public kit::InterstitialDelegate,
                                  public kit::BannerViewDelegate {
public:
    ImageDetailViewController();

    // Handed over before the view loads and read when it loads (the address again when saving).
    std::string imageWebString;
    std::string enString;
    std::string kurdiString;
    std::shared_ptr<kit::Interstitial> interstitial;
    kit::WebView* webView = nullptr;
    // The screen's own bar, made with its view.
    kit::NavigationBar* nav = nullptr;
    kit::ActivityIndicatorView* activirtIndicator = nullptr;
    kit::BannerView* adBannerView = nullptr;

    void createAndLoadInterstitial();
    void interstitialDidReceiveAd(kit::Interstitial& ad) override;
    void loadView() override;
    void viewDidLoad() override;
    void dismissViewWithSender(kit::Object* sender);

    // The picture-saving road (common/PictureSaving.h) on imageWebString.
    void saveImageWithSender(kit::Object* sender);
    void saveImageToAlbum();
    void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert);
    void noInternet();
    void alertImageSaved();

    void connect(kit::Connections& connections) override;

protected:
    kit::ActivityIndicatorView* pictureActivityIndicator() const override { return activirtIndicator; }
};
