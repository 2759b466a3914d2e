/*
 * Carries out a storyboard segue by asking the source screen to show or present the destination,
 * so the navigation itself stays in ViewController.
 */
#include "kit/ui/StoryboardSegue.h"

#include "kit/ui/ViewController.h"

namespace kit {

StoryboardSegue::StoryboardSegue(std::string identifier, Kind kind, std::shared_ptr<ViewController> source,
    std::shared_ptr<ViewController> destination)
    : m_identifier(std::move(identifier))
    , m_kind(kind)
    , m_source(std::move(source))
    , m_destination(std::move(destination))
{
}

void StoryboardSegue::perform()
{
    // Either end may be null, and then the segue does nothing.
    if (!m_source || !m_destination)
        return;
    switch (m_kind) {
    case Kind::Show:
        m_source->showViewController(m_destination, m_source.get());
        break;
    case Kind::ShowDetail:
        m_source->showDetailViewController(m_destination, m_source.get());
        break;
    case Kind::PresentFormSheet:
        // The style must be set before presenting, since the present call is given only the
        // controller and the animation flag.
        m_destination->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        m_source->presentViewController(m_destination, true);
        break;
    case Kind::PresentModally:
        m_source->presentViewController(m_destination, true);
        break;
    }
}

} // namespace kit
