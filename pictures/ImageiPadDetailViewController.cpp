/*
 * Runs the tablet picture screen: loadView makes the bar and keeps its item, and viewDidLoad then
 * loads the banner, titles that item and starts the picture. Both actions pass straight on to
 * inherited methods.
 */
#include "pictures/ImageiPadDetailViewController.h"

#include "common/BannerSetup.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/Connections.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "pictures/PictureBar.h"

KIT_REGISTER_CLASS(ImageiPadDetailViewController);

ImageiPadDetailViewController::ImageiPadDetailViewController() = default;

void ImageiPadDetailViewController::connect(kit::Connections& connections)
{
    PictureScreen::connect(connections);
    connections.action("closeViewWithSender:", &ImageiPadDetailViewController::closeViewWithSender);
    connections.action("saveMediaWithSender:", &ImageiPadDetailViewController::saveMediaWithSender);
}

void ImageiPadDetailViewController::loadView()
{
    kit::ViewController::loadView();
    // Must run before viewDidLoad, which writes to navItem without a null check. The item is the
    // screen's own navigation item, shown by the bar.
    navItem = addPictureBar(*this)->topItem();
}

void ImageiPadDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    loadAdBannerView(adBannerView, *this, *this);

    // Kurdish comes first here, the reverse of the phone screen's order.
    navItem->setTitle(kurdiString + " - " + enString);

    loadPicture();
}

void ImageiPadDetailViewController::closeViewWithSender(kit::Object*)
{
    dismissViewControllerAnimated(true);
}

void ImageiPadDetailViewController::saveMediaWithSender(kit::Object*)
{
    savePicture();
}
