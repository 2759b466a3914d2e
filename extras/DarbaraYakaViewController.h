#pragma once

#include "kit/ui/TableViewController.h"

// The units list: a placeholder whose cells come from the storyboard. The screen fixes the counts of its
// sections and rows, and its about button tells that the units and the about page will come soon.
class DarbaraYakaViewController : public kit::TableViewController {
public:
    DarbaraYakaViewController();

    void viewDidLoad() override;
    long numberOfSectionsInTableView(kit::TableView& tableView) override;
    long numberOfRowsInSection(kit::TableView& tableView, long section) override;
    void aboutBarButton(kit::Object* sender);

    static void connect(kit::Connections& connections);
};

// The units screen's texts.
namespace unitsTexts {
// "Not available; the units will be added soon, and the about page will be available too."
inline constexpr const char* notYetMessage
    = "\u0628\u0647\u200c\u0631\u062f\u0647\u200c\u0633\u062a \u0646\u06cc\u0647\u200c\u060c \u0628\u0647\u200c\u0645 "
      "\u0632\u0648\u0648\u0627\u0646\u0647\u200c \u06cc\u0647\u200c\u0643\u0647\u200c\u0643\u0627\u0646 \u062f\u0627"
      "\u062f\u0647\u200c\u0646\u0631\u06ce\u0646 \u0648 \u067e\u0647\u200c\u0695\u0647\u200c\u06cc \u062f\u0647\u200c"
      "\u0631\u0628\u0627\u0631\u0647\u200c\u0634 \u0628\u0647\u200c\u0631\u062f\u0647\u200c\u0633\u062a \u062f\u0647"
      "\u200c\u0628\u06ce\u062a.";
// "OK".
inline constexpr const char* okTitle = "\u0628\u0627\u0634\u0647\u200c";
} // namespace unitsTexts
