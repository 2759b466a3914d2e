#pragma once

#include "kit/ui/SplitViewController.h"

// The split view of the term list and the definition screen. It is its own delegate, shows both columns
// where the width allows and, on collapse, always keeps the term list in front.
class SplitViewController : public kit::SplitViewController, public kit::SplitViewControllerDelegate {
public:
    void viewDidLoad() override;
    bool collapseSecondaryViewController(kit::SplitViewController& splitViewController,
        kit::ViewController& secondaryViewController, kit::ViewController& primaryViewController) override;
};
