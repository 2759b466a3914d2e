// The controls and text views of kit/ui: the stepper's range and its events, buttons, the text view's
// flags, fonts, alignment, paragraph direction and scrolling, the activity indicator, and all of them
// built and bound by a storyboard.
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Font.h"
#include "kit/ui/Stepper.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The appearance proxy and the application's layout direction outlive a single test, so whatever a
// test leaves there would reach the next one. GoogleTest runs TearDown even after a failed ASSERT,
// so the reset does not depend on the test reaching its last line.
struct ControlsFixture : testing::Test {
    void TearDown() override
    {
        // Assigning an empty value drops every default set on the proxy.
        // StepperButtonsFollowTheReadingOrder ends with ForceRightToLeft still set there, and
        // views made by later tests would otherwise come up mirrored.
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// Counts a control's events and remembers their senders.
struct EventLog {
    // The pointers are not owned and serve for identity checks: a test compares them with the
    // address of the control that should have sent the event.
    std::vector<kit::Object*> senders;
    // The handler captures this, so the log must stay at its address for as long as the control
    // can still send. Copying or moving a log after listen would leave the handler writing to the
    // old one.
    void listen(kit::Control& control, const std::string& event)
    {
        // ASSERT_TRUE needs a void function and returns from listen alone. If the control refuses
        // the event, the failure is recorded but the calling test runs on with a log that stays
        // empty.
        ASSERT_TRUE(control.addAction(event, [this](kit::Object* sender) { senders.push_back(sender); }));
    }
    std::size_t count() const { return senders.size(); }
};

// Finds a button by its Qt object name, "decrement" or "increment". The result is null when there
// is no such child, and most callers dereference it directly; StepperStartsWithThePlatformDefaults
// is the test that asserts both names exist.
QToolButton* stepperButton(kit::Stepper& stepper, const char* name)
{
    return stepper.widget()->findChild<QToolButton*>(QString::fromLatin1(name));
}

// --- Control ---------------------------------------------------------------------------------------

TEST_F(ControlsFixture, ControlsOfferOnlyTheirOwnEvents)
{
    kit::Stepper stepper;
    kit::Button button;
    auto noop = [](kit::Object*) {};
    // addAction reports through its return value whether the control knows the event. A refused
    // name is an ordinary false, not an exception, which is why EventLog::listen checks it.
    EXPECT_TRUE(stepper.addAction("valueChanged", noop));
    EXPECT_FALSE(stepper.addAction("touchUpInside", noop));
    EXPECT_TRUE(button.addAction("touchUpInside", noop));
    EXPECT_FALSE(button.addAction("valueChanged", noop));
    EXPECT_FALSE(button.addAction("editingChanged", noop));
}

TEST_F(ControlsFixture, HandlersRunInTheOrderAddedWithTheControlAsSender)
{
    kit::Button button;
    std::vector<std::string> order;
    std::vector<kit::Object*> senders;
    for (const char* name : { "first", "second", "third" }) {
        // The name is captured by value because the loop variable changes with each pass; captured
        // by reference it would be gone when tap runs the handlers. The two vectors outlive the
        // tap and can be captured by reference.
        button.addAction("touchUpInside", [&, name](kit::Object* sender) {
            order.push_back(name);
            senders.push_back(sender);
        });
    }
    button.tap();
    EXPECT_THAT(order, testing::ElementsAre("first", "second", "third"));
    // Each also passes on an empty list. The check on order just before shows that three handlers
    // ran, and each of them pushed one sender.
    EXPECT_THAT(senders, testing::Each(testing::Eq(&button)));
}

TEST_F(ControlsFixture, AHandlerAddedWhileSendingRunsFromTheNextEvent)
{
    kit::Button button;
    int later = 0;
    // The outer handler adds one more inner handler at every tap. The first tap adds one that does
    // not run yet, so later stays 0. The second tap runs that one and adds another, which gives 1;
    // had the new one run too, the count would be 2.
    button.addAction("touchUpInside",
        [&](kit::Object*) { button.addAction("touchUpInside", [&](kit::Object*) { ++later; }); });
    button.tap();
    EXPECT_EQ(later, 0);
    button.tap();
    EXPECT_EQ(later, 1);
}

// --- Stepper ---------------------------------------------------------------------------------------

TEST_F(ControlsFixture, StepperStartsWithThePlatformDefaults)
{
    // The frame asks for 300 by 300 on purpose: the origin 10, 20 is kept while the size comes out
    // as 94 by 29.
    kit::Stepper stepper(kit::Rect::make(10, 20, 300, 300));
    EXPECT_EQ(stepper.minimumValue(), 0);
    EXPECT_EQ(stepper.maximumValue(), 100);
    EXPECT_EQ(stepper.stepValue(), 1);
    EXPECT_EQ(stepper.value(), 0);
    EXPECT_FALSE(stepper.wraps());
    EXPECT_TRUE(stepper.isContinuous());
    EXPECT_TRUE(stepper.isEnabled());
    // The stepper keeps its own size.
    EXPECT_EQ(stepper.frame(), kit::Rect::make(10, 20, 94, 29));
    ASSERT_NE(stepperButton(stepper, "decrement"), nullptr);
    ASSERT_NE(stepperButton(stepper, "increment"), nullptr);
    // The label is the Unicode minus sign U+2212, not the ASCII hyphen, so comparing it with "-"
    // would fail.
    EXPECT_EQ(stepperButton(stepper, "decrement")->text(), QString(QChar(0x2212)));
    EXPECT_EQ(stepperButton(stepper, "increment")->text(), QStringLiteral("+"));
}

// One row of the range table: change is applied to a new stepper with its default range, and the
// numbers after it are the state expected afterwards. The rows are filled by position, in the
// order minimum, maximum, value, step. The name becomes part of the test's name, so it must be
// unique and hold just letters, digits or underscores.
struct RangeCase {
    const char* name;
    std::function<void(kit::Stepper&)> change;
    double minimum, maximum, value, step;
};

// Deriving from ControlsFixture as well keeps its TearDown for the parameterised tests.
class StepperRangeTest : public ControlsFixture, public testing::WithParamInterface<RangeCase> { };

TEST_P(StepperRangeTest, KeepsTheValueInTheRange)
{
    const RangeCase& c = GetParam();
    kit::Stepper stepper;
    EventLog log;
    // Listening starts before the change is made; a log attached afterwards would miss an event
    // sent by a setter and the zero count at the end would prove nothing.
    log.listen(stepper, "valueChanged");
    c.change(stepper);
    EXPECT_EQ(stepper.minimumValue(), c.minimum);
    EXPECT_EQ(stepper.maximumValue(), c.maximum);
    EXPECT_EQ(stepper.value(), c.value);
    EXPECT_EQ(stepper.stepValue(), c.step);
    // The range may not collapse: minimum equal to maximum is ruled out too. This is why setting
    // one bound onto or past the other has to move the other one by a step.
    EXPECT_LT(stepper.minimumValue(), stepper.maximumValue());
    // Changes made by code send no event.
    EXPECT_EQ(log.count(), 0u);
}

// Every row starts from 0 to 100, value 0, step 1, so the expected numbers can be worked out from
// the setters in the row. For a setter that pushes one bound past the other, the bound just set
// wins and the other gives way.
INSTANTIATE_TEST_SUITE_P(Cases, StepperRangeTest,
    testing::Values(RangeCase { "Defaults", [](kit::Stepper&) {}, 0, 100, 0, 1 },
        RangeCase { "ValueInsideIsKept", [](kit::Stepper& s) { s.setValue(42.5); }, 0, 100, 42.5, 1 },
        RangeCase { "ValueAboveMaximumIsClamped", [](kit::Stepper& s) { s.setValue(150); }, 0, 100, 100, 1 },
        RangeCase { "ValueBelowMinimumIsClamped", [](kit::Stepper& s) { s.setValue(-5); }, 0, 100, 0, 1 },
        RangeCase { "MinimumAboveValueRaisesTheValue",
            [](kit::Stepper& s) {
                // The value 10 is valid when it is set and falls out of the range when the minimum
                // becomes 20, so it is pulled up to 20.
                s.setValue(10);
                s.setMinimumValue(20);
            },
            20, 100, 20, 1 },
        RangeCase { "MinimumBelowValueKeepsTheValue",
            [](kit::Stepper& s) {
                s.setValue(30);
                s.setMinimumValue(20);
            },
            20, 100, 30, 1 },
        RangeCase { "MaximumBelowValueLowersTheValue",
            [](kit::Stepper& s) {
                // The mirror of the minimum case: 50 fits in 0 to 100 but not in 0 to 30, so the
                // value comes down to the new maximum, 30.
                s.setValue(50);
                s.setMaximumValue(30);
            },
            0, 30, 30, 1 },
        RangeCase { "MinimumAboveMaximumRaisesTheMaximumByAStep",
            [](kit::Stepper& s) {
                // The step is set first because it decides how far the maximum moves: 150 + 2 =
                // 152. With the default step it would be 151. The value follows from 0 to the new
                // minimum, 150.
                s.setStepValue(2);
                s.setMinimumValue(150);
            },
            150, 152, 150, 2 },
        RangeCase { "MinimumEqualToMaximumRaisesTheMaximum", [](kit::Stepper& s) { s.setMinimumValue(100); }, 100, 101,
            100, 1 },
        RangeCase { "MaximumBelowMinimumLowersTheMinimumByAStep",
            [](kit::Stepper& s) {
                // The first call raises the value from 0 to 10. The second puts the maximum at 5,
                // below the minimum, so the minimum drops to 5 - 1 = 4 and the value is clamped
                // from 10 to 5. It ends at the maximum, not at the new minimum.
                s.setMinimumValue(10);
                s.setMaximumValue(5);
            },
            4, 5, 5, 1 },
        RangeCase { "FontSizeRangeOfTheDetailScreen",
            [](kit::Stepper& s) {
                // Raising the minimum to 16 takes the value from 0 to 16 before setValue puts it
                // at 20. Neither bound crosses the other here, so both stay as given.
                s.setMaximumValue(30);
                s.setMinimumValue(16);
                s.setValue(20);
            },
            16, 30, 20, 1 },
        RangeCase { "NonPositiveStepIsIgnored",
            [](kit::Stepper& s) {
                // Zero and a negative step are both dropped and the step stays 1. A step of zero
                // would also break the rule that a pushed bound ends up strictly past the other.
                s.setStepValue(0);
                s.setStepValue(-3);
            },
            0, 100, 0, 1 }),
    [](const testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.name); });

// One row of the tap table. setUp prepares the stepper, taps are then played in order, and value
// and events describe the outcome. The event count is the number of taps that changed the value,
// which can be lower than the number of taps.
struct TapCase {
    const char* name;
    std::function<void(kit::Stepper&)> setUp;
    std::vector<int> taps; // +1 increment, -1 decrement
    double value;
    std::size_t events;
};

class StepperTapTest : public ControlsFixture, public testing::WithParamInterface<TapCase> { };

TEST_P(StepperTapTest, SendsValueChangedOncePerChange)
{
    const TapCase& c = GetParam();
    kit::Stepper stepper;
    // The set-up runs before the log is attached, so the count covers the taps alone.
    c.setUp(stepper);
    EventLog log;
    log.listen(stepper, "valueChanged");
    // Just the sign of the entry matters: anything above zero steps up, everything else steps
    // down.
    for (int tap : c.taps)
        tap > 0 ? stepper.tapIncrement() : stepper.tapDecrement();
    EXPECT_EQ(stepper.value(), c.value);
    EXPECT_EQ(log.count(), c.events);
    // For the rows that expect no event the list is empty and this check passes trivially; the
    // count before it does the work there.
    EXPECT_THAT(log.senders, testing::Each(testing::Eq(&stepper)));
}

// An event stands for a change of value, not for a tap. UpAndDown goes 0, 1, 2, 1 and sends three
// events, although it ends only one step from where it began. At a bound without wrapping, or when
// the stepper cannot take input, the tap leaves both value and count alone.
INSTANTIATE_TEST_SUITE_P(Cases, StepperTapTest,
    testing::Values(TapCase { "IncrementOnce", [](kit::Stepper&) {}, { 1 }, 1, 1 },
        TapCase { "UpAndDown", [](kit::Stepper&) {}, { 1, 1, -1 }, 1, 3 },
        TapCase { "DecrementAtMinimumSendsNothing", [](kit::Stepper&) {}, { -1, -1 }, 0, 0 },
        TapCase { "IncrementAtMaximumSendsNothing", [](kit::Stepper& s) { s.setValue(100); }, { 1 }, 100, 0 },
        TapCase { "LastStepStopsAtTheMaximum",
            [](kit::Stepper& s) {
                // A step that would overshoot is shortened: 95 + 10 stops at 100 and still counts
                // as a change. The second tap finds the value at the maximum already and sends
                // nothing, so two taps give one event.
                s.setStepValue(10);
                s.setValue(95);
            },
            { 1, 1 }, 100, 1 },
        TapCase { "FontSizeStepsUpToTheMaximum",
            [](kit::Stepper& s) {
                // Setting the minimum to 20 lifts the value from 0 to 20. The four taps then give
                // 21, 22 and two without effect, hence two events.
                s.setMaximumValue(22);
                s.setMinimumValue(20);
            },
            { 1, 1, 1, 1 }, 22, 2 },
        TapCase { "DisabledIgnoresTaps", [](kit::Stepper& s) { s.setEnabled(false); }, { 1, -1, 1 }, 0, 0 },
        TapCase {
            "NoUserInteractionIgnoresTaps", [](kit::Stepper& s) { s.setUserInteractionEnabled(false); }, { 1 }, 0, 0 },
        TapCase { "HiddenIgnoresTaps", [](kit::Stepper& s) { s.setHidden(true); }, { 1 }, 0, 0 },
        TapCase { "ReenabledTakesTapsAgain",
            [](kit::Stepper& s) {
                // Disabling must leave nothing behind: after enabling again, a single tap moves
                // the value to 1 and sends one event.
                s.setEnabled(false);
                s.setEnabled(true);
            },
            { 1 }, 1, 1 },
        TapCase { "WrapsPastTheMaximum",
            [](kit::Stepper& s) {
                // With wrapping on, a step up from the maximum 3 lands on the minimum 0 and counts
                // as one change. The row after this one goes the other way, from 0 down to 100.
                s.setWraps(true);
                s.setMaximumValue(3);
                s.setValue(3);
            },
            { 1 }, 0, 1 },
        TapCase { "WrapsPastTheMinimum", [](kit::Stepper& s) { s.setWraps(true); }, { -1 }, 100, 1 }),
    [](const testing::TestParamInfo<TapCase>& row) { return std::string(row.param.name); });

TEST_F(ControlsFixture, StepperButtonsClickLikeTaps)
{
    kit::Stepper stepper;
    // A maximum of 2 puts the upper end two clicks away, so the test meets both ends and the
    // middle, where both buttons can step.
    stepper.setMaximumValue(2);
    EventLog log;
    log.listen(stepper, "valueChanged");
    QToolButton* decrement = stepperButton(stepper, "decrement");
    QToolButton* increment = stepperButton(stepper, "increment");
    // The button that cannot step is dimmed.
    EXPECT_FALSE(decrement->isEnabled());
    EXPECT_TRUE(increment->isEnabled());
    increment->click();
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_EQ(log.count(), 1u);
    // The buttons are updated after each change: leaving the minimum enables the decrement button
    // again, and reaching the maximum disables the increment button a few lines further on.
    EXPECT_TRUE(decrement->isEnabled());
    increment->click();
    EXPECT_EQ(stepper.value(), 2);
    EXPECT_FALSE(increment->isEnabled());
    increment->click(); // disabled: Qt ignores it
    EXPECT_EQ(log.count(), 2u);
    decrement->click();
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_EQ(log.count(), 3u);
    // No repeat is left running after a click.
    auto* repeat = stepper.widget()->findChild<QTimer*>();
    // The lookup gives no name, so it relies on the stepper's widget holding one QTimer. A second
    // timer among its children would make it unclear which one is checked.
    ASSERT_NE(repeat, nullptr);
    EXPECT_FALSE(repeat->isActive());
}

TEST_F(ControlsFixture, ANonContinuousStepperSendsWhenTheButtonIsReleased)
{
    kit::Stepper stepper;
    stepper.setContinuous(false);
    EventLog log;
    log.listen(stepper, "valueChanged");
    QToolButton* increment = stepperButton(stepper, "increment");
    // setDown changes the button's state without emitting a signal, so the test emits pressed and
    // released itself. Together they imitate a finger held on the button, which click cannot do
    // because it presses and releases in one call.
    increment->setDown(true);
    emit increment->pressed();
    // The value moves at the press, whereas the event waits for the release. Code that reads
    // value() in between sees the new number before any handler has run.
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_EQ(log.count(), 0u);
    increment->setDown(false);
    emit increment->released();
    EXPECT_EQ(log.count(), 1u);
    // A tap is a whole interaction and sends at once.
    stepper.tapIncrement();
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(ControlsFixture, ADisabledStepperDisablesAndDimsItsButtons)
{
    kit::Stepper stepper;
    // In the middle of the range both buttons could step. At 0 the decrement button would be
    // disabled anyway, and the test could not tell that from the effect of setEnabled.
    stepper.setValue(50);
    stepper.setEnabled(false);
    stepper.setAlpha(0.3);
    EXPECT_FALSE(stepper.widget()->isEnabled());
    EXPECT_FALSE(stepperButton(stepper, "decrement")->isEnabled());
    EXPECT_FALSE(stepperButton(stepper, "increment")->isEnabled());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(stepper.widget()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // The opacity effect carries the view's alpha as given, also while the stepper is disabled:
    // 0.3 is not reduced a second time. The tolerance allows for floating-point rounding.
    EXPECT_NEAR(effect->opacity(), 0.3, 1e-6);
    stepper.setEnabled(true);
    EXPECT_TRUE(stepperButton(stepper, "decrement")->isEnabled());
    EXPECT_TRUE(stepperButton(stepper, "increment")->isEnabled());
}

TEST_F(ControlsFixture, StepperButtonsFollowTheReadingOrder)
{
    struct Case {
        const char* name;
        kit::SemanticContentAttribute attribute;
        bool decrementOnTheLeft;
    };
    const Case cases[] = {
        { "LeftToRight", kit::SemanticContentAttribute::ForceLeftToRight, true },
        { "RightToLeft", kit::SemanticContentAttribute::ForceRightToLeft, false },
    };
    for (const Case& c : cases) {
        // The app sets the direction once, on the appearance proxy, before its views are made.
        kit::View::appearance().setSemanticContentAttribute(c.attribute);
        kit::View parent(kit::Rect::make(0, 0, 200, 100));
        auto* stepper = parent.addSubview(std::make_unique<kit::Stepper>(kit::Rect::make(10, 10, 0, 0)));
        // Neither parent nor stepper is shown here, so the layout is activated by hand. Without
        // that the buttons might not have their final geometry yet, and comparing their positions
        // would mean nothing.
        stepper->widget()->layout()->activate();
        int decrementX = stepperButton(*stepper, "decrement")->geometry().x();
        int incrementX = stepperButton(*stepper, "increment")->geometry().x();
        EXPECT_EQ(decrementX < incrementX, c.decrementOnTheLeft) << c.name;
        // The frame asked for no size at all, yet the two buttons together fill the stepper's
        // fixed width of 94, with no gap or margin between them in either direction.
        EXPECT_EQ(stepperButton(*stepper, "decrement")->width() + stepperButton(*stepper, "increment")->width(), 94)
            << c.name;
    }
}

// --- Button ----------------------------------------------------------------------------------------

TEST_F(ControlsFixture, ButtonSendsTouchUpInsideOnlyWhenEnabled)
{
    kit::Button button(kit::Rect::make(0, 0, 80, 30));
    EventLog log;
    log.listen(button, "touchUpInside");
    auto* widget = qobject_cast<QToolButton*>(button.widget());
    ASSERT_NE(widget, nullptr);
    // One call goes through the control and the next through the Qt widget. Each must send exactly
    // one event, so that neither route is silent and neither reports twice.
    button.tap();
    widget->click(); // a real click
    EXPECT_EQ(log.count(), 2u);
    button.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    // Both routes are tried again with the button disabled, and the count stays at 2.
    button.tap();
    widget->click();
    EXPECT_EQ(log.count(), 2u);
    button.setEnabled(true);
    // The button is enabled again first, so the silence that follows can come only from the user
    // interaction flag.
    button.setUserInteractionEnabled(false);
    button.tap();
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(ControlsFixture, ButtonShowsItsTitleFontAndColour)
{
    kit::Button button;
    auto* widget = qobject_cast<QToolButton*>(button.widget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(button.font()->pointSize(), 15);
    // The title is shown as written: an ampersand is no shortcut mark.
    button.setTitle("Save & share");
    EXPECT_EQ(button.title(), "Save & share");
    // Qt takes a single ampersand as the mark of a shortcut key and shows a doubled one as a plain
    // ampersand. The doubling is confined to the widget; title() gives back the text as it was
    // set.
    EXPECT_EQ(widget->text(), QStringLiteral("Save && share"));
    // The colour group is named explicitly because a palette can hold different colours for
    // active, inactive and disabled widgets. Until a title colour is set, the title is blue, with
    // components 0, 122 and 255.
    EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::ButtonText), QColor::fromRgbF(0, 122.0f / 255, 1, 1));
    button.setTitleColor(kit::Color::colorWithRed(1, 0, 0, 1));
    EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    button.setFont(kit::Font::boldSystemFontOfSize(18));
    // The kit's point size is handed to Qt as a pixel size, one to one: 18 points become 18
    // pixels, whatever the screen's resolution.
    EXPECT_EQ(widget->font().pixelSize(), 18);
    EXPECT_TRUE(widget->font().bold());
    // Null is a request for the default font, not for no font, so font() can still be dereferenced
    // afterwards and reports 15 points again.
    button.setFont(nullptr);
    EXPECT_EQ(button.font()->pointSize(), 15);
}

// --- Text view -------------------------------------------------------------------------------------

QTextEdit* textEdit(kit::TextView& view)
{
    return qobject_cast<QTextEdit*>(view.widget());
}

TEST_F(ControlsFixture, TextViewStartsEmptyEditableAndSelectable)
{
    kit::TextView view;
    EXPECT_EQ(view.text(), "");
    EXPECT_TRUE(view.isEditable());
    EXPECT_TRUE(view.isSelectable());
    ASSERT_NE(view.font(), nullptr);
    EXPECT_EQ(view.font()->pointSize(), 12);
    EXPECT_EQ(view.textAlignment(), kit::TextAlignment::Natural);
    EXPECT_EQ(view.textColor(), kit::Color::blackColor());
    ASSERT_NE(textEdit(view), nullptr);
    EXPECT_FALSE(textEdit(view)->isReadOnly());
    EXPECT_EQ(textEdit(view)->font().pixelSize(), 12);
}

TEST_F(ControlsFixture, EditableAndSelectableReachTheWidget)
{
    struct Case {
        const char* name;
        bool editable, selectable;
        bool readOnly;
        Qt::TextInteractionFlags flags;
    };
    // The widget is writable in just one row, where both flags are set. Read-only text that can be
    // selected takes the mouse flag alone, so the keyboard selection flag of Qt is expected to be
    // absent; the comparison is exact.
    const Case cases[] = {
        { "EditableAndSelectable", true, true, false, Qt::TextEditorInteraction },
        { "ReadOnlySelectable", false, true, true, Qt::TextSelectableByMouse },
        { "ReadOnlyNotSelectable", false, false, true, Qt::NoTextInteraction },
        // Without selection there is no cursor to type at: the widget is read-only.
        { "EditableNotSelectable", true, false, true, Qt::NoTextInteraction },
    };
    for (const Case& c : cases) {
        kit::TextView view;
        view.setText("Some words");
        // Set in both orders: each flag keeps its own effect whatever was set before.
        view.setEditable(c.editable);
        view.setSelectable(c.selectable);
        EXPECT_EQ(textEdit(view)->isReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ(textEdit(view)->textInteractionFlags(), c.flags) << c.name;
        // The second pass applies the same values in the opposite order to the same view. A setter
        // that worked out the widget's state from its own flag alone would undo what the other one
        // had done.
        view.setSelectable(c.selectable);
        view.setEditable(c.editable);
        EXPECT_EQ(textEdit(view)->isReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ(textEdit(view)->textInteractionFlags(), c.flags) << c.name;
        // The getters report what was asked for, not what the widget does. In the last row
        // isEditable() stays true although the widget is read-only, so making the view selectable
        // later can bring editing back.
        EXPECT_EQ(view.isEditable(), c.editable) << c.name;
        EXPECT_EQ(view.isSelectable(), c.selectable) << c.name;
    }
}

TEST_F(ControlsFixture, ASelectionEndsWhenTheViewStopsBeingSelectable)
{
    kit::TextView view;
    view.setText("Some words");
    // The selection is made on the widget, as a user would make it, and is asserted first;
    // otherwise the later check could pass without anything having been selected.
    textEdit(view)->selectAll();
    ASSERT_TRUE(textEdit(view)->textCursor().hasSelection());
    view.setSelectable(false);
    EXPECT_FALSE(textEdit(view)->textCursor().hasSelection());
    // The view also stops taking keyboard focus, so it cannot be reached by a click or the Tab key
    // once its text is not selectable.
    EXPECT_EQ(textEdit(view)->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsFixture, FontChangesKeepTheFamily)
{
    kit::TextView view;
    view.setText("Atom: ئەتۆم");
    auto kailasa = kit::Font::fontWithName("Kailasa", 16);
    ASSERT_NE(kailasa, nullptr);
    view.setFont(kailasa);
    // The families are recorded as found instead of being spelled out, so the test holds whichever
    // Qt families stand behind the name. What matters is that changing the size leaves the list as
    // it was.
    QStringList families = textEdit(view)->document()->defaultFont().families();
    ASSERT_FALSE(families.isEmpty());
    // What the detail screen does at each step: the same font by name at the stepper's size.
    view.setEditable(true);
    view.setSelectable(true);
    // The name read from the current font must be one that fontWithName accepts again. If the
    // lookup gave null, setFont would fall back to the system font and the size below would be 12
    // instead of 21.
    view.setFont(kit::Font::fontWithName(view.font()->fontName(), 21));
    view.setEditable(false);
    view.setSelectable(false);
    EXPECT_EQ(view.font()->fontName(), "Kailasa");
    EXPECT_EQ(view.font()->pointSize(), 21);
    EXPECT_EQ(textEdit(view)->document()->defaultFont().families(), families);
    // The size is checked in two places because the document has a default font of its own, apart
    // from the widget's. Updating just one of them would leave the two out of step.
    EXPECT_EQ(textEdit(view)->document()->defaultFont().pixelSize(), 21);
    EXPECT_EQ(textEdit(view)->font().pixelSize(), 21);
    // No font: the system font of 12 points again.
    view.setFont(nullptr);
    EXPECT_EQ(view.font()->pointSize(), 12);
    EXPECT_EQ(textEdit(view)->document()->defaultFont().pixelSize(), 12);
}

TEST_F(ControlsFixture, TextColourReachesTheWidget)
{
    kit::TextView view;
    view.setTextColor(kit::Color::colorWithRed(0, 0, 1, 1));
    EXPECT_EQ(textEdit(view)->palette().color(QPalette::Text), QColor(Qt::blue));
    // The text area is white unless the view has a background colour.
    EXPECT_EQ(textEdit(view)->palette().color(QPalette::Base), QColor(Qt::white));
    // A background colour replaces the palette's base colour, which is what QTextEdit paints
    // behind its text. Light gray is two thirds in each component.
    view.setBackgroundColor(kit::Color::lightGrayColor());
    EXPECT_EQ(textEdit(view)->palette().color(QPalette::Base), QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3, 1));
}

TEST_F(ControlsFixture, AlignmentFollowsTheViewAndKeepsAbsoluteSides)
{
    struct Case {
        const char* name;
        kit::TextAlignment alignment;
        kit::SemanticContentAttribute attribute;
        Qt::Alignment expected;
    };
    using kit::SemanticContentAttribute;
    using kit::TextAlignment;
    // Qt swaps left and right alignment in right-to-left text unless AlignAbsolute is set, so the
    // rows for a fixed side carry that flag. Natural is turned into a real side by the view's
    // direction: left for left-to-right, right for right-to-left. Centred and justified text has
    // no side to protect.
    const Case cases[] = {
        { "NaturalLeftToRight", TextAlignment::Natural, SemanticContentAttribute::ForceLeftToRight,
            Qt::AlignLeft | Qt::AlignAbsolute },
        { "NaturalRightToLeft", TextAlignment::Natural, SemanticContentAttribute::ForceRightToLeft,
            Qt::AlignRight | Qt::AlignAbsolute },
        { "LeftStaysLeftInRightToLeft", TextAlignment::Left, SemanticContentAttribute::ForceRightToLeft,
            Qt::AlignLeft | Qt::AlignAbsolute },
        { "RightStaysRight", TextAlignment::Right, SemanticContentAttribute::ForceLeftToRight,
            Qt::AlignRight | Qt::AlignAbsolute },
        { "Center", TextAlignment::Center, SemanticContentAttribute::ForceRightToLeft, Qt::AlignHCenter },
        { "Justified", TextAlignment::Justified, SemanticContentAttribute::ForceLeftToRight, Qt::AlignJustify },
    };
    for (const Case& c : cases) {
        kit::View parent(kit::Rect::make(0, 0, 320, 480));
        auto* view = parent.addSubview(std::make_unique<kit::TextView>(kit::Rect::make(0, 0, 320, 480)));
        view->setText("Energy\nوزە");
        view->setTextAlignment(c.alignment);
        // The direction is set after the alignment, so a natural alignment has to be worked out
        // again when the direction changes. Resolving it once inside setTextAlignment would not be
        // enough.
        view->setSemanticContentAttribute(c.attribute);
        // The getter returns the alignment as it was set: Natural stays Natural and does not turn
        // into the side chosen for the widget.
        EXPECT_EQ(view->textAlignment(), c.alignment) << c.name;
        EXPECT_EQ(textEdit(*view)->document()->defaultTextOption().alignment(), c.expected) << c.name;
    }
}

TEST_F(ControlsFixture, EachParagraphReadsInTheDirectionOfItsFirstStrongCharacter)
{
    // The same text is read under both view directions with the same expected results: a
    // paragraph's direction comes from its own characters and not from the view.
    for (auto attribute :
        { kit::SemanticContentAttribute::ForceLeftToRight, kit::SemanticContentAttribute::ForceRightToLeft }) {
        kit::View parent(kit::Rect::make(0, 0, 320, 480));
        auto* view = parent.addSubview(std::make_unique<kit::TextView>(kit::Rect::make(0, 0, 320, 480)));
        view->setSemanticContentAttribute(attribute);
        // Two line breaks make three paragraphs. The last begins with digits and a space, which
        // have no strong direction, so the D decides and the paragraph reads left to right even in
        // a right-to-left view.
        view->setText("Photosynthesis (biology)\nڕۆشنەپێکهاتن (زیندەوەرزانی)\n2024 DNA");
        QTextDocument* document = textEdit(*view)->document();
        ASSERT_EQ(document->blockCount(), 3);
        EXPECT_EQ(document->findBlockByNumber(0).textDirection(), Qt::LeftToRight);
        EXPECT_EQ(document->findBlockByNumber(1).textDirection(), Qt::RightToLeft);
        EXPECT_EQ(document->findBlockByNumber(2).textDirection(), Qt::LeftToRight);
    }
}

TEST_F(ControlsFixture, TextSurvivesByteForByte)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        // "ناوی زانستی" with a zero-width non-joiner (U+200C) inside a word.
        { "KurdishWithZeroWidthNonJoiner", "\xd8\xb2\xd8\xa7\xd9\x86\xd8\xb3\xd8\xaa\xe2\x80\x8c\xdb\x8c" },
        { "MixedParagraphs", "Atom\n\xd8\xa6\xdb\x95\xd8\xaa\xdb\x86\xd9\x85\xe2\x80\x8c\xdb\x95\n" },
        { "NoBreakSpace", "10\xc2\xa0km" },
        { "LineSeparator", "one\xe2\x80\xa8two" },
        { "TrailingLineBreaks", "end\n\n" },
        { "Emoji", "\xf0\x9f\x94\xac microscope" },
    };
    for (const Case& c : cases) {
        kit::TextView view;
        view.setText(c.text);
        // QTextDocument::toPlainText turns a no-break space into an ordinary space and a line
        // separator into a line break. A view that simply returned that string would fail the
        // NoBreakSpace and LineSeparator rows, so text() has to preserve these characters.
        EXPECT_EQ(view.text(), c.text) << c.name;
    }
}

TEST_F(ControlsFixture, TextEditedByTheUserKeepsZeroWidthNonJoiners)
{
    kit::TextView view;
    const std::string kurdish = "\xd8\xb2\xd8\xa7\xd9\x86\xd8\xb3\xd8\xaa\xe2\x80\x8c\xdb\x8c\nline";
    view.setText(kurdish);
    // textCursor returns a copy, but edits made through it change the document itself. The typed
    // character thus bypasses setText, and a view that returned the string last passed to setText
    // would miss the exclamation mark.
    QTextCursor cursor = textEdit(view)->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    EXPECT_EQ(view.text(), kurdish + "!");
    // Setting text after an edit replaces everything, including what was typed.
    view.setText("fresh");
    EXPECT_EQ(view.text(), "fresh");
}

// Builds 80 numbered lines, 0 to 79, each with a line break. That is far more than a view 200 high
// can show, so there is something to scroll.
std::string longText()
{
    std::string text;
    for (int line = 0; line < 80; ++line)
        text += "Line " + std::to_string(line) + " of a long definition\n";
    return text;
}

TEST_F(ControlsFixture, ContentOffsetMovesAndRemembersTheAnimatedFlag)
{
    kit::View parent(kit::Rect::make(0, 0, 320, 200));
    auto* view = parent.addSubview(std::make_unique<kit::TextView>(kit::Rect::make(0, 0, 320, 200)));
    parent.widget()->show();
    view->setText(longText());
    // Waits until the scroll bar has a range of more than 100. The offsets 60 and 85 used below
    // then lie inside it; on a smaller range they would be cut short and the comparisons would
    // fail for the wrong reason.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return textEdit(*view)->verticalScrollBar()->maximum() > 100; }));
    EXPECT_GT(view->contentSize().height, 200);
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 0 }));

