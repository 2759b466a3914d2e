/*
 * Starts picture loads in a web view and ties a screen's activity indicator to the load callbacks.
 * The indicator is asked for again at each callback and may be null, in which case only the
 * animation is skipped.
 */
#include "common/PictureWebView.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/URL.h"
#include "kit/ui/ActivityIndicatorView.h"

void loadWebImage(kit::WebView* webView, const std::string& address)
{
    auto url = kit::URL::URLWithString(address);
    // Returns before webView is touched; past this point webView must not be null.
    if (!url) {
        kit::NSLog("Picture address is not a URL: " + address);
        return;
    }
    auto request = kit::URLRequest::requestWithURL(*url, kit::URLRequest::CachePolicy::UseProtocolCachePolicy,
        kit::URLRequest::defaultTimeoutInterval);
    webView->loadRequest(request);
}

bool PictureWebViewDelegate::shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest&,
    kit::WebViewNavigationType)
{
    if (auto* indicator = pictureActivityIndicator())
        indicator->startAnimating();
    return true;
}

void PictureWebViewDelegate::webViewDidFinishLoad(kit::WebView&)
{
    if (auto* indicator = pictureActivityIndicator())
        indicator->stopAnimating();
    kit::NSLog("Webview load had finished");
}

// Stops the indicator as a finished load does, but logs nothing and leaves the error unread.
void PictureWebViewDelegate::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    if (auto* indicator = pictureActivityIndicator())
        indicator->stopAnimating();
}
