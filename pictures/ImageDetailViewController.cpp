#include "pictures/ImageDetailViewController.h"

#include "common/BannerSetup.h"
#include "common/Interstitials.h"
#include "common/PictureSaving.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Connections.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/WebView.h"
#include "pictures/PictureBar.h"

KIT_REGISTER_CLASS(ImageDetailViewController);

ImageDetailViewController::ImageDetailViewController() = default;

void ImageDetailViewController::connect(kit::Connections& connections)
{
    connections.outlet("webView", webView);
    connections.outlet("activirtIndicator", activirtIndicator);
    connections.outlet("adBannerView", adBannerView);
    connections.action("dismissViewWithSender:", [this](kit::Object* sender) { dismissViewWithSender(sender); });
    connections.action("saveImageWithSender:", [this](kit::Object* sender) { saveImageWithSender(sender); });
}

void ImageDetailViewController::createAndLoadInterstitial()
{
    interstitialAds::createAndLoadInterstitial(interstitial, *this);
}

void ImageDetailViewController::interstitialDidReceiveAd(kit::Interstitial& ad)
{
    interstitialAds::interstitialDidReceiveAd(ad, interstitial.get(), *this);
}

void ImageDetailViewController::loadView()
{
    kit::ViewController::loadView();
    nav = addPictureBar(*this);
}

void ImageDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    createAndLoadInterstitial();
    interstitialAds::presentIfReady(*interstitial, *this);

    loadAdBannerView(adBannerView, *this, *this);
    if (adBannerView)
        adBannerView->setHidden(true);

    if (kit::NavigationItem* item = nav ? nav->topItem() : nullptr)
        item->setTitle(enString + " - " + kurdiString);

    loadWebImage(webView, imageWebString);
    webView->setDelegate(this);
    activirtIndicator->setHidesWhenStopped(true);
}

void ImageDetailViewController::dismissViewWithSender(kit::Object*)
{
    dismissViewControllerAnimated(true);
}

namespace {

// The road reads the address when the user answers yes.
pictureSaving::PictureAddress pictureAddressOf(const std::shared_ptr<ImageDetailViewController>& screen)
{
    return [screen]() -> std::optional<std::string> { return screen->imageWebString; };
}

} // namespace

void ImageDetailViewController::saveImageWithSender(kit::Object*)
{
    auto self = std::static_pointer_cast<ImageDetailViewController>(sharedFromThis());
    pictureSaving::saveImage(self, pictureAddressOf(self));
}

void ImageDetailViewController::saveImageToAlbum()
{
    auto self = std::static_pointer_cast<ImageDetailViewController>(sharedFromThis());
    pictureSaving::saveImageToAlbum(self, pictureAddressOf(self));
}

void ImageDetailViewController::dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert)
{
    pictureSaving::dismissAlertAfterDelay(alert);
}

void ImageDetailViewController::noInternet()
{
    pictureSaving::noInternet(*this);
}

void ImageDetailViewController::alertImageSaved()
{
    pictureSaving::alertImageSaved(*this);
}
