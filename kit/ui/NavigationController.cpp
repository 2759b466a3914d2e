/*
 * Keeps a stack of screens as child view controllers and shows the last one under a navigation
 * bar. Pushing, popping and setting the stack first edit the child list, then call replaceTop with
 * the screen that was on top before; it refreshes the bar, swaps the views and runs the appearance
 * steps. Before the view is loaded such a call only edits the list, and loadView later brings in
 * the current top. A screen lends its view while it is on top and gets it back when it leaves.
 */
#include "kit/ui/NavigationController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/View.h"

namespace kit {

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController)
{
    // The root's view is not asked for here; loadView shows whichever screen is on top by then.
    if (rootViewController)
        addChildViewController(std::move(rootViewController));
}

NavigationController::~NavigationController()
{
    // The bar lets go of the screens' items while the screens still exist.
    if (m_bar)
        m_bar->show(nullptr, nullptr, {});
    // The shown screen's view lives in this controller's view; hand it back before that view goes.
    if (ViewController* top = topViewController();
        top && isViewLoaded() && m_shownView && m_shownView->superview() == view())
        top->returnView(m_shownView->removeFromSuperview());
}

void NavigationController::loadView()
{
    // The base must go first: the lines below put the bar into the view it makes, and replaceTop
    // does nothing without a loaded view.
    ViewController::loadView();
    auto bar = std::make_unique<NavigationBar>();
    bar->setFrame(Rect::make(0, 0, view()->frame().width(), NavigationBar::height));
    bar->setAutoresizingMask(FlexibleWidth);
    m_bar = view()->addSubview(std::move(bar));
    // Nothing is shown yet, so the old top is null and a screen added before loading counts as
    // new. With an empty stack just the bar remains.
    replaceTop(nullptr, false);
}

ViewController* NavigationController::topViewController() const
{
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back().get();
}

ViewController* NavigationController::visibleViewController() const
{
    if (presentedViewController())
        return presentedViewController();
    return topViewController();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    ViewController* oldTop = topViewController();
    // Emptying the stack may drop the last other reference to the old top, and replaceTop still
    // has to return its view, so it is held until the end.
    std::shared_ptr<ViewController> keepOldTop = oldTop ? oldTop->sharedFromThis() : nullptr;
    while (!childViewControllers().empty()) {
        // A copy rather than a reference, because the list shrinks while the child removes itself.
        auto child = childViewControllers().back();
        child->removeFromParentViewController();
    }
    for (auto& controller : controllers)
        addChildViewController(std::move(controller));
    // If the same screen ends on top, as when A, B becomes C, B, replaceTop leaves its view in
    // place and refreshes the bar.
    replaceTop(oldTop, animated);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    ViewController* oldTop = topViewController();
    addChildViewController(std::move(controller));
    replaceTop(oldTop, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // The root screen cannot be popped: with fewer than two screens nothing changes and the answer
    // is null.
    if (childViewControllers().size() < 2)
        return nullptr;
    std::shared_ptr<ViewController> popped = childViewControllers().back();
    popped->removeFromParentViewController();
    replaceTop(popped.get(), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    std::vector<std::shared_ptr<ViewController>> popped;
    if (childViewControllers().size() < 2)
        return popped;
    std::shared_ptr<ViewController> oldTop = childViewControllers().back();
    // With A, B, C on the stack, C and then B are put at the front of the result, which so reads
    // B, C in stack order. The views are swapped once after the loop, so B does not appear on the
    // way.
    while (childViewControllers().size() > 1) {
        popped.insert(popped.begin(), childViewControllers().back());
        childViewControllers().back()->removeFromParentViewController();
    }
    replaceTop(oldTop.get(), animated);
    return popped;
}

NavigationBar* NavigationController::navigationBar()
{
    // Called for its side effect: the bar is made in loadView, so the view must be loaded before
    // m_bar is read.
    view();
    return m_bar;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setHidden(hidden);
    viewDidLayoutSubviews();
}

void NavigationController::replaceTop(ViewController* oldTop, bool animated)
{
    if (!isViewLoaded())
        return;
    ViewController* newTop = topViewController();
    bool onScreen = isAppeared();
    // The bar shows the new top's items before its view loads, so the screen sees the bar it will stand under.
    refreshBar();
    if (oldTop != newTop) {
        // The order matters: the old screen hears that it is leaving while its view is still in
        // place, and both screens get their closing call only after the new view is added and laid
        // out.
        if (oldTop && onScreen)
            oldTop->beginAppearanceTransition(false, animated);
        // The superview check leaves alone a view that has been moved elsewhere in the meantime.
        if (oldTop && m_shownView && m_shownView->superview() == view())
            oldTop->returnView(m_shownView->removeFromSuperview());
        m_shownView = nullptr;
        if (newTop) {
            if (onScreen)
                newTop->beginAppearanceTransition(true, animated);
            m_shownView = view()->addSubview(newTop->takeView());
        }
        viewDidLayoutSubviews();
        if (oldTop && onScreen)
            oldTop->endAppearanceTransition();
        if (newTop && onScreen)
            newTop->endAppearanceTransition();
    } else if (newTop && !m_shownView) {
        m_shownView = view()->addSubview(newTop->takeView());
        viewDidLayoutSubviews();
    }
}

void NavigationController::refreshBar()
{
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    const auto& stack = childViewControllers();
    // The screen just below the top: with A, B, C the size is 3, so index 1 gives B's item. A lone
    // root has no back item.
    NavigationItem* backItem = stack.size() >= 2 ? &stack[stack.size() - 2]->navigationItem() : nullptr;
    // Held weakly, since a shared pointer inside the bar's action would let the controller keep
    // itself alive.
    std::weak_ptr<Object> weakSelf = weak_from_this();
    m_bar->show(top ? &top->navigationItem() : nullptr, backItem, [this, weakSelf] {
        if (weakSelf.lock())
            popViewControllerAnimated(true);
    });
}

void NavigationController::viewDidLayoutSubviews()
{
    if (!isViewLoaded() || !m_bar)
        return;
    Rect bounds = view()->bounds();
    double top = m_barHidden ? 0 : NavigationBar::height;
    m_bar->setFrame(Rect::make(0, 0, bounds.width(), NavigationBar::height));
    // In bounds of 320 by 480 the screen gets 436 points of height from y 44, or the full 480 from
    // y 0 when the bar is hidden. A view lower than the bar gives height 0, not a negative one.
    if (m_shownView && m_shownView->superview() == view())
        m_shownView->setFrame(Rect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
}

void NavigationController::showViewController(std::shared_ptr<ViewController> controller, Object*)
{
    pushViewController(std::move(controller), true);
}

std::vector<ViewController*> NavigationController::visibleChildViewControllers() const
{
    if (ViewController* top = topViewController())
        return { top };
    return {};
}

} // namespace kit
