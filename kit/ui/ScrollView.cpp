#include "kit/ui/ScrollView.h"

#include <QWidget>

#include <algorithm>

namespace kit {

namespace {

// The content is drawn at the zoom scale, so the offset is clamped to the zoomed content: along each axis it
// stays between the content's start and the point where the content's end meets the view's end. Content
// smaller than the view does not scroll.
Point clampedOffset(const Point& offset, const Size& content, double zoom, const Size& view)
{
    auto clamp = [](double value, double contentLength, double viewLength) {
        return std::clamp(value, 0.0, std::max(0.0, contentLength - viewLength));
    };
    return { clamp(offset.x, content.width * zoom, view.width), clamp(offset.y, content.height * zoom, view.height) };
}

} // namespace

ScrollView::ScrollView()
    : ScrollView(Rect {})
{
}

ScrollView::ScrollView(const Rect& frame)
    : ScrollView(frame, new QWidget)
{
}

ScrollView::ScrollView(const Rect& frame, QWidget* widget)
    : View(frame, widget)
{
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const Size& size)
{
    m_contentSize = { std::max(0.0, size.width), std::max(0.0, size.height) };
    // The offset follows the new content without counting as a change of its own.
    m_contentOffset = clampedOffset(m_contentOffset, m_contentSize, m_zoomScale, bounds().size);
    zoomChanged();
}

void ScrollView::setContentOffset(const Point& offset, bool animated)
{
    m_contentOffset = clampedOffset(offset, m_contentSize, m_zoomScale, bounds().size);
    m_lastChangeAnimated = animated;
    zoomChanged();
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    // As the platform does, the scale is kept between the minimum and the maximum (the minimum wins when the
    // two cross).
    m_zoomScale = std::max(m_minimumZoomScale, std::min(scale, m_maximumZoomScale));
    setContentOffset(m_contentOffset, animated);
}

} // namespace kit