    view->setContentOffset({ 0, 60 }, true);
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 60 }));
    EXPECT_TRUE(view->lastContentOffsetAnimated());
    // scrollBy is relative to the current offset, 60 + 25 = 85, whereas setContentOffset gives an
    // absolute position.
    view->scrollBy(25);
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 85 }));
    view->scrollBy(-1000); // stops at the top
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 0 }));
    // Moves away from the top first, so that setting the offset to 0 is a real move and not a call
    // that changes nothing.
    view->scrollBy(40);
    view->setContentOffset({ 0, 0 }, false);
    EXPECT_EQ(view->contentOffset(), (kit::Point { 0, 0 }));
    EXPECT_FALSE(view->lastContentOffsetAnimated());
    // Scrolling goes nowhere past the end of the content.
    view->scrollBy(1e6);
    // The largest offset equals the scroll bar's maximum, which shows that content offsets and
    // scroll bar values use the same unit.
    EXPECT_EQ(view->contentOffset().y, textEdit(*view)->verticalScrollBar()->maximum());
    // The move is immediate: nothing was left on the main queue.
    EXPECT_EQ(kit::MainQueue::main().pendingCount(), 0u);
}

// --- Activity indicator ----------------------------------------------------------------------------

TEST_F(ControlsFixture, IndicatorHidesWhileStoppedAndShowsWhenStarted)
{
    kit::View parent(kit::Rect::make(0, 0, 100, 100));
    auto* indicator = parent.addSubview(std::make_unique<kit::ActivityIndicatorView>());
    parent.widget()->show();
    // The timer that turns the indicator is looked up by its object name, "spin". Its running
    // state is the measure of whether the indicator does any work.
    auto* spin = indicator->widget()->findChild<QTimer*>(QStringLiteral("spin"));
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(indicator->hidesWhenStopped());
    EXPECT_FALSE(indicator->isAnimating());
    // A new indicator is stopped and hides while stopped, so it is hidden from the start without
    // any call to stopAnimating.
    EXPECT_TRUE(indicator->isHidden());

    indicator->startAnimating();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    // isVisible is true only when the widget and its ancestors are shown, which is why the parent
    // was shown before this point.
    EXPECT_TRUE(indicator->widget()->isVisible());
    EXPECT_TRUE(spin->isActive());

    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(indicator->widget()->isVisible());
    // A stopped indicator does no work, and the animation never used the main queue.
    EXPECT_FALSE(spin->isActive());
    EXPECT_EQ(kit::MainQueue::main().pendingCount(), 0u);
}

