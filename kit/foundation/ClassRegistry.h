#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "kit/foundation/Object.h"

namespace kit {

// The class registry: creates kit objects by class name, as the storyboard and the application loop need.
// App classes register under their C++ name with KIT_REGISTER_CLASS; kit's own classes under "kit.<Name>".
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    static ClassRegistry& shared();

    void registerClass(std::string name, std::type_index type, Factory factory);
    bool contains(std::string_view name) const;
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

template<typename T>
bool registerClass(std::string name)
{
    ClassRegistry::shared().registerClass(std::move(name), typeid(T), [] { return std::make_shared<T>(); });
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
