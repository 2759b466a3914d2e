/*
 * Holds a bar button's state and tells the bar that shows it about changes. Each setter here
 * stores its value before it calls changed(), so the handler reads the new state; setting an equal
 * value notifies as well.
 */
#include "kit/ui/BarButtonItem.h"

namespace kit {

BarButtonItem::BarButtonItem(std::optional<std::string> title, BarButtonItemStyle style, Action action)
    : m_title(std::move(title))
    , m_style(style)
    , m_action(std::move(action))
{
}

void BarButtonItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    changed();
}

void BarButtonItem::setImageName(std::optional<std::string> name)
{
    m_imageName = std::move(name);
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void BarButtonItem::setHidden(bool hidden)
{
    m_hidden = hidden;
    changed();
}

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    m_tintColor = color;
    changed();
}

void BarButtonItem::tap()
{
    if (!m_enabled || m_hidden || !m_action)
        return;
    // The action may release the item's last owner; keep it alive while it runs.
    auto keepAlive = weak_from_this().lock();
    // Runs a copy, so an action that calls setAction on this item does not destroy the function
    // being run.
    Action action = m_action;
    action(this);
}

void BarButtonItem::changed()
{
    if (m_changed)
        m_changed();
}

} // namespace kit
