#pragma once

#include <memory>

namespace kit {

// The root of every kit class that the class registry can create by name, that a storyboard can bind,
// or that an action can name as its sender.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

} // namespace kit
