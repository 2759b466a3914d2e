#pragma once

#include <memory>
#include <vector>

#include "kit/ui/ViewController.h"

namespace kit {

class NavigationBar;

// A stack of screens under a navigation bar; the top one fills the space below the bar.
class NavigationController : public ViewController {
public:
    static constexpr ContainerKind containerKind = ContainerKind::Navigation;
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    ViewController* topViewController() const;
    // The presented screen if there is one, else the top one.
    ViewController* visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void showViewController(std::shared_ptr<ViewController> controller, Object* sender) override;
    std::vector<ViewController*> visibleChildViewControllers() const override;

private:
    // Puts a new top screen in place, with the appearance steps when the stack is on screen.
    void replaceTop(ViewController* oldTop, bool animated);
    void refreshBar();
    NavigationBar* m_bar = nullptr;
    View* m_shownView = nullptr;
    bool m_barHidden = false;
};

} // namespace kit
