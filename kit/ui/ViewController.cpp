/*
 * Runs the life of a screen: loads its view on first use, lends that view to whoever shows it,
 * keeps the tree of child screens, and presents and dismisses other screens over the window.
 * m_view points at the view for as long as it exists, while m_ownedView holds it only when nobody
 * else does; takeView and returnView pass that ownership back and forth. Showing and hiding go
 * through beginAppearanceTransition and then endAppearanceTransition, which move m_appearance
 * along, call the viewWill and viewDid hooks and pass the step on to the children.
 */
#include "kit/ui/ViewController.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SheetBackdrop.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <utility>

namespace kit {
namespace {

constexpr Size formSheetSize = { 540, 620 };
// The size a view has from loading until whoever shows it sets a frame.
constexpr Size defaultViewSize = { 375, 667 };

} // namespace

// The root view of a screen: tells its screen when its size changes.
class ViewController::RootView : public View {
public:
    explicit RootView(ViewController* owner, const Rect& frame)
        : View(frame)
        , m_owner(owner)
    {
    }
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->viewDidLayoutSubviews();
    }
    ~RootView() override
    {
        // The view may be destroyed by a superview that owns it, so the screen is told to drop its
        // plain pointer.
        if (m_owner)
            m_owner->viewWasDestroyed();
    }
    void detach() { m_owner = nullptr; }

private:
    // Not owning; null once the screen has been destroyed before its view.
    ViewController* m_owner;
};

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Children are shared and may outlive this screen, so their plain pointers back to it are
    // cleared.
    for (auto& child : m_children)
        child->m_parent = nullptr;
    // Detaching comes before any destruction of the view, whose destructor would otherwise call
    // back into a half-destroyed screen. The cast gives null for a view that is not a RootView.
    if (auto* root = dynamic_cast<RootView*>(m_view))
        root->detach();
    // A view still shown inside another view goes with its screen.
    if (m_view && !m_ownedView && m_view->superview())
        m_view->removeFromSuperview();
}

std::shared_ptr<ViewController> ViewController::sharedFromThis()
{
    // shared_from_this needs the screen to be held by a shared_ptr already, so this cannot be used
    // from a constructor.
    return std::static_pointer_cast<ViewController>(shared_from_this());
}

View* ViewController::view()
{
    if (!m_view) {
        loadView();
        // A loadView override may leave m_view unset; the screen then gets an empty root view.
        if (!m_view) {
            m_ownedView = std::make_unique<RootView>(this, Rect { {}, defaultViewSize });
            m_view = m_ownedView.get();
        }
        // m_view is set by now, so viewDidLoad can call view() without loading again. If the view
        // is destroyed later, the next call loads a new one and viewDidLoad runs once more.
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto root = std::make_unique<RootView>(this, Rect { {}, defaultViewSize });
    if (m_storyboard)
        m_storyboard->loadSceneView(*this, *root);
    // m_view stays null until the scene has been loaded, so anything called during loading must
    // not ask for view(), which would start a second load.
    m_ownedView = std::move(root);
    m_view = m_ownedView.get();
}

void ViewController::viewWasDestroyed()
{
    m_view = nullptr;
}

// Hands the view over for showing, loading it first if necessary. m_view keeps pointing at it, so
// view() works while somebody else owns it. The result is null when the view is neither held here
// nor inside a superview.
std::unique_ptr<View> ViewController::takeView()
{
    view();
    // A view shown by another container leaves it first.
    if (!m_ownedView && m_view && m_view->superview())
        m_ownedView = m_view->removeFromSuperview();
    return std::move(m_ownedView);
}

void ViewController::returnView(std::unique_ptr<View> view)
{
    // Only this screen's own view is taken back; any other is destroyed with the parameter.
    if (view && view.get() == m_view)
        m_ownedView = std::move(view);
}

void ViewController::setTitle(std::optional<std::string> title)
{
    m_title = title;
    m_navigationItem.setTitle(std::move(title));
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this)
        return;
    // A screen has one parent at a time. Adding a child that is already here moves it to the end
    // of the list. Views and appearance are left to the caller.
    if (child->m_parent)
        child->removeFromParentViewController();
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parent;
    if (!parent)
        return;
    // The parent's list may hold the last reference, so this one keeps the screen alive until the
    // method returns.
    auto keep = sharedFromThis();
    m_parent = nullptr;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller does not find itself, whereas
    // splitViewController starts at the screen itself.
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* navigation = dynamic_cast<NavigationController*>(p))
            return navigation;
    }
    return nullptr;
}

