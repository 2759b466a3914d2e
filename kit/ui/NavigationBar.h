#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

class BarButtonItem;
class NavigationItem;
class Font;

// Text attributes of a bar's title (the platform's NSForegroundColorAttributeName and NSFontAttributeName).
struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::shared_ptr<Font> font;
    bool operator==(const TextAttributes&) const = default;
};

// The bar at the top of a navigation controller: the back button and left items at the leading side,
// the title in the middle, the right items at the trailing side.
class NavigationBar : public View {
public:
    static constexpr double height = 44;

    struct Appearance {
        std::optional<Color> barTintColor;
        std::optional<Color> tintColor;
        std::optional<TextAttributes> titleTextAttributes;
        void setBarTintColor(std::optional<Color> color) { barTintColor = color; }
        void setTintColor(std::optional<Color> color) { tintColor = color; }
        void setTitleTextAttributes(std::optional<TextAttributes> attributes) { titleTextAttributes = attributes; }
    };
    static Appearance& appearance();

    NavigationBar();
    ~NavigationBar() override;

    // Own values first, then the appearance proxy's, then the platform's defaults.
    Color barTintColor() const;
    void setBarTintColor(std::optional<Color> color);
    Color effectiveTintColor() const;
    TextAttributes titleTextAttributes() const;
    void setTitleTextAttributes(std::optional<TextAttributes> attributes);

    // What the bar shows: the top screen's item and, when there is a screen to go back to, its item, whose
    // back item's title (else its title, else "Back" in the user's language) the back button shows.
    void show(NavigationItem* topItem, NavigationItem* backItem, std::function<void()> backAction);
    NavigationItem* topItem() const;
    NavigationItem* backItem() const;

    // What the user sees, for tests and screenshots.
    std::string titleText() const;
    // The title as drawn: the whole title, or its beginning and an ellipsis when it does not fit.
    std::string shownTitleText() const;
    bool isBackButtonShown() const;
    std::string backButtonTitle() const;
    void tapBackButton();
    // The visible items' titles, leading first.
    std::vector<std::string> visibleLeftItemTitles() const;
    std::vector<std::string> visibleRightItemTitles() const;

    void layoutSubviews() override;
    void didMoveToWindow() override;

protected:
    void applyStyle() override;

private:
    void rebuild();
    void showTitle();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::optional<Color> m_barTintColor;
    std::optional<TextAttributes> m_titleTextAttributes;
};

} // namespace kit
