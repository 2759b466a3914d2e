/*
 * Connects the outlets shared by both picture screens, starts the picture load and forwards the
 * saving steps to pictureSaving. The address is passed on as a function, so it is looked up when
 * called and not when the save begins.
 */
#include "pictures/PictureScreen.h"

#include "common/PictureSaving.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Connections.h"
#include "kit/ui/WebView.h"

void PictureScreen::connect(kit::Connections& connections)
{
    connections.outlet("webView", &PictureScreen::webView);
    connections.outlet("activirtIndicator", &PictureScreen::activirtIndicator);
    connections.outlet("adBannerView", &PictureScreen::adBannerView);
}

void PictureScreen::loadPicture()
{
    loadWebImage(webView, pictureWebString());
    // Setting the delegate after the load call is still in time, because a web view first asks its
    // delegate on a later turn of the main queue.
    webView->setDelegate(this);
    activirtIndicator->setHidesWhenStopped(true);
}

pictureSaving::PictureAddress PictureScreen::pictureAddressOf(const std::shared_ptr<PictureScreen>& screen)
{
    // The captured shared pointer keeps the screen alive for as long as this function is held.
    return [screen]() -> std::optional<std::string> { return screen->pictureWebString(); };
}

void PictureScreen::savePicture()
{
    auto self = std::static_pointer_cast<PictureScreen>(sharedFromThis());
    pictureSaving::saveImage(self, pictureAddressOf(self));
}

void PictureScreen::saveImageToAlbum()
{
    auto self = std::static_pointer_cast<PictureScreen>(sharedFromThis());
    pictureSaving::saveImageToAlbum(self, pictureAddressOf(self));
}

void PictureScreen::dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert)
{
    pictureSaving::dismissAlertAfterDelay(alert);
}

void PictureScreen::noInternet()
{
    pictureSaving::noInternet(*this);
}

void PictureScreen::alertImageSaved()
{
    pictureSaving::alertImageSaved(*this);
}
