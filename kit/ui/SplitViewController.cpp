/*
 * Lays out a controller's first two children as side-by-side columns and folds them into one when
 * the view gets narrow. The roles come purely from position in the child list: index 0 is the
 * primary, index 1 the secondary. Layout passes drive the collapsing and expanding, and nearly
 * every change ends in placeColumns, which borrows the children's views and sets their frames.
 * Collapsing records where the secondary's screens went, and expanding uses that record to rebuild
 * the second column and then clears it.
 */
#include "kit/ui/SplitViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {
namespace {

// These stand in for settings left at automaticDimension. As the default minimum and maximum are
// equal, the fraction has no effect until a caller changes one of those limits.
constexpr double defaultFraction = 0.38;
constexpr double defaultMinimumWidth = 320;
constexpr double defaultMaximumWidth = 320;
constexpr double separatorWidth = 1;
const Color separatorColor = { 0.78, 0.78, 0.8, 1 };

} // namespace

SplitViewController::SplitViewController() = default;

SplitViewController::~SplitViewController()
{
    if (!isViewLoaded())
        return;
    // The columns' views live in this controller's view; hand them back before that view goes.
    hideColumn(primary(), m_primaryView);
    hideColumn(secondary(), m_secondaryView);
}

ViewController* SplitViewController::primary() const
{
    const auto& children = childViewControllers();
    return children.empty() ? nullptr : children.front().get();
}

ViewController* SplitViewController::secondary() const
{
    const auto& children = childViewControllers();
    return children.size() < 2 ? nullptr : children[1].get();
}

// The columns are hidden while the old children are still listed, because primary() and
// secondary() read that list; after the removal there would be no controller to return a view to.
void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    hideColumn(primary(), m_primaryView);
    hideColumn(secondary(), m_secondaryView);
    while (!childViewControllers().empty())
        childViewControllers().back()->removeFromParentViewController();
    for (auto& controller : controllers)
        addChildViewController(std::move(controller));
    if (m_laidOut)
        placeColumns();
}

void SplitViewController::setPreferredDisplayMode(SplitViewControllerDisplayMode mode)
{
    m_preferredDisplayMode = mode;
    // Only PrimaryHidden starts with the column hidden; the other modes show both. This also
    // overrides whatever the user last chose with the toggle button.
    m_primaryHidden = mode == SplitViewControllerDisplayMode::PrimaryHidden;
    updateDisplayModeButton();
    if (m_laidOut)
        placeColumns();
}

SplitViewControllerDisplayMode SplitViewController::displayMode() const
{
    // A collapsed split view reports AllVisible even if m_primaryHidden is set, since the single
    // remaining column is the primary.
    if (m_collapsed)
        return SplitViewControllerDisplayMode::AllVisible;
    return m_primaryHidden ? SplitViewControllerDisplayMode::PrimaryHidden : SplitViewControllerDisplayMode::AllVisible;
}

void SplitViewController::setMaximumPrimaryColumnWidth(double width)
{
    m_maximumPrimaryColumnWidth = width;
    if (m_laidOut)
        placeColumns();
}

void SplitViewController::setMinimumPrimaryColumnWidth(double width)
{
    m_minimumPrimaryColumnWidth = width;
    if (m_laidOut)
        placeColumns();
}

void SplitViewController::setPreferredPrimaryColumnWidthFraction(double fraction)
{
    m_preferredFraction = fraction;
    if (m_laidOut)
        placeColumns();
}

std::shared_ptr<BarButtonItem> SplitViewController::displayModeButtonItem()
{
    if (!m_displayModeButtonItem) {
        m_displayModeButtonItem = std::make_shared<BarButtonItem>("\u2630", BarButtonItemStyle::Plain);
        // Callers share the item and may keep it longer than this controller, so the action tests
        // the weak pointer before it touches the captured this.
        std::weak_ptr<Object> weakSelf = weak_from_this();
        m_displayModeButtonItem->setAction([this, weakSelf](Object*) {
            if (!weakSelf.lock())
                return;
            // Flips only the current state; the preferred mode stays as set.
            m_primaryHidden = !m_primaryHidden;
            placeColumns();
        });
        updateDisplayModeButton();
    }
    return m_displayModeButtonItem;
}

void SplitViewController::updateDisplayModeButton()
{
    if (!m_displayModeButtonItem)
        return;
    // With both columns always shown, or only one column, there is nothing to toggle.
    m_displayModeButtonItem->setHidden(m_collapsed
        || m_preferredDisplayMode == SplitViewControllerDisplayMode::AllVisible);
}

void SplitViewController::loadView()
{
    ViewController::loadView();
    // The background is the separator: placeColumns leaves a one-unit gap between the columns and
    // this colour shows through it.
    view()->setBackgroundColor(separatorColor);
}

