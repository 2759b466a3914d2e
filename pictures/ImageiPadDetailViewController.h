#pragma once

#include <string>

#include "pictures/PictureScreen.h"

namespace kit {
class NavigationItem;
} // namespace kit

// The tablet picture screen: one term's picture under a bar titled with the Kurdish and the English term, with
// a visible banner. It saves the picture to the photo album and closes itself.
class ImageiPadDetailViewController : public PictureScreen {
public:
    ImageiPadDetailViewController();

    // The item that the screen's own bar shows, made with its view.
    kit::NavigationItem* navItem = nullptr;
    // Handed over before the view loads and read when it loads (the address again when saving).
    std::string enString;
    std::string kurdiString;
    std::string webString;

    void loadView() override;
    void viewDidLoad() override;
    void closeViewWithSender(kit::Object* sender);
    void saveMediaWithSender(kit::Object* sender);

    static void connect(kit::Connections& connections);

protected:
    const std::string& pictureWebString() const override { return webString; }
};
