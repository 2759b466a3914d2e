#pragma once

#include <optional>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

// The platform's activity indicator styles.
enum class ActivityIndicatorViewStyle : int { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinning wheel that shows work in progress. By default it is hidden while it is stopped.
class ActivityIndicatorView : public View {
public:
    ActivityIndicatorView();
    // The style's own size (37 points for the large style, 20 for the others) at the origin.
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style);
    explicit ActivityIndicatorView(const Rect& frame);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return m_style; }
    // Sets the style's colour too, as the platform does.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    // White for the white styles, gray for the gray one, unless set.
    Color color() const;
    void setColor(std::optional<Color> color);

    // The style's size in points.
    static Size sizeForStyle(ActivityIndicatorViewStyle style);

private:
    void refresh();

    ActivityIndicatorViewStyle m_style = ActivityIndicatorViewStyle::White;
    std::optional<Color> m_color;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};

} // namespace kit
