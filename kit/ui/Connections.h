#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/foundation/Object.h"

namespace kit {

// What a view controller class offers a storyboard to bind by name: outlets (plain pointer members the
// storyboard fills with its views), actions (member functions by selector text, e.g. "stepperValue:") and the
// segues its code performs or prepares for. A class declares them once, in a static connect(), by member
// pointers, so the storyboard can check a scene against its class without making an instance, and binds them
// on each screen it makes. The storyboard checks both sides and names the scene and key on a mismatch.
class Connections {
public:
    struct Outlet {
        std::string name;
        bool required;
        std::function<bool(const Object* value)> accepts; // whether the object is of the outlet's type
        std::function<void(Object& owner, Object* value)> assign;
    };
    struct Action {
        std::string selector;
        std::function<void(Object& owner, Object* sender)> perform;
        // The action as a control's handler. The owner owns the control, so it is held plainly.
        std::function<void(Object* sender)> boundTo(Object& owner) const
        {
            return [perform = perform, owner = &owner](Object* sender) { perform(*owner, sender); };
        }
    };

    // An outlet the storyboard must fill.
    template<typename C, typename T>
    void outlet(std::string name, T* C::*member)
    {
        add(std::move(name), member, true);
    }
    // An outlet that may stay empty.
    template<typename C, typename T>
    void optionalOutlet(std::string name, T* C::*member)
    {
        add(std::move(name), member, false);
    }
    template<typename C>
    void action(std::string selector, void (C::*method)(Object* sender))
    {
        m_actions.push_back({ std::move(selector), [method](Object& owner, Object* sender) {
                                 if (auto* typed = dynamic_cast<C*>(&owner))
                                     (typed->*method)(sender);
                             } });
    }
    void segue(std::string identifier) { m_segues.push_back(std::move(identifier)); }

    const std::vector<Outlet>& outlets() const { return m_outlets; }
    const std::vector<Action>& actions() const { return m_actions; }
    const std::vector<std::string>& segues() const { return m_segues; }
    const Outlet* findOutlet(const std::string& name) const;
    const Action* findAction(const std::string& selector) const;

private:
    template<typename C, typename T>
    void add(std::string name, T* C::*member, bool required)
    {
        m_outlets.push_back({ std::move(name), required,
            [](const Object* value) { return !value || dynamic_cast<const T*>(value); },
            [member](Object& owner, Object* value) {
                if (auto* typed = dynamic_cast<C*>(&owner))
                    typed->*member = dynamic_cast<T*>(value);
            } });
    }
    std::vector<Outlet> m_outlets;
    std::vector<Action> m_actions;
    std::vector<std::string> m_segues;
};

// Which container a view controller class is, as far as a storyboard's scenes may contain other scenes.
enum class ContainerKind { None, Navigation, Split };

// What the storyboard knows of a view controller class without making one: its container kind and its
// connections. ViewController::describeClass fills it for every registered view controller class.
struct ClassDescription {
    ContainerKind container = ContainerKind::None;
    Connections connections;
};

} // namespace kit