TEST_F(ControlsFixture, IndicatorThatStaysWhenStopped)
{
    kit::View parent(kit::Rect::make(0, 0, 100, 100));
    auto* indicator = parent.addSubview(std::make_unique<kit::ActivityIndicatorView>());
    parent.widget()->show();
    auto* spin = indicator->widget()->findChild<QTimer*>(QStringLiteral("spin"));
    indicator->setHidesWhenStopped(false);
    // Changing the setting takes effect at once on a stopped indicator, without waiting for the
    // next start or stop. The reverse change further down hides it again in the same way.
    EXPECT_FALSE(indicator->isHidden()); // stopped and shown
    EXPECT_FALSE(spin->isActive());
    indicator->startAnimating();
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_FALSE(spin->isActive());
    indicator->setHidesWhenStopped(true);
    EXPECT_TRUE(indicator->isHidden());
    // Hidden by its superview, a running indicator stops turning until it is shown again.
    indicator->startAnimating();
    EXPECT_TRUE(spin->isActive());
    // The timer follows whether the indicator can actually be seen, not just its own hidden flag.
    // It resumes when the superview is shown again, with no new call to startAnimating.
    parent.setHidden(true);
    EXPECT_FALSE(spin->isActive());
    parent.setHidden(false);
    EXPECT_TRUE(spin->isActive());
    indicator->stopAnimating();
}

