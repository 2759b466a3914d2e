#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

class QWidget;

namespace kit {

class Window;

// The platform's semantic content attribute values.
enum class SemanticContentAttribute : int {
    Unspecified = 0,
    Playback = 1,
    Spatial = 2,
    ForceLeftToRight = 3,
    ForceRightToLeft = 4,
};

// The platform's content modes: how a view shows content of another size than its own.
enum class ViewContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
};

enum class UserInterfaceLayoutDirection : int { LeftToRight = 0, RightToLeft = 1 };

// Springs and struts, with the platform's values. "Left" is the leading side: kit mirrors frames for
// right-to-left views, so a storyboard is written once for both directions.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

// A rectangle on screen with subviews. A view owns its subviews; everyone else holds plain pointers.
// Frames are measured from the superview's leading edge; a right-to-left view's subviews are placed
// from the right.
class View : public Object {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    // The appearance proxy: values every view takes unless it has its own.
    struct Appearance {
        std::optional<SemanticContentAttribute> semanticContentAttribute;
        void setSemanticContentAttribute(SemanticContentAttribute attribute);
    };
    static Appearance& appearance();

    const Rect& frame() const { return m_frame; }
    void setFrame(const Rect& frame);
    Rect bounds() const { return { {}, m_frame.size }; }
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }

    View* superview() const { return m_superview; }
    const std::vector<std::unique_ptr<View>>& subviews() const { return m_subviews; }
    // Takes the view (if it belongs to another superview, it is moved here) and answers a plain pointer to it.
    View* addSubview(std::unique_ptr<View> view);
    template<typename T>
    T* addSubview(std::unique_ptr<T> view)
    {
        T* raw = view.get();
        addSubview(std::unique_ptr<View>(std::move(view)));
        return raw;
    }
    // Detaches the view from its superview and hands its ownership to the caller.
    std::unique_ptr<View> removeFromSuperview();
    bool isDescendantOf(const View* view) const;

    SemanticContentAttribute semanticContentAttribute() const;
    void setSemanticContentAttribute(SemanticContentAttribute attribute);
    UserInterfaceLayoutDirection effectiveUserInterfaceLayoutDirection() const;

    std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    std::optional<Color> tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    ViewContentMode contentMode() const { return m_contentMode; }
    virtual void setContentMode(ViewContentMode mode) { m_contentMode = mode; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    Window* window() const;
    // Whether the view and every superview are shown in a visible window.
    bool isVisibleOnScreen() const;

    // Lays out the subviews again; subclasses arrange their own parts here.
    void setNeedsLayout();
    virtual void layoutSubviews() { }
    // Called when the view's window or its place in it changes, and when appearance values may apply.
    virtual void didMoveToWindow() { }

    // Controls run a handler on an event ("valueChanged", "touchUpInside"); answers whether the view
    // has that event. Plain views have none.
    virtual bool addAction(const std::string& event, std::function<void(Object* sender)> handler);

    // kit-internal: the Qt widget that draws this view.
    QWidget* widget() const { return m_widget; }

protected:
    // Subclasses that draw with their own widget pass it here (the view owns it).
    View(const Rect& frame, QWidget* widget);
    virtual void applyStyle();
    void styleTree();

private:
    friend class Window;
    void placeWidget();
    void placeSubviews();
    void resizeSubviews(const Size& oldSize);
    void notifyMovedToWindow();

    Rect m_frame;
    unsigned m_autoresizingMask = AutoresizingNone;
    View* m_superview = nullptr;
    std::vector<std::unique_ptr<View>> m_subviews;
    std::optional<SemanticContentAttribute> m_semanticContentAttribute;
    std::optional<Color> m_backgroundColor;
    std::optional<Color> m_tintColor;
    bool m_hidden = false;
    double m_alpha = 1;
    bool m_userInteractionEnabled = true;
    int m_tag = 0;
    ViewContentMode m_contentMode = ViewContentMode::ScaleToFill;
    QWidget* m_widget = nullptr;
    Window* m_window = nullptr; // set on the root view of a window
};

} // namespace kit
