#include "kit/ui/Control.h"

#include <QWidget>

#include <algorithm>

namespace kit {

Control::Control(const Rect& frame, QWidget* widget, std::vector<std::string> events)
    : View(frame, widget)
    , m_events(std::move(events))
{
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Qt disables the widget's children too and draws them with the disabled palette.
    widget()->setEnabled(enabled);
    enabledChanged();
}

bool Control::sendsEvent(const std::string& event) const
{
    return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
}

bool Control::addAction(const std::string& event, std::function<void(Object*)> handler)
{
    if (!sendsEvent(event))
        return false;
    if (handler)
        m_handlers[event].push_back(std::move(handler));
    return true;
}

void Control::sendActionsForEvent(const std::string& event)
{
    auto it = m_handlers.find(event);
    if (it == m_handlers.end())
        return;
    // A copy: a handler may add actions, or end the control's life.
    auto handlers = it->second;
    for (auto& handler : handlers)
        handler(this);
}

bool Control::acceptsUserActions() const
{
    return m_enabled && isUserInteractionEnabled() && !isHidden();
}

} // namespace kit
