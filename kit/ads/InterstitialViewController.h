#pragma once

#include <functional>

#include "kit/ui/ViewController.h"

namespace kit {

class AdCreativeView;

// The sheet that shows an interstitial: the test creative over the whole window and a close button "✕"
// at the top trailing corner. Closing dismisses the sheet and then runs the dismiss handler.
class InterstitialViewController : public ViewController {
public:
    static constexpr const char* closeTitle = "✕";

    InterstitialViewController();
    ~InterstitialViewController() override;

    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }

    void viewDidLoad() override;

    // The user taps the close button. Only a presented sheet closes.
    void tapClose();

    // For tests: the close button and the creative (both exist once the view has loaded).
    View* closeButton() const { return m_closeButton; }
    AdCreativeView* creativeView() const { return m_creativeView; }

private:
    class CloseButton;
    std::function<void()> m_dismissHandler;
    View* m_closeButton = nullptr;
    AdCreativeView* m_creativeView = nullptr;
};

} // namespace kit
