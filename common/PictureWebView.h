#pragma once

#include <string>

#include "kit/ui/WebView.h"

namespace kit {
class ActivityIndicatorView;
}

// The picture web view that the definition screen and both picture screens share.

// Starts loading a picture address into a web view: a request with the default cache policy and the
// 60-second time-out. An address that forms no URL loads nothing.
void loadWebImage(kit::WebView* webView, const std::string& address);

// The web-view delegate of a screen that shows a picture: its activity indicator spins from the start of
// every load until the load finishes or fails, and every finished load is logged.
class PictureWebViewDelegate : public kit::WebViewDelegate {
public:
    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::URLRequest& request,
        kit::WebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

protected:
    // The screen's activity indicator.
    virtual kit::ActivityIndicatorView* pictureActivityIndicator() const = 0;
};
