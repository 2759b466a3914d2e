#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kit/foundation/Object.h"

namespace kit {

// What a view controller offers a storyboard to bind by name: outlets (plain pointers the storyboard
// fills with its views), actions (by selector text, e.g. "stepperValue:") and the segues its code
// performs or prepares for. The storyboard checks both sides and names the scene and key on a mismatch.
class Connections {
public:
    struct Outlet {
        std::string name;
        const char* typeName;
        bool required;
        std::function<bool(Object*)> assign; // false when the object is not of the outlet's type
    };
    struct Action {
        std::string selector;
        std::function<void(Object* sender)> handler;
    };

    // An outlet the storyboard must fill.
    template<typename T>
    void outlet(std::string name, T*& slot)
    {
        add<T>(std::move(name), slot, true);
    }
    // An outlet that may stay empty.
    template<typename T>
    void optionalOutlet(std::string name, T*& slot)
    {
        add<T>(std::move(name), slot, false);
    }
    void action(std::string selector, std::function<void(Object* sender)> handler)
    {
        m_actions.push_back({ std::move(selector), std::move(handler) });
    }
    void segue(std::string identifier) { m_segues.push_back(std::move(identifier)); }

    const std::vector<Outlet>& outlets() const { return m_outlets; }
    const std::vector<Action>& actions() const { return m_actions; }
    const std::vector<std::string>& segues() const { return m_segues; }
    const Outlet* findOutlet(const std::string& name) const;
    const Action* findAction(const std::string& selector) const;

private:
    template<typename T>
    void add(std::string name, T*& slot, bool required)
    {
        T** target = &slot;
        m_outlets.push_back({ std::move(name), typeid(T).name(), required, [target](Object* object) {
                                 T* typed = dynamic_cast<T*>(object);
                                 if (object && !typed)
                                     return false;
                                 *target = typed;
                                 return true;
                             } });
    }
    std::vector<Outlet> m_outlets;
    std::vector<Action> m_actions;
    std::vector<std::string> m_segues;
};

} // namespace kit
