#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "kit/foundation/Object.h"

namespace kit {

struct ClassDescription;

// The class registry: creates kit objects by class name, as the storyboard and the application loop need.
// App classes register under their C++ name with KIT_REGISTER_CLASS; kit's own classes under "kit.<Name>".
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    // Fills what a storyboard needs to know of a class (kit/ui/Connections.h) without making an instance.
    using Describe = void (*)(ClassDescription& description);

    static ClassRegistry& shared();

    void registerClass(std::string name, std::type_index type, Factory factory, Describe describer = nullptr);
    bool contains(std::string_view name) const;
    // Describes the named class without making an instance; false when no class has that name or the class
    // has no description (it is not a view controller class).
    bool describe(std::string_view name, ClassDescription& description) const;
    // A new instance of the named class; null when no class has that name.
    std::shared_ptr<Object> create(std::string_view name) const;
    // The name a type was registered under; empty when it was not registered.
    std::string nameOf(std::type_index type) const;

private:
    ClassRegistry() = default;
    struct Entry;
    struct Tables;
    Tables& tables() const;
};

// Registers a class by name. A class with a static describeClass<Self>() (every view controller class) is
// registered with its description.
template<typename T>
bool registerClass(std::string name)
{
    ClassRegistry::Describe describer = nullptr;
    if constexpr (requires { &T::template describeClass<T>; })
        describer = &T::template describeClass<T>;
    ClassRegistry::shared().registerClass(
        std::move(name), typeid(T), [] { return std::make_shared<T>(); }, describer);
    return true;
}

// The registered name of a class, as NSStringFromClass gives it.
template<typename T>
std::string stringFromClass()
{
    return ClassRegistry::shared().nameOf(typeid(T));
}

} // namespace kit

// Registers an app class under its own name. Use once, at namespace scope, in the class's .cpp file.
#define KIT_REGISTER_CLASS(Type) \
    [[maybe_unused]] static const bool kitRegistered##Type = ::kit::registerClass<Type>(#Type)
