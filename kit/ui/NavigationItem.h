#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class BarButtonItem;

// What a view controller shows on its navigation controller's bar while it is on top, and the back
// item that the next screen's bar shows to return to it.
class NavigationItem {
public:
    NavigationItem() = default;
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;
    ~NavigationItem();

    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const Items& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items);

    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const Items& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(Items items);

    // The item the next screen's back button shows (its title); none gives this screen's title.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);

    bool leftItemsSupplementBackButton() const { return m_leftItemsSupplementBackButton; }
    void setLeftItemsSupplementBackButton(bool supplement);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // kit-internal: the bar showing the item redraws on every change.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // kit-internal: the bar forgets the item when it goes.
    void setDestroyHandler(std::function<void()> handler) { m_destroyed = std::move(handler); }

private:
    void changed();
    std::optional<std::string> m_title;
    Items m_left;
    Items m_right;
    std::shared_ptr<BarButtonItem> m_back;
    bool m_leftItemsSupplementBackButton = false;
    bool m_hidesBackButton = false;
    std::function<void()> m_changed;
    std::function<void()> m_destroyed;
};

} // namespace kit
