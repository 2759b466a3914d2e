/*
 * Finds declared outlets and actions by exact, case-sensitive text; the first match wins. The
 * pointers lead into the vectors, so declaring more entries can invalidate them.
 */
#include "kit/ui/Connections.h"

#include <algorithm>

namespace kit {

const Connections::Outlet* Connections::findOutlet(const std::string& name) const
{
    auto it = std::find_if(m_outlets.begin(), m_outlets.end(), [&](const Outlet& o) { return o.name == name; });
    return it == m_outlets.end() ? nullptr : &*it;
}

const Connections::Action* Connections::findAction(const std::string& selector) const
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [&](const Action& a) { return a.selector == selector; });
    return it == m_actions.end() ? nullptr : &*it;
}

} // namespace kit