TEST_F(ControlsFixture, IndicatorStylesGiveTheirSizeAndColour)
{
    struct Case {
        const char* name;
        kit::ActivityIndicatorViewStyle style;
        // The raw number of the style is fixed by the test as well, so reordering the enumerators
        // would be noticed.
        int value;
        kit::Size size;
        kit::Color color;
    };
    const Case cases[] = {
        { "WhiteLarge", kit::ActivityIndicatorViewStyle::WhiteLarge, 0, { 37, 37 }, kit::Color::whiteColor() },
        { "White", kit::ActivityIndicatorViewStyle::White, 1, { 20, 20 }, kit::Color::whiteColor() },
        { "Gray", kit::ActivityIndicatorViewStyle::Gray, 2, { 20, 20 }, kit::Color::colorWithRed(0.5, 0.5, 0.5, 1) },
    };
    for (const Case& c : cases) {
        kit::ActivityIndicatorView indicator(c.style);
        EXPECT_EQ(static_cast<int>(indicator.activityIndicatorViewStyle()), c.value) << c.name;
        EXPECT_EQ(indicator.frame().size, c.size) << c.name;
        EXPECT_EQ(indicator.color(), c.color) << c.name;
        indicator.setColor(kit::Color::systemBlueColor());
        EXPECT_EQ(indicator.color(), kit::Color::systemBlueColor()) << c.name;
        // An empty colour removes the one set before and brings back the colour of the style,
        // which is therefore still known after an override.
        indicator.setColor(std::nullopt);
        EXPECT_EQ(indicator.color(), c.color) << c.name;
    }
}

