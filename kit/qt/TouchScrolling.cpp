#include "kit/qt/TouchScrolling.h"

#include "kit/dispatch/MainQueue.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit::qt {
namespace {

// The platform's indicator: 2.5 points thick, 3 points from the edge, at least 36 points long, dark and
// translucent, gone half a second after the content stops.
constexpr double indicatorThickness = 2.5;
constexpr int indicatorInset = 3;
constexpr int indicatorMinimumLength = 36;
constexpr double indicatorShowSeconds = 0.5;

const char* const indicatorName = "kitScrollIndicator";

class ScrollIndicator final : public QWidget {
public:
    explicit ScrollIndicator(QAbstractScrollArea* area)
        : QWidget(area)
        , m_area(area)
    {
        setObjectName(QString::fromLatin1(indicatorName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    // Shows the indicator at the content's place and hides it once the content has been still for a moment.
    void flash()
    {
        if (!place())
            return;
        show();
        raise();
        quint64 shown = ++m_generation;
        QPointer<ScrollIndicator> self(this);
        MainQueue::main().asyncAfter(MainQueue::main().now() + indicatorShowSeconds, [self, shown] {
            if (self && self->m_generation == shown)
                self->hide();
        });
    }

    // Follows a change of the content's place: a shown indicator moves with it, and a scroll that the user
    // drives keeps it shown. A change made by the program alone shows nothing, as on the platform.
    void contentMoved()
    {
        if (isMoving())
            flash();
        else if (isVisible())
            place();
    }

    // Puts the indicator beside the visible part of the content; false when the content does not scroll.
    bool place()
    {
        QScrollBar* bar = m_area->verticalScrollBar();
        QWidget* viewport = m_area->viewport();
        int range = bar->maximum() - bar->minimum();
        if (range <= 0 || viewport->height() <= 0) {
            hide();
            return false;
        }
        QRect area = viewport->geometry();
        int track = area.height() - 2 * indicatorInset;
        double content = double(range) + bar->pageStep();
        int length = std::max(indicatorMinimumLength, int(track * bar->pageStep() / content));
        length = std::min(length, track);
        int top = area.top() + indicatorInset + int(double(track - length) * (bar->value() - bar->minimum()) / range);
        int width = int(std::ceil(indicatorThickness));
        // The trailing edge: the right in a left-to-right area, the left in a right-to-left one.
        int x = m_area->layoutDirection() == Qt::RightToLeft ? area.left() + indicatorInset
                                                             : area.right() + 1 - indicatorInset - width;
        setGeometry(x, top, width, length);
        return true;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        QRectF bar(0, 0, indicatorThickness, height());
        painter.drawRoundedRect(bar, indicatorThickness / 2, indicatorThickness / 2);
    }

    bool isMoving() const
    {
        QScroller::State state = QScroller::scroller(m_area->viewport())->state();
        return state == QScroller::Dragging || state == QScroller::Scrolling;
    }

private:
    QAbstractScrollArea* m_area;
    quint64 m_generation = 0;
};

// Feeds the viewport's left-button presses, moves and releases to its scroller. Once the mouse has moved far
// enough for a drag, the moves and the release belong to the scroll; the area sees its press end outside
// itself, so it neither clicks nor selects.
class DragToScroll final : public QObject {
public:
    explicit DragToScroll(QAbstractScrollArea* area)
        : QObject(area)
        , m_viewport(area->viewport())
    {
        m_clock.start();
    }

protected:
    // Only the viewport's mouse events are looked at, and only the viewport is used: the area itself may be
    // half destroyed while its viewport still gets other events.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (m_cancelling || watched != m_viewport)
                return false;
            return mouse(static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool mouse(QMouseEvent* event)
    {
        QScroller* scroller = QScroller::scroller(m_viewport);
        QPointF position = m_viewport->mapFromGlobal(event->globalPosition());
        if (event->type() == QEvent::MouseButtonPress) {
            if (event->button() != Qt::LeftButton)
                return false;
            m_dragging = false;
            m_tracking = true;
            scroller->handleInput(QScroller::InputPress, position, timestamp(event));
            return false;
        }
        if (!m_tracking)
            return false;
        if (event->type() == QEvent::MouseMove) {
            if (!(event->buttons() & Qt::LeftButton))
                return false;
            scroller->handleInput(QScroller::InputMove, position, timestamp(event));
            if (!m_dragging && scroller->state() == QScroller::Dragging) {
                m_dragging = true;
                cancelPress(event);
            }
            return m_dragging;
        }
        if (event->button() != Qt::LeftButton)
            return false;
        m_tracking = false;
        scroller->handleInput(QScroller::InputRelease, position, timestamp(event));
        return std::exchange(m_dragging, false);
    }

    // The area's press ends far outside it, as when a finger slides off a control.
    void cancelPress(QMouseEvent* event)
    {
        QPointF outside(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, m_viewport->mapToGlobal(outside), Qt::LeftButton,
            Qt::NoButton, event->modifiers());
        m_cancelling = true;
        QCoreApplication::sendEvent(m_viewport, &release);
        m_cancelling = false;
    }

    // The scroller measures speed from the times of the events, as the window system stamps them (else as
    // they arrive); they always advance.
    qint64 timestamp(const QMouseEvent* event)
    {
        qint64 stamped = event->timestamp() ? qint64(event->timestamp()) : m_clock.elapsed();
        m_lastTimestamp = std::max(m_lastTimestamp + 1, stamped);
        return m_lastTimestamp;
    }

    QWidget* m_viewport;
    QElapsedTimer m_clock;
    qint64 m_lastTimestamp = 0;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_cancelling = false;
};

// Keeps the indicator in place when the area changes size.
class IndicatorPlacement final : public QObject {
public:
    IndicatorPlacement(QAbstractScrollArea* area, ScrollIndicator* indicator)
        : QObject(area)
        , m_indicator(indicator)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange) && m_indicator
            && m_indicator->isVisible())
            m_indicator->place();
        return false;
    }

private:
    QPointer<ScrollIndicator> m_indicator;
};

} // namespace

void makeTouchScrolling(QAbstractScrollArea* area)
{
    if (!area || scrollIndicator(area))
        return;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* indicator = new ScrollIndicator(area);
    QScrollBar* bar = area->verticalScrollBar();
    // The wheel and the keys move the bar by its actions; a drag and its glide move it through the scroller.
    QObject::connect(bar, &QScrollBar::actionTriggered, indicator, [indicator] { indicator->flash(); });
    QObject::connect(bar, &QScrollBar::valueChanged, indicator, [indicator] { indicator->contentMoved(); });
    QObject::connect(bar, &QScrollBar::rangeChanged, indicator, [indicator] { indicator->contentMoved(); });
    area->installEventFilter(new IndicatorPlacement(area, indicator));

    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // The content stops at its ends rather than pulling the viewport away from its place.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    area->viewport()->installEventFilter(new DragToScroll(area));
}

QWidget* scrollIndicator(QAbstractScrollArea* area)
{
    return area ? area->findChild<ScrollIndicator*>(QString::fromLatin1(indicatorName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace kit::qt