void SplitViewController::viewDidLayoutSubviews()
{
    if (!isViewLoaded())
        return;
    // The limit itself counts as wide: 599 collapses, 600 keeps two columns.
    bool compact = view()->frame().width() < compactWidthLimit;
    if (!m_laidOut) {
        // From now on the setters lay out at once; before this first pass they only store their
        // values.
        m_laidOut = true;
        if (compact)
            collapse();
    } else if (compact && !m_collapsed) {
        collapse();
    } else if (!compact && m_collapsed) {
        expand();
    }
    // Needed after expand() as well, which places the columns itself only when on screen.
    placeColumns();
}

void SplitViewController::collapse()
{
    m_collapsed = true;
    ViewController* primaryController = primary();
    ViewController* secondaryController = secondary();
    if (secondaryController && primaryController) {
        // Removal from the parent drops the parent's reference, so this one keeps the secondary
        // alive through the transition and the hand-over below.
        std::shared_ptr<ViewController> kept = secondaryController->sharedFromThis();
        bool handled = m_delegate
            && m_delegate->collapseSecondaryViewController(*this, *secondaryController, *primaryController);
        bool onScreen = isAppeared();
        if (onScreen)
            kept->beginAppearanceTransition(false, false);
        hideColumn(kept.get(), m_secondaryView);
        kept->removeFromParentViewController();
        if (onScreen)
            kept->endAppearanceTransition();
        if (handled) {
            // The delegate dealt with the screen, but it is still held so that expand() can bring
            // it back as the second column.
            m_keptSecondary = kept;
        } else if (auto* stack = dynamic_cast<NavigationController*>(primaryController)) {
            adoptOntoPrimary(*stack, kept, false);
        } else {
            m_keptSecondary = kept;
        }
    }
    updateDisplayModeButton();
}

// Pushes a secondary screen onto the primary stack; a navigation controller lends its screens instead and is
// remembered, so that expanding gives them back to it.
void SplitViewController::adoptOntoPrimary(NavigationController& stack,
    const std::shared_ptr<ViewController>& secondary, bool animated)
{
    std::vector<std::shared_ptr<ViewController>> moved;
    if (auto secondaryStack = std::dynamic_pointer_cast<NavigationController>(secondary)) {
        moved = secondaryStack->viewControllers();
        // The lending stack is emptied before the pushes, so no screen sits in two stacks at once;
        // the moved vector keeps them alive in between.
        secondaryStack->setViewControllers({}, false);
        m_adoptedFrom = secondaryStack;
    } else {
        moved.push_back(secondary);
        m_adoptedFrom.reset();
    }
    m_adopted.clear();
    for (auto& screen : moved) {
        // Raw pointers suffice here, as expand() only compares them and never dereferences them.
        m_adopted.push_back(screen.get());
        stack.pushViewController(screen, animated);
    }
}

void SplitViewController::expand()
{
    // Cleared first, because placeColumns ignores the secondary while this flag is set.
    m_collapsed = false;
    std::shared_ptr<ViewController> restored;
    auto* stack = dynamic_cast<NavigationController*>(primary());
    std::vector<std::shared_ptr<ViewController>> taken;
    if (stack) {
        // Screens that collapsing or a detail shown while collapsed put on the primary stack go back.
        while (stack->viewControllers().size() > 1) {
            // Takes lent screens off the top until it meets one that was not lent, and never pops
            // the root. With the stack root, A, B and both A and B lent, B is popped, then A;
            // inserting at the front leaves A, B in their old order.
            ViewController* top = stack->topViewController();
            if (std::find(m_adopted.begin(), m_adopted.end(), top) == m_adopted.end())
                break;
            taken.insert(taken.begin(), stack->popViewControllerAnimated(false));
        }
    }
    if (!taken.empty()) {
        auto target = std::dynamic_pointer_cast<NavigationController>(m_adoptedFrom);
        // A lone screen was pushed without a lending stack, so it returns inside a new navigation
        // controller.
        if (!target)
            target = std::make_shared<NavigationController>();
        target->setViewControllers(std::move(taken), false);
        restored = target;
    } else if (m_keptSecondary) {
        restored = m_keptSecondary;
    } else if (m_adoptedFrom) {
        // Reached when nothing was taken back, for instance when the lending stack was empty to
        // begin with.
        restored = m_adoptedFrom;
    }
    m_adopted.clear();
    m_adoptedFrom.reset();
    m_keptSecondary.reset();
    // Without a primary, the restored controller would land at index 0 and become the primary
    // column.
    if (restored && primary()) {
        addChildViewController(restored);
        if (isAppeared()) {
            restored->beginAppearanceTransition(true, false);
            placeColumns();
            restored->endAppearanceTransition();
        }
    }
    updateDisplayModeButton();
}

void SplitViewController::showViewController(std::shared_ptr<ViewController> controller, Object* sender)
{
    if (auto* stack = dynamic_cast<NavigationController*>(primary())) {
        stack->pushViewController(std::move(controller), true);
        return;
    }
    ViewController::showViewController(std::move(controller), sender);
}

