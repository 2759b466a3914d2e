#pragma once

#include "kit/ui/ViewController.h"

namespace kit {
class AlertAction;
} // namespace kit

// The about screen: static content from the storyboard, a contact action that offers the developer's
// profile in the Facebook app, and a close action.
class AboutViewController : public kit::ViewController {
public:
    AboutViewController();

    void viewDidLoad() override;
    void contactBarButton(kit::Object* sender);
    void closeBarButton(kit::Object* sender);

    static void connect(kit::Connections& connections);
};

// The handler of the contact alert's Facebook action: opens the fixed contact link.
void openContactProfile(kit::AlertAction& action);

// The about screen's texts.
namespace aboutTexts {
// "Contact", and "Facebook (Didizev)".
inline constexpr const char* contactTitle = "\u067e\u0647\u200c\u06cc\u0648\u0647\u200c\u0646\u062f\u06cc";
inline constexpr const char* facebookTitle = "\u0641\u0647\u200c\u06cc\u0633\u0628\u0648\u0648\u0643 (Didizev)";
inline constexpr const char* closeTitle = "\u2715";
} // namespace aboutTexts