// --- Storyboard ------------------------------------------------------------------------------------

// A screen like the detail screen: a text view, a stepper bound to an action, a button and an indicator.
class ControlsProbeScreen : public kit::ViewController {
public:
    // The outlets are plain pointers into the view tree and own nothing. They are null until the
    // storyboard fills them, so a test must load the view before using them.
    kit::TextView* defText = nullptr;
    kit::Stepper* stepper = nullptr;
    kit::Button* doneButton = nullptr;
    kit::ActivityIndicatorView* indicator = nullptr;
    std::vector<kit::Object*> stepperSenders;
    int doneTaps = 0;

    void stepperValue(kit::Object* sender) { stepperSenders.push_back(sender); }
    void done(kit::Object*) { ++doneTaps; }
    // Ties the names used in the scene text to members of this class. Outlet names and selectors,
    // including the trailing colon, must match the strings in controlsScene exactly. The text view
    // and stepper are declared with outlet, the button and indicator with optionalOutlet.
    static void connect(kit::Connections& connections)
    {
        connections.outlet("defText", &ControlsProbeScreen::defText);
        connections.outlet("stepper", &ControlsProbeScreen::stepper);
        connections.optionalOutlet("doneButton", &ControlsProbeScreen::doneButton);
        connections.optionalOutlet("indicator", &ControlsProbeScreen::indicator);
        connections.action("stepperValue:", &ControlsProbeScreen::stepperValue);
        connections.action("done:", &ControlsProbeScreen::done);
    }
};
// The scene names the class as a string, and the registration is what links that string to the C++
// type. Renaming the class means changing the scene text as well.
KIT_REGISTER_CLASS(ControlsProbeScreen);