void SplitViewController::showDetailViewController(std::shared_ptr<ViewController> controller, Object*)
{
    if (!controller)
        return;
    if (m_collapsed) {
        auto* stack = dynamic_cast<NavigationController*>(primary());
        if (!stack) {
            presentViewController(std::move(controller), true);
            return;
        }
        // One column: the detail is pushed onto the primary stack.
        m_keptSecondary.reset();
        // If the user pops this detail before the view widens, expand() finds nothing to restore
        // and the primary fills the width.
        adoptOntoPrimary(*stack, controller, true);
        return;
    }
    bool onScreen = isAppeared();
    // The old secondary has to leave before the new one is added: the new child is appended, and
    // at index 2 it would never be shown.
    if (ViewController* old = secondary()) {
        std::shared_ptr<ViewController> keep = old->sharedFromThis();
        if (onScreen)
            old->beginAppearanceTransition(false, true);
        hideColumn(old, m_secondaryView);
        old->removeFromParentViewController();
        if (onScreen)
            old->endAppearanceTransition();
    }
    addChildViewController(controller);
    if (onScreen)
        controller->beginAppearanceTransition(true, true);
    placeColumns();
    if (onScreen)
        controller->endAppearanceTransition();
}

std::vector<ViewController*> SplitViewController::visibleChildViewControllers() const
{
    std::vector<ViewController*> visible;
    // Mirrors placeColumns: a primary without a secondary is shown even when m_primaryHidden is
    // set.
    if (ViewController* p = primary(); p && (m_collapsed || !m_primaryHidden || !secondary()))
        visible.push_back(p);
    if (ViewController* s = secondary(); s && !m_collapsed)
        visible.push_back(s);
    return visible;
}

void SplitViewController::showColumn(ViewController* controller, View*& shown)
{
    if (!controller)
        return;
    // Repeated layout passes stop here, so a view already in place is not taken and added again.
    if (shown && shown->superview() == view() && shown == controller->view())
        return;
    shown = view()->addSubview(controller->takeView());
}

// Undoes showColumn by giving the view back to its controller, but only if it still sits in this
// view and is still that controller's own. Otherwise, or with a null controller, it just forgets
// the pointer.
void SplitViewController::hideColumn(ViewController* controller, View*& shown)
{
    if (controller && shown && shown->superview() == view() && controller->isViewLoaded()
        && controller->view() == shown)
        controller->returnView(shown->removeFromSuperview());
    shown = nullptr;
}

void SplitViewController::placeColumns()
{
    if (!isViewLoaded())
        return;
    Rect bounds = view()->bounds();
    ViewController* p = primary();
    ViewController* s = m_collapsed ? nullptr : secondary();
    if (!s) {
        hideColumn(secondary(), m_secondaryView);
        showColumn(p, m_primaryView);
        if (m_primaryView) {
            m_primaryView->setHidden(false);
            m_primaryView->setFrame(bounds);
        }
        m_primaryWidth = m_collapsed ? 0 : bounds.width();
        return;
    }
    showColumn(p, m_primaryView);
    showColumn(s, m_secondaryView);
    // Zero counts as unset for the fraction, whereas zero is a valid minimum or maximum.
    double fraction = m_preferredFraction > 0 ? m_preferredFraction : defaultFraction;
    double minimum = m_minimumPrimaryColumnWidth >= 0 ? m_minimumPrimaryColumnWidth : defaultMinimumWidth;
    double maximum = m_maximumPrimaryColumnWidth >= 0 ? m_maximumPrimaryColumnWidth : defaultMaximumWidth;
    double width = std::max(bounds.width() * fraction, minimum);
    width = std::min(width, maximum); // the maximum wins over the minimum, as on the platform
    // Keeps the primary to half the width at most. With the defaults, 1000 gives 380, cut to 320
    // by the maximum; 620 gives 235.6, raised to 320, then cut to 310 here.
    width = std::clamp(width, 0.0, bounds.width() / 2);
    if (m_primaryHidden) {
        // The view stays in the hierarchy and is merely hidden, so showing the column again needs
        // no new hand-over.
        if (m_primaryView)
            m_primaryView->setHidden(true);
        m_primaryWidth = 0;
        if (m_secondaryView)
            m_secondaryView->setFrame(bounds);
        return;
    }
    m_primaryWidth = width;
    if (m_primaryView) {
        m_primaryView->setHidden(false);
        m_primaryView->setFrame(Rect::make(0, 0, width, bounds.height()));
    }
    // For a width of 1000 and a primary of 320, the secondary starts at 321 and is 679 wide.
    if (m_secondaryView)
        m_secondaryView->setFrame(Rect::make(width + separatorWidth, 0,
            std::max(0.0, bounds.width() - width - separatorWidth), bounds.height()));
}

} // namespace kit
