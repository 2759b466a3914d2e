#pragma once

// How the storyboard loader makes views by class name. Included only by kit's .cpp files: each view class
// that a storyboard may name registers a builder here.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit::qt {

// Reads a view's storyboard properties; a property of the wrong type is reported and ignored.
class StoryboardProperties {
public:
    StoryboardProperties(const QJsonObject& object, std::function<void(const std::string&)> report)
        : m_object(object)
        , m_report(std::move(report))
    {
    }

    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    std::optional<std::string> string(const char* key) const;
    std::optional<double> number(const char* key) const;
    std::optional<bool> boolean(const char* key) const;
    std::optional<Color> color(const char* key) const;
    const QJsonObject& object() const { return m_object; }
    void report(const std::string& problem) const { m_report(problem); }

private:
    QJsonObject m_object;
    std::function<void(const std::string&)> m_report;
};

using StoryboardViewBuilder = std::function<std::unique_ptr<View>(const StoryboardProperties& properties)>;
using StoryboardViewTable = std::map<std::string, StoryboardViewBuilder>;

// Each family of views adds its builders to the table, from a file beside its views.
void addControlViewBuilders(StoryboardViewTable& table); // kit/qt/ControlViewBuilders.cpp
void addWebViewBuilders(StoryboardViewTable& table);     // kit/qt/WebViewBuilders.cpp
void addAdViewBuilders(StoryboardViewTable& table);      // kit/qt/AdViewBuilders.cpp
void addTableViewBuilders(StoryboardViewTable& table);   // kit/qt/TableViewBuilders.cpp

// Shared property readers: a font given as { "name": "Kailasa", "size": 17 } or { "size": 17, "bold": true },
// and a text alignment by name ("left", "center", "right", "justified", "natural").
// A property that names one of several values, e.g. "center"; an unknown name is reported as "unknown <what>".
template<typename T>
std::optional<T> namedProperty(const StoryboardProperties& properties, const char* key,
    const std::map<std::string, T>& names, const std::string& what)
{
    auto name = properties.string(key);
    if (!name)
        return std::nullopt;
    auto it = names.find(*name);
    if (it == names.end()) {
        properties.report("unknown " + what + " \"" + *name + "\"");
        return std::nullopt;
    }
    return it->second;
}

// An action of a view that a storyboard's bar button item may send to it, by its selector ("reload" to a web
// view); none when the view has no such action. The action holds the view without owning it: the item and the
// view belong to the same screen.
std::function<void(Object*)> storyboardViewAction(View& view, const std::string& selector);

std::shared_ptr<Font> fontProperty(const StoryboardProperties& properties, const char* key);
std::optional<TextAlignment> textAlignmentProperty(const StoryboardProperties& properties, const char* key);

// Registers the builder of a view class; kit's own classes register themselves on first use.
void registerStoryboardView(const std::string& className, StoryboardViewBuilder builder);
const StoryboardViewBuilder* storyboardViewBuilder(const std::string& className);

} // namespace kit::qt