SplitViewController* ViewController::splitViewController() const
{
    for (const ViewController* p = this; p; p = p->m_parent) {
        if (auto* split = dynamic_cast<SplitViewController*>(const_cast<ViewController*>(p)))
            return split;
    }
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
    std::function<void()> completion)
{
    // A refused presentation does not run its completion.
    if (!controller || m_presented) {
        // The platform presents one screen at a time from a presenter.
        if (m_presented)
            NSLog("Attempt to present a view controller while another is already presented; ignored");
        return;
    }
    // A screen that is not on screen presents nothing and records nothing, so that a later presentation works.
    if (!isInWindow()) {
        NSLog("Attempt to present a view controller from a view controller whose view is not in the window "
              "hierarchy; ignored");
        return;
    }
    m_presented = controller;
    controller->m_presenting = this;
    Window* window = m_view->window();
    bool coversPresenter = controller->m_modalPresentationStyle == ModalPresentationStyle::FullScreen;
    // Only a full-screen presentation makes the presenter disappear. Behind any other style it
    // stays appeared, even when a form sheet fills the window.
    if (coversPresenter && isAppeared())
        beginAppearanceTransition(false, animated);
    Rect bounds = window->bounds();
    Rect frame = bounds;
    // The sheet is centred only if the window is larger both ways: in 1024 by 768 it starts at x
    // 242, y 74. A window 375 wide is filled instead.
    if (controller->m_modalPresentationStyle == ModalPresentationStyle::FormSheet
        && bounds.width() > formSheetSize.width && bounds.height() > formSheetSize.height)
        frame = Rect::make((bounds.width() - formSheetSize.width) / 2, (bounds.height() - formSheetSize.height) / 2,
            formSheetSize.width, formSheetSize.height);
    std::unique_ptr<View> sheetView = controller->takeView();
    // A form sheet that leaves part of the window uncovered is modal: what lies behind is dimmed and
    // takes no input until the sheet is dismissed.
    if (!(frame == bounds)) {
        // The backdrop is added before the sheet and so lies beneath it. It also takes a reference
        // to the sheet's view, which must happen before sheetView is moved away.
        auto backdrop = std::make_unique<SheetBackdrop>(bounds, *sheetView);
        backdrop->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        controller->m_backdrop = window->rootView()->addSubview(std::move(backdrop));
    }
    View* sheet = window->rootView()->addSubview(std::move(sheetView));
    takeKeyboardFocusFrom(*sheet);
    // If this changes the view's size, viewDidLayoutSubviews runs before viewWillAppear.
    sheet->setFrame(frame);
    // Four flexible margins keep a smaller sheet centred. When the window grows from 1024 to 1124
    // wide, the equal side margins of 242 get 50 each.
    sheet->setAutoresizingMask(frame == bounds
            ? (FlexibleWidth | FlexibleHeight)
            : (FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin));
    controller->beginAppearanceTransition(true, animated);
    controller->endAppearanceTransition();
    // The presenter finishes last, so the hooks run as viewWillDisappear, viewWillAppear,
    // viewDidAppear and viewDidDisappear.
    if (coversPresenter && m_appearance == AppearanceState::Disappearing)
        endAppearanceTransition();
    if (completion)
        completion();
}

bool ViewController::isInWindow() const
{
    // Reads m_view directly, because view() would load the view just to answer the question.
    return m_view && m_view->window();
}

