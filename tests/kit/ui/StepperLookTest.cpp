// The stepper as drawn: the platform's rounded two-segment control in the tint colour, a segment dimmed at its
// end of the range and the whole control dimmed when disabled.
#include "kit/ui/Stepper.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The darkest grey level in a part of the drawn control, over white: 0 is the full black tint, 255 no ink.
int darkest(QWidget* widget, const QRect& part)
{
    QPixmap drawn = widget->grab();
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawPixmap(0, 0, drawn);
    int level = 255;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    }
    return level;
}

TEST(StepperLookTest, SegmentsDimAtTheirEndOfTheRangeAndTheWholeControlWhenDisabled)
{
    struct Case {
        const char* name;
        double value;
        bool enabled;
        bool minusDim;
        bool plusDim;
        bool outlineDim;
    };
    const Case cases[] = {
        { "InTheMiddle", 5, true, false, false, false },
        { "AtTheMinimum", 0, true, true, false, false },
        { "AtTheMaximum", 10, true, false, true, false },
        { "Disabled", 5, false, true, true, true },
    };
    for (const Case& c : cases) {
        kit::Window window { kit::Rect::make(0, 0, 200, 100) };
        auto* stepper = window.rootView()->addSubview(std::make_unique<kit::Stepper>(kit::Rect::make(10, 10, 0, 0)));
        stepper->setTintColor(kit::Color::blackColor());
        stepper->setMinimumValue(0);
        stepper->setMaximumValue(10);
        stepper->setValue(c.value);
        stepper->setEnabled(c.enabled);
        window.makeKeyAndVisible();
        testing_support::pumpEvents();
        QWidget* widget = stepper->widget();
        ASSERT_EQ(widget->size(), QSize(94, 29)) << c.name;
        // Left to right: the minus segment on the left, the plus segment on the right, the divider between.
        QRect minus(47 / 2 - 8, 10, 16, 9);
        QRect plus(47 + 47 / 2 - 8, 10, 16, 9);
        QRect outlineTop(20, 0, 54, 1);
        QRect divider(46, 8, 3, 13);
        auto isDim = [](int level) { return level > 128; };
        EXPECT_EQ(isDim(darkest(widget, minus)), c.minusDim) << c.name << " minus " << darkest(widget, minus);
        EXPECT_EQ(isDim(darkest(widget, plus)), c.plusDim) << c.name << " plus " << darkest(widget, plus);
        EXPECT_EQ(isDim(darkest(widget, outlineTop)), c.outlineDim) << c.name << " outline";
        EXPECT_EQ(isDim(darkest(widget, divider)), c.outlineDim) << c.name << " divider";
        // The corners are rounded: the very corner pixel stays clear.
        EXPECT_GT(darkest(widget, QRect(0, 0, 1, 1)), 200) << c.name;
    }
}

} // namespace
