#pragma once

#include <memory>
#include <string>

#include "common/PictureWebView.h"
#include "kit/ads/BannerView.h"
#include "kit/ui/ViewController.h"

namespace kit {
class ActivityIndicatorView;
class AlertController;
class NavigationItem;
class WebView;
} // namespace kit

// The tablet picture screen: one term's picture under a bar titled with the Kurdish and the English term, with
// a visible banner. It saves the picture to the photo album and closes itself.
class ImageiPadDetailViewController : public kit::ViewController,
                                      public PictureWebViewDelegate,
                                      public kit::BannerViewDelegate {
public:
    ImageiPadDetailViewController();

    // The item that the screen's own bar shows, made with its view.
    kit::NavigationItem* navItem = nullptr;
    kit::WebView* webView = nullptr;
    kit::ActivityIndicatorView* activirtIndicator = nullptr;
    kit::BannerView* adBannerView = nullptr;
    // Handed over before the view loads and read when it loads (the address again when saving).
    std::string enString;
    std::string kurdiString;
    std::string webString;

    void loadView() override;
    void viewDidLoad() override;
    void closeViewWithSender(kit::Object* sender);

    // The picture-saving road (common/PictureSaving.h) on webString.
    void saveMediaWithSender(kit::Object* sender);
    void saveImageToAlbum();
    void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert);
    void noInternet();
    void alertImageSaved();

    void connect(kit::Connections& connections) override;

protected:
    kit::ActivityIndicatorView* pictureActivityIndicator() const override { return activirtIndicator; }
};