// The mismatch cases are made from this text by exact substring replacement, so spacing and
// quoting matter here: reformatting a property can stop a case from finding its pattern.
const std::string controlsScene = R"({
  "initialScene": "probe",
  "scenes": { "probe": {
    "class": "ControlsProbeScreen",
    "view": { "size": [320, 480], "subviews": [
      { "class": "TextView", "outlet": "defText", "frame": [0, 0, 320, 300],
        "properties": { "text": "Atom\nئەتۆم", "font": { "name": "Kailasa", "size": 16 },
                        "textAlignment": "center", "editable": false, "selectable": false,
                        "textColor": "#333333" } },
      { "class": "Stepper", "outlet": "stepper", "frame": [20, 310, 94, 29],
        "properties": { "minimumValue": 16, "maximumValue": 30, "stepValue": 2, "value": 18 },
        "actions": [ { "event": "valueChanged", "selector": "stepperValue:" } ] },
      { "class": "Button", "outlet": "doneButton", "frame": [200, 310, 100, 30],
        "properties": { "title": "Done", "titleColor": "#ff0000", "enabled": true },
        "actions": [ { "event": "touchUpInside", "selector": "done:" } ] },
      { "class": "ActivityIndicatorView", "outlet": "indicator", "frame": [150, 150, 37, 37],
        "properties": { "style": "gray", "hidesWhenStopped": true, "animating": true } } ] }
  } }
})";

