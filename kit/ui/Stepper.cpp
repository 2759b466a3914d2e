#include "kit/ui/Stepper.h"

#include "kit/qt/Convert.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// How much of the tint a part keeps when it cannot act (disabled, or at its end of the range).
constexpr double dimmedAlpha = 0.25;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

// One segment of the control: its symbol drawn as strokes in the tint, dimmed when it cannot step, and a wash
// of the tint while it is held.
class SegmentButton : public QToolButton {
public:
    SegmentButton(QWidget* parent, bool plus, const QColor* tint)
        : QToolButton(parent)
        , m_plus(plus)
        , m_tint(tint)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            painter.fillRect(rect(), withAlpha(*m_tint, 0.2));
        QColor ink = isEnabled() ? *m_tint : withAlpha(*m_tint, dimmedAlpha);
        QPen pen(ink, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        QPointF centre = QRectF(rect()).center();
        constexpr double half = 6.5;
        painter.drawLine(QPointF(centre.x() - half, centre.y()), QPointF(centre.x() + half, centre.y()));
        if (m_plus)
            painter.drawLine(QPointF(centre.x(), centre.y() - half), QPointF(centre.x(), centre.y() + half));
    }

private:
    bool m_plus;
    const QColor* m_tint;
};

// The platform's stepper: one rounded outline in the tint colour, split by a divider into the decrement and
// increment segments; a horizontal layout puts them in the reading order of the widget's layout direction.
// The repeat timer steps while a segment is held.
class StepperWidget : public QWidget {
public:
    StepperWidget()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        decrement = makeButton(false, QString(QChar(0x2212)), QStringLiteral("decrement"));
        increment = makeButton(true, QStringLiteral("+"), QStringLiteral("increment"));
        layout->addWidget(decrement);
        layout->addWidget(increment);
        repeat = new QTimer(this);
    }

    QToolButton* decrement = nullptr;
    QToolButton* increment = nullptr;
    QTimer* repeat = nullptr;
    QColor tint = Qt::blue;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = isEnabled() ? tint : withAlpha(tint, dimmedAlpha);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        double divider = std::round(width() / 2.0) + 0.5;
        painter.drawLine(QPointF(divider, 0.5), QPointF(divider, height() - 0.5));
    }

private:
    QToolButton* makeButton(bool plus, const QString& text, const QString& name)
    {
        auto* button = new SegmentButton(this, plus, &tint);
        button->setObjectName(name);
        // The text names the segment for tests and assistive tools; the symbol itself is drawn.
        button->setText(text);
        button->setAccessibleName(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
};

StepperWidget* parts(QWidget* widget)
{
    return static_cast<StepperWidget*>(widget);
}

// The platform's auto-repeat: the first repeat after half a second, then ten steps a second.
constexpr int firstRepeatMilliseconds = 500;
constexpr int repeatMilliseconds = 100;

} // namespace

Stepper::Stepper()
    : Stepper(Rect {})
{
}

Stepper::Stepper(const Rect& frame)
    : Control(Rect { frame.origin, intrinsicSize }, new StepperWidget, { "valueChanged" })
{
    auto* widget = parts(this->widget());
    QObject::connect(widget->decrement, &QToolButton::pressed, widget, [this] { buttonPressed(-1); });
    QObject::connect(widget->increment, &QToolButton::pressed, widget, [this] { buttonPressed(1); });
    QObject::connect(widget->decrement, &QToolButton::released, widget, [this] { buttonReleased(); });
    QObject::connect(widget->increment, &QToolButton::released, widget, [this] { buttonReleased(); });
    QObject::connect(widget->repeat, &QTimer::timeout, widget, [this] { buttonRepeated(); });
    refreshButtons();
}

void Stepper::setValue(double value)
{
    m_value = std::clamp(value, m_minimumValue, m_maximumValue);
    refreshButtons();
}

void Stepper::setMinimumValue(double minimum)
{
    m_minimumValue = minimum;
    if (m_maximumValue <= m_minimumValue)
        m_maximumValue = m_minimumValue + m_stepValue;
    setValue(m_value);
}

void Stepper::setMaximumValue(double maximum)
{
    m_maximumValue = maximum;
    if (m_minimumValue >= m_maximumValue)
        m_minimumValue = m_maximumValue - m_stepValue;
    setValue(m_value);
}

void Stepper::setStepValue(double step)
{
    if (step > 0)
        m_stepValue = step;
}

void Stepper::setWraps(bool wraps)
{
    m_wraps = wraps;
    refreshButtons();
}

void Stepper::tapIncrement()
{
    userStep(1);
}

void Stepper::tapDecrement()
{
    userStep(-1);
}

void Stepper::userStep(int direction)
{
    if (acceptsUserActions() && step(direction))
        sendActionsForEvent("valueChanged");
}

bool Stepper::step(int direction)
{
    double old = m_value;
    double next = m_value + direction * m_stepValue;
    if (m_wraps && next > m_maximumValue)
        next = m_minimumValue;
    else if (m_wraps && next < m_minimumValue)
        next = m_maximumValue;
    m_value = std::clamp(next, m_minimumValue, m_maximumValue);
    refreshButtons();
    return m_value != old;
}

void Stepper::buttonPressed(int direction)
{
    if (!acceptsUserActions())
        return;
    m_heldDirection = direction;
    m_changePending = false;
    parts(widget())->repeat->start(firstRepeatMilliseconds);
    buttonRepeated();
}

void Stepper::buttonRepeated()
{
    if (m_heldDirection == 0)
        return;
    parts(widget())->repeat->setInterval(repeatMilliseconds);
    if (!step(m_heldDirection))
        return;
    if (m_continuous)
        sendActionsForEvent("valueChanged");
    else
        m_changePending = true;
}

void Stepper::buttonReleased()
{
    parts(widget())->repeat->stop();
    m_heldDirection = 0;
    if (m_changePending) {
        m_changePending = false;
        sendActionsForEvent("valueChanged");
    }
}

void Stepper::applyStyle()
{
    Control::applyStyle();
    // The outline, the divider and the symbols take the tint colour, as the platform draws them.
    auto* widget = parts(this->widget());
    widget->tint = qt::toQColor(tintColor().value_or(Color::systemBlueColor()));
    widget->update();
}

void Stepper::enabledChanged()
{
    if (!isEnabled())
        buttonReleased();
    refreshButtons();
}

// A button that cannot step (at its end of the range, without wrapping) is disabled, as the platform
// dims it.
void Stepper::refreshButtons()
{
    auto* widget = parts(this->widget());
    widget->decrement->setEnabled(m_wraps || m_value > m_minimumValue);
    widget->increment->setEnabled(m_wraps || m_value < m_maximumValue);
    widget->update();
}

} // namespace kit
