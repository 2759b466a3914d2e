#pragma once

#include "kit/ui/Control.h"

namespace kit {

// A pair of buttons that step a value down and up within a range; it sends "valueChanged" when the
// user changes the value. The decrement button comes first in the layout direction's reading order.
class Stepper : public Control {
public:
    // The platform's fixed size of a stepper.
    static constexpr Size intrinsicSize { 94, 29 };

    Stepper();
    // Keeps the frame's origin; the size is the stepper's own.
    explicit Stepper(const Rect& frame);

    double value() const { return m_value; }
    // Clamped into the range; a value set from code sends no event.
    void setValue(double value);
    double minimumValue() const { return m_minimumValue; }
    // A minimum at or above the maximum raises the maximum to the minimum plus one step, so the range
    // stays non-empty; the value is clamped into the new range.
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximumValue; }
    // A maximum at or below the minimum lowers the minimum to the maximum minus one step.
    void setMaximumValue(double maximum);
    double stepValue() const { return m_stepValue; }
    // Ignores a step that is not greater than zero.
    void setStepValue(double step);
    // Whether stepping past one end of the range continues at the other end.
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps);
    // Whether a held button sends "valueChanged" at every step, or once when it is released.
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // User actions: one tap on the increment or decrement button.
    void tapIncrement();
    void tapDecrement();

protected:
    void applyStyle() override;
    void enabledChanged() override;

private:
    // Steps the value by one step in the direction; answers whether it changed.
    bool step(int direction);
    // A button held down steps at once and then repeats until it is released.
    void buttonPressed(int direction);
    void buttonRepeated();
    void buttonReleased();
    void userStep(int direction);
    void refreshButtons();

    double m_value = 0;
    double m_minimumValue = 0;
    double m_maximumValue = 100;
    double m_stepValue = 1;
    bool m_wraps = false;
    bool m_continuous = true;
    int m_heldDirection = 0;
    bool m_changePending = false; // a held, non-continuous button changed the value
};

} // namespace kit
