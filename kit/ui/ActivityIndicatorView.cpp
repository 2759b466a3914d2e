/*
 * Draws a spinning wheel in a custom Qt widget and wraps it in a view that decides when it turns
 * and when it is hidden. The view holds the style, an optional colour and the running state, and
 * pushes them down: refresh sends the effective colour, while starting and stopping send the
 * animating flag. The widget adds a condition of its own, being visible, before its timer runs.
 */
#include "kit/ui/ActivityIndicatorView.h"

#include "kit/qt/Convert.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kit {
namespace {

// Twelve spokes, fading behind the brightest one, which moves one place every twelfth of a second.
// The widget's own timer turns it only while it is animating and shown, so a stopped or hidden
// indicator costs nothing; it does not use the main queue.
class SpinnerWidget : public QWidget {
public:
    static constexpr int spokes = 12;

    SpinnerWidget()
    {
        m_timer->setObjectName(QStringLiteral("spin"));
        // Integer division: 1000 / 12 gives 83 ms, so a full turn takes about 996 ms.
        m_timer->setInterval(1000 / spokes);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] {
            m_phase = (m_phase + 1) % spokes;
            update();
        });
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setAnimating(bool animating)
    {
        m_animating = animating;
        refreshTimer();
        update();
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void showEvent(QShowEvent*) override { refreshTimer(); }
    void hideEvent(QHideEvent*) override { refreshTimer(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // For a 20 by 20 widget: outer 10, inner 4.5 and a pen 2 wide. Each line ends at 9, half a
        // pen short, so that its round cap stays inside the widget.
        double side = std::min(width(), height());
        double outer = side / 2;
        double inner = outer * 0.45;
        QPen pen(m_color);
        pen.setWidthF(std::max(1.5, side / 10));
        pen.setCapStyle(Qt::RoundCap);
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < spokes; ++i) {
            // The spoke at the phase is brightest; the ones behind it fade towards a quarter.
            int age = (m_phase - i + spokes) % spokes;
            QColor color = m_color;
            // Age 0 keeps the full alpha and age 11 a quarter of it; a stopped wheel shows its
            // spokes alike at half.
            color.setAlphaF(m_color.alphaF() * (m_animating ? 1.0 - 0.75 * age / (spokes - 1) : 0.5));
            pen.setColor(color);
            painter.setPen(pen);
            painter.save();
            painter.rotate(360.0 * i / spokes);
            painter.drawLine(QPointF(0, -inner), QPointF(0, -(outer - pen.widthF() / 2)));
            painter.restore();
        }
    }

private:
    // Called on each change of the flag or of visibility, as both must hold for the timer to run.
    // Stopping keeps m_phase, so the wheel goes on from the same spoke.
    void refreshTimer()
    {
        if (m_animating && isVisible())
            m_timer->start();
        else
            m_timer->stop();
    }

    QTimer* m_timer = new QTimer(this);
    QColor m_color = Qt::white;
    int m_phase = 0;
    bool m_animating = false;
};

// The cast is unchecked: it relies on the frame constructor, which the other two end in, handing
// View a SpinnerWidget.
SpinnerWidget* spinner(QWidget* widget)
{
    return static_cast<SpinnerWidget*>(widget);
}

} // namespace

Size ActivityIndicatorView::sizeForStyle(ActivityIndicatorViewStyle style)
{
    return style == ActivityIndicatorViewStyle::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}

ActivityIndicatorView::ActivityIndicatorView()
    : ActivityIndicatorView(ActivityIndicatorViewStyle::White)
{
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : ActivityIndicatorView(Rect { {}, sizeForStyle(style) })
{
    m_style = style;
    refresh();
}

ActivityIndicatorView::ActivityIndicatorView(const Rect& frame)
    : View(frame, new SpinnerWidget)
{
    // Stopped from the start, so hidden from the start.
    setHidden(true);
    refresh();
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    spinner(widget())->setAnimating(true);
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    spinner(widget())->setAnimating(false);
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While animating, only the choice is stored and stopAnimating applies it later. Otherwise it
    // takes effect now, and false brings a stopped wheel into view.
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style)
{
    m_style = style;
    // A colour set earlier would win over the new style's own in color().
    m_color.reset();
    refresh();
}

Color ActivityIndicatorView::color() const
{
    if (m_color)
        return *m_color;
    return m_style == ActivityIndicatorViewStyle::Gray ? Color::colorWithRed(0.5, 0.5, 0.5, 1) : Color::whiteColor();
}

void ActivityIndicatorView::setColor(std::optional<Color> color)
{
    m_color = color;
    refresh();
}

void ActivityIndicatorView::refresh()
{
    spinner(widget())->setColor(qt::toQColor(color()));
}

} // namespace kit
