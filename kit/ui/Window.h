#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Object.h"
#include "kit/ui/Geometry.h"

class QWidget;

namespace kit {

class View;
class ViewController;

// The app's window: shows the root view controller's view filling its bounds.
class Window : public Object {
public:
    explicit Window(const Rect& frame);
    ~Window() override;

    Rect bounds() const;
    void setSize(const Size& size);

    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window; the root view controller's view loads and appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const { return m_visible; }

    // The view that fills the window and holds the root view controller's view and presented sheets.
    View* rootView() const { return m_rootView.get(); }

    // Draws the window as it is now into a PNG file; answers whether it was written.
    bool snapshotToFile(const std::string& path) const;
    // Runs once, after the window's first frame has been drawn.
    void setFirstFrameHandler(std::function<void()> handler);

    // kit-internal
    QWidget* widget() const { return m_widget; }
    void windowResized(const Size& size);

private:
    struct EventFilter;
    QWidget* m_widget = nullptr;
    std::unique_ptr<View> m_rootView;
    std::shared_ptr<ViewController> m_rootViewController;
    bool m_visible = false;
    std::function<void()> m_firstFrameHandler;
    EventFilter* m_filter = nullptr;
};

} // namespace kit
