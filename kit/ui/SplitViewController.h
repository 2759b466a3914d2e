#pragma once

#include <memory>
#include <vector>

#include "kit/ui/ViewController.h"

namespace kit {

class BarButtonItem;
class NavigationController;
class SplitViewController;

// The platform's split view display modes.
enum class SplitViewControllerDisplayMode : int {
    Automatic = 0,
    PrimaryHidden = 1,
    AllVisible = 2,
    PrimaryOverlay = 3,
};

class SplitViewControllerDelegate {
public:
    virtual ~SplitViewControllerDelegate() = default;
    // Answers whether the delegate dealt with the secondary screen on collapse; no lets kit merge it into
    // the primary navigation stack.
    virtual bool collapseSecondaryViewController(SplitViewController& splitViewController,
        ViewController& secondaryViewController, ViewController& primaryViewController)
    {
        (void)splitViewController;
        (void)secondaryViewController;
        (void)primaryViewController;
        return false;
    }
};

// Two columns side by side, the primary at the leading edge; below the compact width only one column
// shows (the split view collapses, asking its delegate what becomes of the secondary one) and above it
// both show again.
class SplitViewController : public ViewController {
public:
    static constexpr ContainerKind containerKind = ContainerKind::Split;
    static constexpr double compactWidthLimit = 600;
    static constexpr double automaticDimension = -1;

    SplitViewController();
    ~SplitViewController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

    SplitViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SplitViewControllerDelegate* delegate) { m_delegate = delegate; }

    SplitViewControllerDisplayMode preferredDisplayMode() const { return m_preferredDisplayMode; }
    void setPreferredDisplayMode(SplitViewControllerDisplayMode mode);
    SplitViewControllerDisplayMode displayMode() const;

    double maximumPrimaryColumnWidth() const { return m_maximumPrimaryColumnWidth; }
    void setMaximumPrimaryColumnWidth(double width);
    double minimumPrimaryColumnWidth() const { return m_minimumPrimaryColumnWidth; }
    void setMinimumPrimaryColumnWidth(double width);
    double preferredPrimaryColumnWidthFraction() const { return m_preferredFraction; }
    void setPreferredPrimaryColumnWidthFraction(double fraction);
    // The primary column's width as laid out now (0 while collapsed).
    double primaryColumnWidth() const { return m_primaryWidth; }

    bool isCollapsed() const { return m_collapsed; }

    // A bar item that shows or hides the primary column; hidden while both columns always show.
    std::shared_ptr<BarButtonItem> displayModeButtonItem();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void showViewController(std::shared_ptr<ViewController> controller, Object* sender) override;
    void showDetailViewController(std::shared_ptr<ViewController> controller, Object* sender) override;
    std::vector<ViewController*> visibleChildViewControllers() const override;

private:
    void collapse();
    void expand();
    void adoptOntoPrimary(NavigationController& stack, const std::shared_ptr<ViewController>& secondary, bool animated);
    void placeColumns();
    void updateDisplayModeButton();
    ViewController* primary() const;
    ViewController* secondary() const;
    void showColumn(ViewController* controller, View*& shown);
    void hideColumn(ViewController* controller, View*& shown);

    SplitViewControllerDelegate* m_delegate = nullptr;
    SplitViewControllerDisplayMode m_preferredDisplayMode = SplitViewControllerDisplayMode::Automatic;
    double m_maximumPrimaryColumnWidth = automaticDimension;
    double m_minimumPrimaryColumnWidth = automaticDimension;
    double m_preferredFraction = automaticDimension;
    double m_primaryWidth = 0;
    bool m_collapsed = false;
    bool m_primaryHidden = false;
    bool m_laidOut = false;
    View* m_primaryView = nullptr;
    View* m_secondaryView = nullptr;
    // The secondary screen while collapsed, kept to show again on expansion.
    std::shared_ptr<ViewController> m_keptSecondary;
    // Screens that a collapsed split view pushed onto the primary stack, and the stack they came from.
    std::shared_ptr<ViewController> m_adoptedFrom;
    std::vector<ViewController*> m_adopted;
    std::shared_ptr<BarButtonItem> m_displayModeButtonItem;
};

} // namespace kit
