#pragma once

#include <optional>

namespace kit {

// The platform's interface idiom values.
enum class UserInterfaceIdiom : int {
    Unspecified = -1,
    Phone = 0,
    Pad = 1,
    TV = 2,
    CarPlay = 3,
};

// The current device. On the desktop it is a tablet unless the application loop is told otherwise
// (-idiom phone|pad); tests inject any idiom, or a device that does not answer the idiom question.
class Device {
public:
    static Device& currentDevice();

    bool respondsToUserInterfaceIdiom() const { return m_idiom.has_value(); }
    // The idiom; Unspecified for a device that does not answer.
    UserInterfaceIdiom userInterfaceIdiom() const { return m_idiom.value_or(UserInterfaceIdiom::Unspecified); }

    // nullopt: a device that does not answer the idiom question.
    void setUserInterfaceIdiom(std::optional<UserInterfaceIdiom> idiom) { m_idiom = idiom; }

private:
    std::optional<UserInterfaceIdiom> m_idiom = UserInterfaceIdiom::Pad;
};

} // namespace kit
