#include "kit/qt/StoryboardViews.h"

#include "kit/ui/WebView.h"

#include <map>

namespace kit::qt {

namespace {

// A content mode by name: "scaleToFill", "scaleAspectFit", "scaleAspectFill", "center".
std::optional<ViewContentMode> contentModeProperty(const StoryboardProperties& properties, const char* key)
{
    static const std::map<std::string, ViewContentMode> names = {
        { "scaleToFill", ViewContentMode::ScaleToFill },
        { "scaleAspectFit", ViewContentMode::ScaleAspectFit },
        { "scaleAspectFill", ViewContentMode::ScaleAspectFill },
        { "center", ViewContentMode::Center },
    };
    return namedProperty(properties, key, names, "content mode");
}

} // namespace

// "WebView": scalesPageToFit (true or false) and contentMode by name; the background colour and the other
// common keys are read for every view.
void addWebViewBuilders(StoryboardViewTable& table)
{
    table["WebView"] = [](const StoryboardProperties& properties) -> std::unique_ptr<View> {
        auto webView = std::make_unique<WebView>();
        if (auto scales = properties.boolean("scalesPageToFit"))
            webView->setScalesPageToFit(*scales);
        if (auto mode = contentModeProperty(properties, "contentMode"))
            webView->setContentMode(*mode);
        return webView;
    };
}

} // namespace kit::qt
