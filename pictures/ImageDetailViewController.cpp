/*
 * Runs the phone picture screen: loadView adds the bar, then viewDidLoad requests the
 * interstitial, loads the banner, titles the bar and starts the picture. Saving and the picture
 * load itself are left to PictureScreen, which reads the address through pictureWebString.
 */
#include "pictures/ImageDetailViewController.h"

#include "common/BannerSetup.h"
#include "common/Interstitials.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/Connections.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "pictures/PictureBar.h"

KIT_REGISTER_CLASS(ImageDetailViewController);

ImageDetailViewController::ImageDetailViewController() = default;

void ImageDetailViewController::connect(kit::Connections& connections)
{
    PictureScreen::connect(connections);
    connections.action("dismissViewWithSender:", &ImageDetailViewController::dismissViewWithSender);
    connections.action("saveImageWithSender:", &ImageDetailViewController::saveImageWithSender);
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
    // The base loadView comes first because the bar is sized from the root view and added to it.
    // That view owns the bar, so nav is only a borrowed pointer.
    nav = addPictureBar(*this);
}

void ImageDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    createAndLoadInterstitial();
    // The pointer is dereferenced here, so the call above has to come first.
    interstitialAds::presentIfReady(*interstitial, *this);

    loadAdBannerView(adBannerView, *this, *this);
    if (adBannerView)
        adBannerView->setHidden(true);

    // Without a bar or a top item the title is skipped. "Atom" and "X" give "Atom - X".
    if (kit::NavigationItem* item = nav ? nav->topItem() : nullptr)
        item->setTitle(enString + " - " + kurdiString);

    loadPicture();
}

void ImageDetailViewController::dismissViewWithSender(kit::Object*)
{
    dismissViewControllerAnimated(true);
}

void ImageDetailViewController::saveImageWithSender(kit::Object*)
{
    savePicture();
}
