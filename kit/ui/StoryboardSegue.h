#pragma once

#include <memory>
#include <string>

#include "kit/foundation/Object.h"

namespace kit {

class ViewController;

// One run of a storyboard segue: made fresh each time, with a new destination screen.
class StoryboardSegue : public Object {
public:
    enum class Kind { Show, ShowDetail, PresentModally, PresentFormSheet };

    StoryboardSegue(std::string identifier, Kind kind, std::shared_ptr<ViewController> source,
        std::shared_ptr<ViewController> destination);

    const std::string& identifier() const { return m_identifier; }
    Kind kind() const { return m_kind; }
    ViewController* sourceViewController() const { return m_source.get(); }
    ViewController* destinationViewController() const { return m_destination.get(); }
    const std::shared_ptr<ViewController>& destination() const { return m_destination; }

    // Shows the destination the way the kind says.
    void perform();

private:
    std::string m_identifier;
    Kind m_kind;
    std::shared_ptr<ViewController> m_source;
    std::shared_ptr<ViewController> m_destination;
};

} // namespace kit
