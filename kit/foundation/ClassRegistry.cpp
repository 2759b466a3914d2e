/*
 * Keeps two tables in step, class name to factory and description, and type to name, behind one
 * process-wide registry. Registration fills both; lookups by name create or describe a class, and
 * the lookup by type gives the name back. A miss is an ordinary answer: null, false or an empty
 * string.
 */
#include "kit/foundation/ClassRegistry.h"

#include <map>
#include <unordered_map>

namespace kit {

struct ClassRegistry::Entry {
    std::type_index type;
    Factory factory;
    Describe describe;
};

struct ClassRegistry::Tables {
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

// Registration runs from static initialisers in any order, so the tables are made on first use.
ClassRegistry::Tables& ClassRegistry::tables() const
{
    static Tables instance;
    return instance;
}

void ClassRegistry::registerClass(std::string name, std::type_index type, Factory factory, Describe describer)
{
    // The name is copied here first, since the next line moves it away. Registering a name again
    // replaces its entry; a type registered under two names can be created by both, and nameOf()
    // gives the later.
    tables().byType[type] = name;
    tables().byName.insert_or_assign(std::move(name), Entry { type, std::move(factory), describer });
}

bool ClassRegistry::describe(std::string_view name, ClassDescription& description) const
{
    auto it = tables().byName.find(name);
    if (it == tables().byName.end() || !it->second.describe)
        return false;
    it->second.describe(description);
    return true;
}

bool ClassRegistry::contains(std::string_view name) const
{
    return tables().byName.find(name) != tables().byName.end();
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) const
{
    auto it = tables().byName.find(name);
    if (it == tables().byName.end())
        return nullptr;
    return it->second.factory();
}

std::string ClassRegistry::nameOf(std::type_index type) const
{
    auto it = tables().byType.find(type);
    return it == tables().byType.end() ? std::string() : it->second;
}

} // namespace kit