// Returns a copy with the first occurrence of from replaced. A pattern that is not found records a
// failure, and replace then throws std::out_of_range because npos lies beyond the end, so an
// unmodified scene is not passed on as a case.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST_F(ControlsFixture, StoryboardBuildsAndBindsTheControls)
{
    auto loaded = kit::Storyboard::loadFromText("Controls", controlsScene);
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    // The cast gives null if the initial scene produced another class, so the assertion after it
    // covers both a missing controller and a wrong one.
    auto screen = std::dynamic_pointer_cast<ControlsProbeScreen>(loaded.storyboard->instantiateInitialViewController());
    ASSERT_NE(screen, nullptr);
    // Loading the view builds the subviews and fills the outlets; the assertions that follow keep
    // the rest of the test from using a null pointer.
    screen->loadViewIfNeeded();
    ASSERT_NE(screen->defText, nullptr);
    ASSERT_NE(screen->stepper, nullptr);
    ASSERT_NE(screen->doneButton, nullptr);
    ASSERT_NE(screen->indicator, nullptr);

    EXPECT_EQ(screen->defText->text(), "Atom\nئەتۆم");
    EXPECT_EQ(screen->defText->font()->fontName(), "Kailasa");
    EXPECT_EQ(screen->defText->font()->pointSize(), 16);
    EXPECT_EQ(screen->defText->textAlignment(), kit::TextAlignment::Center);
    EXPECT_FALSE(screen->defText->isEditable());
    EXPECT_FALSE(screen->defText->isSelectable());
    // The text colour "#333333" is read as hexadecimal pairs, giving 0x33 for red, green and blue.
    EXPECT_EQ(textEdit(*screen->defText)->palette().color(QPalette::Text), QColor(0x33, 0x33, 0x33));

    EXPECT_EQ(screen->stepper->minimumValue(), 16);
    EXPECT_EQ(screen->stepper->maximumValue(), 30);
    EXPECT_EQ(screen->stepper->stepValue(), 2);
    EXPECT_EQ(screen->stepper->value(), 18);
    // The step of 2 from the scene takes the value from 18 to 20. Exactly one sender is expected,
    // so neither building the scene nor applying its initial value may have called the action.
    screen->stepper->tapIncrement();
    EXPECT_EQ(screen->stepper->value(), 20);
    EXPECT_THAT(screen->stepperSenders, testing::ElementsAre(screen->stepper));

    EXPECT_EQ(screen->doneButton->title(), "Done");
    EXPECT_EQ(screen->doneButton->titleColor(), kit::Color::colorWithRed(1, 0, 0, 1));
    screen->doneButton->tap();
    EXPECT_EQ(screen->doneTaps, 1);

    EXPECT_EQ(screen->indicator->activityIndicatorViewStyle(), kit::ActivityIndicatorViewStyle::Gray);
    EXPECT_TRUE(screen->indicator->isAnimating());
    EXPECT_FALSE(screen->indicator->isHidden());
    screen->indicator->stopAnimating();
    EXPECT_TRUE(screen->indicator->isHidden());
}

