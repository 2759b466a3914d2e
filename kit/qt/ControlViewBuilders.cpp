/*
 * Turns a storyboard's properties into ready-made controls. addControlViewBuilders puts one
 * builder per view name into the caller's table; whoever calls a builder passes the element's
 * properties and receives ownership of the new view. Each builder starts from a
 * default-constructed view and calls a setter only for a property that yields a value, so an
 * absent one leaves the class's own default in place.
 */
#include "kit/qt/StoryboardViews.h"

#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Stepper.h"
#include "kit/ui/TextView.h"

#include <map>

namespace kit::qt {
namespace {

std::unique_ptr<View> buildStepper(const StoryboardProperties& properties)
{
    auto stepper = std::make_unique<Stepper>();
    // The step and the range before the value, which is clamped into the storyboard's range.
    if (auto step = properties.number("stepValue"))
        stepper->setStepValue(*step);
    auto minimum = properties.number("minimumValue");
    auto maximum = properties.number("maximumValue");
    // In the order that never passes through an empty range, so neither end moves the other.
    if (minimum && *minimum >= stepper->maximumValue()) {
        // The new minimum is at or above the current maximum, so the maximum moves first. If the
        // range were 0 to 100, a storyboard's 200 to 300 would pass through 0 to 300; minimum
        // first would ask for 200 to 100.
        if (maximum)
            stepper->setMaximumValue(*maximum);
        stepper->setMinimumValue(*minimum);
    } else {
        // Here the minimum goes first, which also suits a range wholly below the current one: from
        // 0 to 100, a storyboard's -20 to -10 passes through -20 to 100.
        if (minimum)
            stepper->setMinimumValue(*minimum);
        if (maximum)
            stepper->setMaximumValue(*maximum);
    }
    // Checked only when the storyboard gives both ends; equal ends are reported too, such as 5 and
    // 5.
    if (minimum && maximum && *minimum >= *maximum)
        properties.report("stepper's minimumValue must be below its maximumValue");
    if (auto value = properties.number("value"))
        stepper->setValue(*value);
    if (auto enabled = properties.boolean("enabled"))
        stepper->setEnabled(*enabled);
    return stepper;
}

std::unique_ptr<View> buildTextView(const StoryboardProperties& properties)
{
    auto textView = std::make_unique<TextView>();
    if (auto text = properties.string("text"))
        textView->setText(*text);
    if (auto font = fontProperty(properties, "font"))
        textView->setFont(font);
    if (auto alignment = textAlignmentProperty(properties, "textAlignment"))
        textView->setTextAlignment(*alignment);
    if (auto editable = properties.boolean("editable"))
        textView->setEditable(*editable);
    if (auto selectable = properties.boolean("selectable"))
        textView->setSelectable(*selectable);
    if (auto color = properties.color("textColor"))
        textView->setTextColor(*color);
    return textView;
}

std::unique_ptr<View> buildButton(const StoryboardProperties& properties)
{
    auto button = std::make_unique<Button>();
    if (auto title = properties.string("title"))
        button->setTitle(*title);
    if (auto font = fontProperty(properties, "font"))
        button->setFont(font);
    if (auto color = properties.color("titleColor"))
        button->setTitleColor(*color);
    if (auto enabled = properties.boolean("enabled"))
        button->setEnabled(*enabled);
    return button;
}

std::unique_ptr<View> buildActivityIndicatorView(const StoryboardProperties& properties)
{
    // Built on the first call and kept for later ones.
    static const std::map<std::string, ActivityIndicatorViewStyle> styles = {
        { "whiteLarge", ActivityIndicatorViewStyle::WhiteLarge },
        { "white", ActivityIndicatorViewStyle::White },
        { "gray", ActivityIndicatorViewStyle::Gray },
    };
    auto indicator = std::make_unique<ActivityIndicatorView>();
    if (auto style = namedProperty(properties, "style", styles, "activity indicator style"))
        indicator->setActivityIndicatorViewStyle(*style);
    if (auto color = properties.color("color"))
        indicator->setColor(*color);
    if (auto hides = properties.boolean("hidesWhenStopped"))
        indicator->setHidesWhenStopped(*hides);
    // Comes last, so that the style, colour and hiding rule are set before the animation starts;
    // absent counts as false.
    if (properties.boolean("animating").value_or(false))
        indicator->startAnimating();
    return indicator;
}

} // namespace

// The controls and the other views of kit/ui that a storyboard may name; the storyboard binds the
// Stepper's "valueChanged" and the Button's "touchUpInside".
void addControlViewBuilders(StoryboardViewTable& table)
{
    // Assigning replaces a builder already held under the same name, so the last registration
    // wins.
    table["Stepper"] = buildStepper;
    table["TextView"] = buildTextView;
    table["Button"] = buildButton;
    table["ActivityIndicatorView"] = buildActivityIndicatorView;
}

} // namespace kit::qt
