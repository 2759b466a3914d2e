#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/foundation/Object.h"
#include "kit/ui/Color.h"

namespace kit {

enum class BarButtonItemStyle : int { Plain = 0, Bordered = 1, Done = 2 };

// A button on a navigation bar: a title, an enabled state and an action that receives the item.
class BarButtonItem : public Object {
public:
    using Action = std::function<void(Object* sender)>;

    BarButtonItem() = default;
    BarButtonItem(std::optional<std::string> title, BarButtonItemStyle style, Action action = {});

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);
    // An icon from the bundle's "icons" folder ("save" is icons/save.svg), shown, tinted, while the title is
    // empty or absent.
    const std::optional<std::string>& imageName() const { return m_imageName; }
    void setImageName(std::optional<std::string> name);
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle style) { m_style = style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // kit hides an item that has nothing to offer, such as the display-mode button while both columns show.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    std::optional<Color> tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<Color> color);

    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return static_cast<bool>(m_action); }
    // What a tap does: runs the action when the item is enabled and shown.
    void tap();

    // kit-internal: the bar that shows the item redraws it when it changes.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed();
    std::optional<std::string> m_title;
    std::optional<std::string> m_imageName;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    bool m_enabled = true;
    bool m_hidden = false;
    std::optional<Color> m_tintColor;
    Action m_action;
    std::function<void()> m_changed;
};

} // namespace kit
