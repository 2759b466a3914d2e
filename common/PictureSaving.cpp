#include "common/PictureSaving.h"

#include "common/Reachability.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/URL.h"
#include "kit/foundation/URLSession.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"
#include "kit/ui/PhotoAlbum.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <utility>

namespace pictureSaving {
namespace {

// Writes a downloaded picture to the album; answers whether it is now there. Checking that the data hold a
// picture reads only its header, and the bytes move into the image uncopied.
bool writeToAlbum(std::optional<std::vector<std::uint8_t>> data, const std::optional<kit::URLResponse>& response,
    const std::optional<kit::Error>& error)
{
    if (error || !data || (response && response->statusCode() >= 400))
        return false;
    auto image = kit::Image::imageWithData(std::move(*data));
    return image && kit::PhotoAlbum::writeImageToSavedPhotosAlbum(*image);
}

// The screen on top of the window: the last one presented, else the root screen.
std::shared_ptr<kit::ViewController> topOfWindow()
{
    auto* application = kit::Application::sharedApplication();
    kit::Window* window = application ? application->keyWindow() : nullptr;
    kit::ViewController* top = window ? window->rootViewController().get() : nullptr;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top ? top->sharedFromThis() : nullptr;
}

// Shows a result of the road as soon as it can be shown, so that it is never lost: at once; after what the
// screen presents now has been dismissed; or over what is on top of the window when the screen has left it.
// Then runs the follow-up.
void presentResult(const std::shared_ptr<kit::ViewController>& screen,
    const std::shared_ptr<kit::AlertController>& alert, const std::function<void()>& shown)
{
    std::shared_ptr<kit::ViewController> presenter = screen->isInWindow() ? screen : topOfWindow();
    if (!presenter || !presenter->isInWindow())
        return; // no window left to show anything in
    if (presenter->presentedViewController()) {
        presenter->whenPresentationEnds([screen, alert, shown] { presentResult(screen, alert, shown); });
        return;
    }
    presenter->presentViewController(alert, true);
    if (shown)
        shown();
}

} // namespace

void saveImage(const std::shared_ptr<kit::ViewController>& screen, PictureAddress pictureAddress)
{
    auto alert
        = kit::AlertController::alertControllerWithTitle(std::nullopt, saveQuestion, kit::AlertControllerStyle::Alert);
    auto no = kit::AlertAction::actionWithTitle(noTitle, kit::AlertActionStyle::Destructive);
    // The handler holds the screen, so the road can finish even if the screen is closed meanwhile.
    auto yes = kit::AlertAction::actionWithTitle(yesTitle, kit::AlertActionStyle::Default,
        [screen, pictureAddress = std::move(pictureAddress)](kit::AlertAction&) {
            saveImageToAlbum(screen, pictureAddress);
        });
    alert->addAction(no);
    alert->addAction(yes);
    screen->presentViewController(alert, true);
}

void saveImageToAlbum(const std::shared_ptr<kit::ViewController>& screen, const PictureAddress& pictureAddress)
{
    if (!Reachability::isConnectedToNetwork()) {
        noInternet(*screen);
        return;
    }
    std::optional<std::string> address = pictureAddress ? pictureAddress() : std::nullopt;
    std::optional<kit::URL> url = address ? kit::URL::URLWithString(*address) : std::nullopt;
    if (!url) {
        alertImageNotSaved(*screen);
        return;
    }
    // The download runs without blocking the window; nothing after it runs before it has ended.
    auto task = kit::URLSession::sharedSession().dataTaskWithURL(*url,
        [screen](std::optional<std::vector<std::uint8_t>> data, std::optional<kit::URLResponse> response,
            std::optional<kit::Error> error) {
            if (writeToAlbum(std::move(data), response, error))
                alertImageSaved(*screen);
            else
                alertImageNotSaved(*screen);
        });
    task->resume();
}

void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert)
{
    auto deadline = kit::DispatchTime::now() + dismissDelay;
    kit::MainQueue::main().asyncAfter(deadline, [alert] { alert->dismissViewControllerAnimated(true); });
}

void noInternet(kit::ViewController& screen)
{
    auto alert = kit::AlertController::alertControllerWithTitle(noInternetText, std::nullopt,
        kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(closeTitle, kit::AlertActionStyle::Destructive));
    screen.presentViewController(alert, true);
}

void alertImageSaved(kit::ViewController& screen)
{
    auto alert
        = kit::AlertController::alertControllerWithTitle(savedText, std::nullopt, kit::AlertControllerStyle::Alert);
    presentResult(screen.sharedFromThis(), alert,
        [alert] { kit::MainQueue::main().async([alert] { dismissAlertAfterDelay(alert); }); });
}

void alertImageNotSaved(kit::ViewController& screen)
{
    auto alert
        = kit::AlertController::alertControllerWithTitle(notSavedText, std::nullopt, kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(closeTitle, kit::AlertActionStyle::Destructive));
    presentResult(screen.sharedFromThis(), alert, {});
}

} // namespace pictureSaving
