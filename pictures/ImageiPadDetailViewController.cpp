#include "pictures/ImageiPadDetailViewController.h"

#include "common/BannerSetup.h"
#include "common/PictureSaving.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Connections.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/WebView.h"
#include "pictures/PictureBar.h"

KIT_REGISTER_CLASS(ImageiPadDetailViewController);

ImageiPadDetailViewController::ImageiPadDetailViewController() = default;

void ImageiPadDetailViewController::connect(kit::Connections& connections)
{
    connections.outlet("webView", webView);
    connections.outlet("activirtIndicator", activirtIndicator);
    connections.outlet("adBannerView", adBannerView);
    connections.action("closeViewWithSender:", [this](kit::Object* sender) { closeViewWithSender(sender); });
    connections.action("saveMediaWithSender:", [this](kit::Object* sender) { saveMediaWithSender(sender); });
}

void ImageiPadDetailViewController::loadView()
{
    kit::ViewController::loadView();
    navItem = addPictureBar(*this)->topItem();
}

void ImageiPadDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    loadAdBannerView(adBannerView, *this, *this);

    navItem->setTitle(kurdiString + " - " + enString);

    loadWebImage(webView, webString);
    webView->setDelegate(this);
    activirtIndicator->setHidesWhenStopped(true);
}

void ImageiPadDetailViewController::closeViewWithSender(kit::Object*)
{
    dismissViewControllerAnimated(true);
}

namespace {

// The road reads the address when the user answers yes.
pictureSaving::PictureAddress pictureAddressOf(const std::shared_ptr<ImageiPadDetailViewController>& screen)
{
    return [screen]() -> std::optional<std::string> { return screen->webString; };
}

} // namespace

void ImageiPadDetailViewController::saveMediaWithSender(kit::Object*)
{
    auto self = std::static_pointer_cast<ImageiPadDetailViewController>(sharedFromThis());
    pictureSaving::saveImage(self, pictureAddressOf(self));
}

void ImageiPadDetailViewController::saveImageToAlbum()
{
    auto self = std::static_pointer_cast<ImageiPadDetailViewController>(sharedFromThis());
    pictureSaving::saveImageToAlbum(self, pictureAddressOf(self));
}

void ImageiPadDetailViewController::dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert)
{
    pictureSaving::dismissAlertAfterDelay(alert);
}

void ImageiPadDetailViewController::noInternet()
{
    pictureSaving::noInternet(*this);
}

void ImageiPadDetailViewController::alertImageSaved()
{
    pictureSaving::alertImageSaved(*this);
}
