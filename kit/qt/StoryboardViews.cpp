/*
 * Keeps one table of view builders by class name and reads the JSON properties those builders use.
 * A builder found through storyboardViewBuilder is called with a StoryboardProperties, whose typed
 * readers return nothing for an absent key, and also for a value of the wrong type once it is
 * reported. The Label builder therefore sets only what the storyboard gives and leaves the label's
 * defaults for the rest.
 */
#include "kit/qt/StoryboardViews.h"

#include "kit/qt/Convert.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"

#include <map>

namespace kit::qt {
namespace {

// The static is filled on the first call, whether that is a registration or a lookup, so a
// registration made from another file's static initializer does not depend on initialization
// order.
StoryboardViewTable& builders()
{
    static StoryboardViewTable table = [] {
        StoryboardViewTable initial;
        initial["View"] = [](const StoryboardProperties&) { return std::make_unique<View>(); };
        initial["Label"] = [](const StoryboardProperties& properties) -> std::unique_ptr<View> {
            auto label = std::make_unique<Label>();
            if (auto value = properties.string("text"))
                label->setText(*value);
            if (auto font = fontProperty(properties, "font"))
                label->setFont(font);
            if (auto color = properties.color("textColor"))
                label->setTextColor(*color);
            if (auto alignment = textAlignmentProperty(properties, "textAlignment"))
                label->setTextAlignment(*alignment);
            // The cast drops any fraction: 2.7 becomes 2.
            if (auto lines = properties.number("numberOfLines"))
                label->setNumberOfLines(static_cast<int>(*lines));
            if (auto adjusts = properties.boolean("adjustsFontSizeToFitWidth"))
                label->setAdjustsFontSizeToFitWidth(*adjusts);
            if (auto scale = properties.number("minimumScaleFactor"))
                label->setMinimumScaleFactor(*scale);
            return label;
        };
        // The families write straight into the table being built. Going through
        // registerStoryboardView would re-enter builders() while its static is still being
        // initialized, which is undefined behaviour.
        addControlViewBuilders(initial);
        addWebViewBuilders(initial);
        addAdViewBuilders(initial);
        addTableViewBuilders(initial);
        return initial;
    }();
    return table;
}

} // namespace

// Null means either that the key is absent or that the named font was not found, so callers set a
// font only when they get one. A name takes precedence: "bold" is read only without it, so {
// "bold": true } gives the bold system font at size 17.
std::shared_ptr<Font> fontProperty(const StoryboardProperties& properties, const char* key)
{
    if (!properties.has(key))
        return nullptr;
    // The nested object gets its own reader, which passes its problems to the outer one. The
    // lambda holds properties by reference, so this reader must not outlive the call.
    StoryboardProperties font(properties.object().value(QLatin1String(key)).toObject(),
        [&](const std::string& problem) { properties.report(problem); });
    double size = font.number("size").value_or(17);
    if (auto name = font.string("name")) {
        auto found = Font::fontWithName(*name, size);
        if (!found)
            properties.report(std::string("font \"") + *name + "\" is not known");
        return found;
    }
    return font.boolean("bold").value_or(false) ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size);
}

std::optional<TextAlignment> textAlignmentProperty(const StoryboardProperties& properties, const char* key)
{
    static const std::map<std::string, TextAlignment> names = {
        { "left", TextAlignment::Left },
        { "center", TextAlignment::Center },
        { "right", TextAlignment::Right },
        { "justified", TextAlignment::Justified },
        { "natural", TextAlignment::Natural },
    };
    return namedProperty(properties, key, names, "text alignment");
}

// Undefined means the key is absent, which is no error. A JSON null is a value of another type, so
// it is reported; number, boolean and color treat it the same way.
std::optional<std::string> StoryboardProperties::string(const char* key) const
{
    QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        m_report(std::string("property \"") + key + "\" must be a text");
        return std::nullopt;
    }
    return toStdString(value.toString());
}

std::optional<double> StoryboardProperties::number(const char* key) const
{
    QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isDouble()) {
        m_report(std::string("property \"") + key + "\" must be a number");
        return std::nullopt;
    }
    return value.toDouble();
}

std::optional<bool> StoryboardProperties::boolean(const char* key) const
{
    QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool()) {
        m_report(std::string("property \"") + key + "\" must be true or false");
        return std::nullopt;
    }
    return value.toBool();
}

// A colour as [red, green, blue, alpha] with components from 0 to 1, or "#rrggbb".
std::optional<Color> StoryboardProperties::color(const char* key) const
{
    QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isUndefined())
        return std::nullopt;
    // Alpha is required: an array of three components fails this test, is not a string either, and
    // ends at the report below.
    if (value.isArray() && value.toArray().size() == 4) {
        QJsonArray parts = value.toArray();
        return Color { parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble() };
    }
    if (value.isString()) {
        QColor parsed(value.toString());
        if (parsed.isValid())
            return fromQColor(parsed);
    }
    m_report(std::string("property \"") + key + "\" must be a colour: [r, g, b, a] or \"#rrggbb\"");
    return std::nullopt;
}

void registerStoryboardView(const std::string& className, StoryboardViewBuilder builder)
{
    // An existing entry is replaced, kit's own included, because builders() has filled the table
    // before the assignment runs.
    builders()[className] = std::move(builder);
}

const StoryboardViewBuilder* storyboardViewBuilder(const std::string& className)
{
    auto& table = builders();
    auto it = table.find(className);
    // The pointer leads into the map's node, so later registrations of other classes leave it
    // valid, while registering the same class again changes the builder it points to.
    return it == table.end() ? nullptr : &it->second;
}

} // namespace kit::qt
