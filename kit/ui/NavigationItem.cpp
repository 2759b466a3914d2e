/*
 * Holds the title, buttons and back button settings of one screen and calls a change handler after
 * every setter that alters them, so that whoever shows the item can redraw.
 */
#include "kit/ui/NavigationItem.h"

#include "kit/ui/BarButtonItem.h"

namespace kit {

NavigationItem::~NavigationItem()
{
    // Runs while the members still exist, because the destructor's body comes before their
    // destruction.
    if (m_destroyed)
        m_destroyed();
}

void NavigationItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const
{
    return m_left.empty() ? nullptr : m_left.front();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    // Replaces the whole list. Null gives an empty list rather than one holding a null entry.
    setLeftBarButtonItems(item ? Items { std::move(item) } : Items {});
}

void NavigationItem::setLeftBarButtonItems(Items items)
{
    m_left = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const
{
    return m_right.empty() ? nullptr : m_right.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    setRightBarButtonItems(item ? Items { std::move(item) } : Items {});
}

void NavigationItem::setRightBarButtonItems(Items items)
{
    m_right = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_back = std::move(item);
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement)
{
    m_leftItemsSupplementBackButton = supplement;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::changed()
{
    // An item that no bar has taken up has no handler, so its setters just store the value.
    if (m_changed)
        m_changed();
}

} // namespace kit
