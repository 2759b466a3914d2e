#include "kit/ui/Stepper.h"

#include "kit/qt/Convert.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace kit {
namespace {

// The decrement and increment buttons side by side; a horizontal layout puts them in the reading order
// of the widget's layout direction. The repeat timer steps while a button is held.
class StepperWidget : public QWidget {
public:
    StepperWidget()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        decrement = makeButton(QString(QChar(0x2212)), QStringLiteral("decrement"));
        increment = makeButton(QStringLiteral("+"), QStringLiteral("increment"));
        layout->addWidget(decrement);
        layout->addWidget(increment);
        repeat = new QTimer(this);
    }

    QToolButton* decrement = nullptr;
    QToolButton* increment = nullptr;
    QTimer* repeat = nullptr;

private:
    QToolButton* makeButton(const QString& text, const QString& name)
    {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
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
    // The symbols take the tint colour, as the platform draws them.
    Color tint = tintColor().value_or(Color::systemBlueColor());
    for (QToolButton* button : { parts(widget())->decrement, parts(widget())->increment }) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, qt::toQColor(tint));
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, qt::toQColor(tint));
        button->setPalette(palette);
    }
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
}

} // namespace kit