// One broken scene: the whole storyboard text with a single spot changed, and a fragment of the
// message it must produce. The fragment is matched as a substring, so the wording around it can
// change.
struct ControlMismatchCase {
    const char* name;
    std::string storyboard;
    const char* expected;
};

class ControlStoryboardMismatchTest : public ControlsFixture,
                                      public testing::WithParamInterface<ControlMismatchCase> { };

TEST_P(ControlStoryboardMismatchTest, FailsNamingTheProblem)
{
    const ControlMismatchCase& c = GetParam();
    auto loaded = kit::Storyboard::loadFromText("Controls", c.storyboard);
    // The problem is found while the text is loaded, before a screen is made from it: no
    // storyboard comes back and the error says why.
    EXPECT_EQ(loaded.storyboard, nullptr);
    // The message begins its location with the name passed to loadFromText, followed by the scene,
    // so the reader knows where to look before the fragment for the case itself is checked.
    EXPECT_THAT(loaded.error, testing::HasSubstr("Controls.storyboard: scene \"probe\""));
    EXPECT_THAT(loaded.error, testing::HasSubstr(c.expected));
}

// The storyboard is stricter than the setters. With a maximum of 10 under a minimum of 16, setter
// calls would move a bound to keep the range valid, but the loader rejects the scene. Types are
// not converted either: "2" is not taken as a number, nor "no" as false.
INSTANTIATE_TEST_SUITE_P(Cases, ControlStoryboardMismatchTest,
    testing::Values(ControlMismatchCase { "StepperHasNoTouchUpInside",
                        replaced(controlsScene, "\"event\": \"valueChanged\"", "\"event\": \"touchUpInside\""),
                        "view \"Stepper\" has no event \"touchUpInside\"" },
        ControlMismatchCase { "ButtonHasNoValueChanged",
            replaced(controlsScene, "\"event\": \"touchUpInside\"", "\"event\": \"valueChanged\""),
            "view \"Button\" has no event \"valueChanged\"" },
        ControlMismatchCase { "UnknownIndicatorStyle",
            replaced(controlsScene, "\"style\": \"gray\"", "\"style\": \"pink\""),
            "unknown activity indicator style \"pink\"" },
        ControlMismatchCase { "StepperRangeUpsideDown",
            replaced(controlsScene, "\"maximumValue\": 30", "\"maximumValue\": 10"),
            "minimumValue must be below its maximumValue" },
        ControlMismatchCase { "NumberGivenAsText", replaced(controlsScene, "\"stepValue\": 2", "\"stepValue\": \"2\""),
            "property \"stepValue\" must be a number" },
        ControlMismatchCase { "EditableGivenAsText",
            replaced(controlsScene, "\"editable\": false", "\"editable\": \"no\""),
            "property \"editable\" must be true or false" },
        ControlMismatchCase { "UnknownAlignment",
            replaced(controlsScene, "\"textAlignment\": \"center\"", "\"textAlignment\": \"middle\""),
            "unknown text alignment \"middle\"" }),
    [](const testing::TestParamInfo<ControlMismatchCase>& row) { return std::string(row.param.name); });

} // namespace
