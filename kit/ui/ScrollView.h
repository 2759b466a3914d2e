#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/View.h"

namespace kit {

// The scrolling and zooming part of a view whose content can be larger than its bounds.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return m_contentSize; }
    void setContentSize(const Size& size);
    Point contentOffset() const { return m_contentOffset; }
    void setContentOffset(const Point& offset, bool animated);

    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated);
    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale) { m_minimumZoomScale = scale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    // Whether the last zoom or offset change asked for animation.
    bool lastChangeAnimated() const { return m_lastChangeAnimated; }

protected:
    ScrollView(const Rect& frame, QWidget* widget);
    // Subclasses redraw their content when the zoom or the offset changes.
    virtual void zoomChanged() { }

private:
    Size m_contentSize;
    Point m_contentOffset;
    double m_zoomScale = 1;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    bool m_lastChangeAnimated = false;
};

} // namespace kit
