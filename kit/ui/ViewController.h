#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/NavigationItem.h"

namespace kit {

class NavigationController;
class SplitViewController;
class Storyboard;
class StoryboardSegue;
class View;

// The platform's modal presentation styles that kit offers.
enum class ModalPresentationStyle : int { FullScreen = 0, PageSheet = 1, FormSheet = 2, OverFullScreen = 5 };

// A screen: its view loads once, on first use, then appears and disappears as containers and
// presentations show it. Subclasses override the lifecycle steps and declare their storyboard bindings
// in a static connect() that calls their base class's first.
class ViewController : public Object {
public:
    ViewController();
    ~ViewController() override;

    // The root view; loads it (and runs viewDidLoad once) on first access.
    View* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { view(); }

    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    // The root view's size changed; containers place their children here.
    virtual void viewDidLayoutSubviews() { }

    // Outlets, actions and segues that a storyboard binds by name; none here.
    static void connect(Connections& connections) { (void)connections; }
    static constexpr ContainerKind containerKind = ContainerKind::None;
    // What the class registry records of a view controller class, from its static members.
    template<typename Self>
    static void describeClass(ClassDescription& description)
    {
        description.container = Self::containerKind;
        Self::connect(description.connections);
    }

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);
    NavigationItem& navigationItem() { return m_navigationItem; }

    // Containers.
    ViewController* parentViewController() const { return m_parent; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    NavigationController* navigationController() const;
    SplitViewController* splitViewController() const;

    // Presentation, inside the window: the presented screen covers the presenting one. A screen whose view is
    // not in the window presents nothing: the request is logged and forgotten.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
        std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented.get(); }
    // Whether this screen's view is in a window now.
    bool isInWindow() const;
    // kit's own: runs the handler on a later turn of the main queue, once what this screen presents now has
    // been dismissed (on the next turn when it presents nothing). A screen that goes drops its handlers.
    void whenPresentationEnds(std::function<void()> handler);
    ViewController* presentingViewController() const { return m_presenting; }
    bool definesPresentationContext() const { return m_definesPresentationContext; }
    void setDefinesPresentationContext(bool defines) { m_definesPresentationContext = defines; }
    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }

    // Segues from the storyboard scene this screen came from.
    Storyboard* storyboard() const { return m_storyboard.get(); }
    void performSegueWithIdentifier(const std::string& identifier, Object* sender);
    virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, Object* sender);
    virtual void prepareForSegue(StoryboardSegue& segue, Object* sender);

    // Showing another screen: pushed by the nearest navigation controller, else presented; the split view
    // controller puts a detail into its secondary column.
    virtual void showViewController(std::shared_ptr<ViewController> controller, Object* sender);
    virtual void showDetailViewController(std::shared_ptr<ViewController> controller, Object* sender);

    // Appearance, as containers drive it. The screen's children follow it.
    bool isAppeared() const { return m_appearance == AppearanceState::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // kit-internal: the scene this screen was made from.
    void setStoryboardScene(std::shared_ptr<Storyboard> storyboard, std::string sceneId);
    const std::string& sceneId() const { return m_sceneId; }
    std::shared_ptr<ViewController> sharedFromThis();
    // The children whose views are on screen while this screen is.
    virtual std::vector<ViewController*> visibleChildViewControllers() const;

private:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    class RootView;
    std::optional<std::string> m_title;
    NavigationItem m_navigationItem;
    std::unique_ptr<View> m_ownedView; // until a container or window takes the view
    View* m_view = nullptr;
    ViewController* m_parent = nullptr;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    View* m_backdrop = nullptr; // behind this screen while it is presented as a form sheet
    std::vector<std::function<void()>> m_presentationEndHandlers;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    bool m_definesPresentationContext = false;
    std::shared_ptr<Storyboard> m_storyboard;
    std::string m_sceneId;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearingAnimated = false;

public:
    // kit-internal: containers take the view into their own and give it back.
    std::unique_ptr<View> takeView();
    void returnView(std::unique_ptr<View> view);
    void viewWasDestroyed();
};

} // namespace kit
