#include "app/SplitViewController.h"

#include "kit/foundation/ClassRegistry.h"

KIT_REGISTER_CLASS(SplitViewController);

void SplitViewController::viewDidLoad()
{
    kit::SplitViewController::viewDidLoad();
    setDelegate(this);
    setPreferredDisplayMode(kit::SplitViewControllerDisplayMode::AllVisible);
}

// Yes: the secondary column is dealt with, so the term list stays in front whether or not a term was chosen.
bool SplitViewController::collapseSecondaryViewController(kit::SplitViewController&, kit::ViewController&,
    kit::ViewController&)
{
    return true;
}
