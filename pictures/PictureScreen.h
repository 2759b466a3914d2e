#pragma once

#include <memory>
#include <string>

#include "common/PictureSaving.h"
#include "common/PictureWebView.h"
#include "kit/ads/BannerView.h"
#include "kit/ui/ViewController.h"

namespace kit {
class ActivityIndicatorView;
class AlertController;
class WebView;
} // namespace kit

// What the phone and the tablet picture screens share: the picture, indicator and banner outlets, the picture
// load when the view loads, and the picture-saving road (common/PictureSaving.h) on the address the screen was
// handed. Each screen keeps its own bar, title, texts and action names.
class PictureScreen : public kit::ViewController, public PictureWebViewDelegate, public kit::BannerViewDelegate {
public:
    kit::WebView* webView = nullptr;
    kit::ActivityIndicatorView* activirtIndicator = nullptr;
    kit::BannerView* adBannerView = nullptr;

    void saveImageToAlbum();
    void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert);
    void noInternet();
    void alertImageSaved();

    static void connect(kit::Connections& connections);

protected:
    // The picture address handed over; the road reads it again when the user answers yes.
    virtual const std::string& pictureWebString() const = 0;
    // Starts loading the picture, with the screen as the web view's delegate and an indicator that hides when it
    // stops.
    void loadPicture();
    // The save control's action: asks the question; yes saves the picture.
    void savePicture();

    kit::ActivityIndicatorView* pictureActivityIndicator() const override { return activirtIndicator; }

private:
    // The road's address source: the screen's handed-over address, read when the user answers yes.
    static pictureSaving::PictureAddress pictureAddressOf(const std::shared_ptr<PictureScreen>& screen);
};
