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

// A web view answers its platform actions "reload" and "stopLoading".
std::function<void(Object*)> storyboardViewAction(View& view, const std::string& selector)
{
    auto* webView = dynamic_cast<WebView*>(&view);
    if (!webView)
        return nullptr;
    if (selector == "reload")
        return [webView](Object*) { webView->reload(); };
    if (selector == "stopLoading")
        return [webView](Object*) { webView->stopLoading(); };
    return nullptr;
}

} // namespace kit::qt
