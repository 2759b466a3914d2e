#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

// A view that the user acts on: it runs the handlers added for its events ("valueChanged",
// "touchUpInside") with itself as the sender. A disabled control ignores the user and draws dimmed.
class Control : public View {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Handlers of one event run in the order they were added; answers false for an event the control
    // does not send.
    bool addAction(const std::string& event, std::function<void(Object* sender)> handler) override;
    // Whether this kind of control sends the event.
    bool sendsEvent(const std::string& event) const;

    // kit-internal: runs the event's handlers now (also when disabled, as a call from code does).
    void sendActionsForEvent(const std::string& event);

protected:
    // The events the control sends, and the widget that draws it (the view owns it).
    Control(const Rect& frame, QWidget* widget, std::vector<std::string> events);
    // Whether a user action reaches the control now: enabled, taking user interaction and shown.
    bool acceptsUserActions() const;
    // Subclasses redraw their parts when the enabled state changes.
    virtual void enabledChanged() { }

private:
    std::vector<std::string> m_events;
    std::map<std::string, std::vector<std::function<void(Object*)>>> m_handlers;
    bool m_enabled = true;
};

} // namespace kit
