#pragma once

#include "kit/store/StoreProductViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

// The help screen: a list of known problems. The keyboard-problem row recommends the companion keyboard app,
// Dizuvar, and opens its store page inside the app.
class HelpViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::StoreProductViewControllerDelegate {
public:
    HelpViewController();

    kit::TableView* tableView = nullptr;

    void viewDidLoad() override;

    long numberOfSectionsInTableView(kit::TableView& tableView) override;
    long numberOfRowsInSection(kit::TableView& tableView, long section) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, long section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void presentKeySetupAlert();
    void presentPicWontOpenAlert();
    void openDizuvarApp();

    void productViewControllerDidFinish(kit::StoreProductViewController& controller) override;
    void closeView(kit::Object* sender);

    static void connect(kit::Connections& connections);
};

// The help screen's texts.
namespace helpTexts {
inline constexpr const char* cellIdentifier = "Cell";
// "Problems" and "Other things".
inline constexpr const char* problemsHeader = "\u0643\u06ce\u0634\u0647\u200c\u0643\u0627\u0646";
inline constexpr const char* otherHeader = "\u0634\u062a\u06cc \u062a\u0631";
// "Keyboard problem (keyboard)", "The picture does not open", "Coming soon".
inline constexpr const char* keyboardRow
    = "\u0643\u06ce\u0634\u0647\u200c\u06cc \u062a\u0647\u200c\u062e\u062a\u0647\u200c\u0643\u0644\u06cc\u0643 (\u0643"
      "\u06cc\u0628\u06c6\u0631\u062f)";
inline constexpr const char* picWontOpenRow
    = "\u0643\u06ce\u0634\u0647\u200c\u06cc \u0646\u0647\u200c\u0643\u0631\u062f\u0646\u0647\u200c\u0648\u0647\u200c"
      "\u06cc \u0648\u06ce\u0646\u0647\u200c";
inline constexpr const char* comingSoonRow = "\u0628\u0647\u200c\u0645 \u0632\u0648\u0648\u0627\u0646\u0647\u200c";
// Two lines: "Do you have a search problem with your keyboard?" and "Please download this keyboard, named
// (Dizuvar), from the App Store and enable it in your system's settings (Settings)."
inline constexpr const char* keySetupMessage
    = "\u0643\u06ce\u0634\u0647\u200c\u06cc \u06af\u0647\u200c\u0695\u0627\u0646\u062a \u0647\u0647\u200c\u06cc\u0647"
      "\u200c \u0644\u0647\u200c\u06af\u0647\u200c\u06b5 \u062a\u0647\u200c\u062e\u062a\u0647\u200c\u0643\u0644\u06cc"
      "\u0644\u0647\u200c\u0643\u0647\u200c\u062a\u062f\u0627 (\u0643\u06cc\u0628\u06c6\u0631\u062f)\u061f\n"
      "\u062a\u0643\u0627\u06cc\u0647\u200c \u0626\u0647\u200c\u0645 \u062a\u0647\u200c\u062e\u062a\u0647\u200c\u0643"
      "\u0644\u06cc\u0644\u0647\u200c \u0643\u0647\u200c \u0646\u0627\u0648\u06cc (Dizuvar)\u0647\u200c \u0644\u0647"
      "\u200c \u0626\u0647\u200c\u067e\u0633\u062a\u06c6\u0631\u062f\u0627 \u062f\u0627\u0628\u0647\u200c\u0632\u06ce"
      "\u0646\u0647\u200c\u0648 \u0643\u0627\u0631\u0627\u06cc \u0628\u0643\u0647\u200c \u0644\u0647\u200c \u0695\u06ce"
      "\u0643\u062e\u0633\u062a\u0646\u06cc \u0633\u06cc\u0633\u062a\u0647\u200c\u0645\u0647\u200c\u0643\u0647\u200c"
      "\u062a\u062f\u0627 (Settings).";
inline constexpr const char* dizuvarTitle = "Dizuvar";
inline constexpr const char* closeTitle = "\u2715";
inline constexpr const char* storePageLine = "ALERT: Dizuvar from App Store presented in a form sheet!";
} // namespace helpTexts