void ViewController::whenPresentationEnds(std::function<void()> handler)
{
    if (!handler)
        return;
    // With nothing presented the handler still goes through the main queue, so it does not run
    // inside this call.
    if (m_presented)
        m_presentationEndHandlers.push_back(std::move(handler));
    else
        MainQueue::main().async(std::move(handler));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // A presenter dismisses what it presented; a presented screen asks its presenter.
    if (!m_presented) {
        if (m_presenting) {
            // Reached only when this screen presents nothing itself; a screen that is both
            // presented and presenting dismisses the one above it and stays.
            m_presenting->dismissViewControllerAnimated(animated, std::move(completion));
            return;
        }
        // A screen inside a presented container asks the container, as the platform does.
        if (m_parent) {
            m_parent->dismissViewControllerAnimated(animated, std::move(completion));
            return;
        }
        // Nothing to dismiss still counts as finished, so the completion runs.
        if (completion)
            completion();
        return;
    }
    // The local reference keeps the screen alive to the end, and m_presented is empty before any
    // hook runs. If A presented B and B presented C, dismissing from A removes C first, through
    // the nested call, and then B.
    std::shared_ptr<ViewController> dismissed = std::move(m_presented);
    m_presented.reset();
    // Anything the dismissed screen presented goes with it.
    if (dismissed->m_presented)
        dismissed->dismissViewControllerAnimated(false);
    bool coveredPresenter = dismissed->m_modalPresentationStyle == ModalPresentationStyle::FullScreen;
    dismissed->beginAppearanceTransition(false, animated);
    if (coveredPresenter && m_view && m_view->window())
        beginAppearanceTransition(true, animated);
    // The view goes back to its screen, so presenting that screen again does not load it anew.
    if (dismissed->m_view && dismissed->m_view->superview())
        dismissed->returnView(dismissed->m_view->removeFromSuperview());
    // The removed backdrop is owned by the unused result and destroyed at once, so the pointer to
    // it is cleared first.
    if (View* backdrop = std::exchange(dismissed->m_backdrop, nullptr))
        backdrop->removeFromSuperview();
    dismissed->endAppearanceTransition();
    // True only if the presenter began to appear above; after a form sheet it never left and gets
    // no hooks.
    if (m_appearance == AppearanceState::Appearing)
        endAppearanceTransition();
    dismissed->m_presenting = nullptr;
    if (completion)
        completion();
    // Later, so that whatever runs right after this dismissal (an alert action's handler) comes first.
    for (auto& handler : std::exchange(m_presentationEndHandlers, {}))
        MainQueue::main().async(std::move(handler));
}

void ViewController::performSegueWithIdentifier(const std::string& identifier, Object* sender)
{
    auto segue = m_storyboard ? m_storyboard->makeSegue(*this, identifier) : nullptr;
    if (!segue) {
        NSLog("Receiver (" + m_sceneId + ") has no segue with identifier '" + identifier + "'");
        return;
    }
    // The screen gets to set up the segue before it is performed. shouldPerformSegueWithIdentifier
    // is not asked on this path.
    prepareForSegue(*segue, sender);
    segue->perform();
}

bool ViewController::shouldPerformSegueWithIdentifier(const std::string&, Object*)
{
    return true;
}

void ViewController::prepareForSegue(StoryboardSegue&, Object*) { }

void ViewController::showViewController(std::shared_ptr<ViewController> controller, Object* sender)
{
    // The request climbs through the parents until a container handles it in its own way; a screen
    // without a parent presents modally.
    if (m_parent) {
        m_parent->showViewController(std::move(controller), sender);
        return;
    }
    presentViewController(std::move(controller), true);
}

void ViewController::showDetailViewController(std::shared_ptr<ViewController> controller, Object* sender)
{
    if (m_parent) {
        m_parent->showDetailViewController(std::move(controller), sender);
        return;
    }
    presentViewController(std::move(controller), true);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated begin is ignored, so the hooks are not doubled. Turning round halfway is
        // allowed: a screen that is still appearing can start to disappear without having had
        // viewDidAppear.
        if (m_appearance == AppearanceState::Appeared || m_appearance == AppearanceState::Appearing)
            return;
        // Loading here puts viewDidLoad ahead of viewWillAppear.
        view();
        m_appearance = AppearanceState::Appearing;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappeared || m_appearance == AppearanceState::Disappearing)
            return;
        m_appearance = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    // Kept for endAppearanceTransition, which takes no argument but passes the same value to its
    // hook.
    m_appearingAnimated = animated;
    for (ViewController* child : visibleChildViewControllers())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    bool animated = m_appearingAnimated;
    if (m_appearance == AppearanceState::Appearing) {
        // The state changes before the hook runs, so the hook sees a finished transition and may
        // begin another.
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(animated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(animated);
    } else {
        // Without a matching begin nothing happens, and the children are not told either.
        return;
    }
    for (ViewController* child : visibleChildViewControllers())
        child->endAppearanceTransition();
}

void ViewController::setStoryboardScene(std::shared_ptr<Storyboard> storyboard, std::string sceneId)
{
    // loadView reads the storyboard, so it has to be set before the first call to view(); segues
    // look it up each time.
    m_storyboard = std::move(storyboard);
    m_sceneId = std::move(sceneId);
}

std::vector<ViewController*> ViewController::visibleChildViewControllers() const
{
    // Every child counts as visible here. The list is a copy, so a hook may change m_children
    // while a caller loops over it, but its plain pointers do not keep the children alive.
    std::vector<ViewController*> visible;
    for (const auto& child : m_children)
        visible.push_back(child.get());
    return visible;
}

} // namespace kit
