#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Error.h"
#include "kit/foundation/URLRequest.h"
#include "kit/ui/View.h"

namespace kit {

class ScrollView;
class WebView;

// The platform's navigation types.
enum class WebViewNavigationType : int {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// What a web view tells its delegate, always on the main queue.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView& webView, const URLRequest& request,
        WebViewNavigationType navigationType)
    {
        (void)webView;
        (void)request;
        (void)navigationType;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void didFailLoadWithError(WebView& webView, const Error& error)
    {
        (void)webView;
        (void)error;
    }
};

// Shows what a URL delivers: a picture (PNG, JPEG, GIF, WebP, SVG), scaled to fit when asked, or a simple
// HTML page whose links load through the delegate like any request. It runs no script. A 4xx or 5xx answer,
// a refused connection, a time-out and a body it cannot show are failures.
class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    // Returns at once. As on the platform, the delegate is asked whether to start on a later turn of the
    // main queue, told of the start on a later one, and of the finish or failure later still. The load goes
    // through the shared URL loading with its disk cache.
    void loadRequest(const URLRequest& request);
    void stopLoading();
    // Loads the current request again, asking the delegate as any load does.
    void reload();
    // From loadRequest until the load ends or the delegate refuses it.
    bool isLoading() const;
    // The request shown or being loaded, once the delegate has let it start.
    std::optional<URLRequest> request() const;

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales);
    void setContentMode(ViewContentMode mode) override;

    ScrollView* scrollView() const;

    // What is shown, for tests and screenshots.
    enum class Content { None, Picture, Page };
    Content content() const;
    Size pictureSize() const;     // the delivered picture's size in pixels
    std::string pageText() const; // a page's text without markup
    // User action: follows the page's link with that text (or href) as a tap would; false when there is none.
    bool tapLink(const std::string& textOrHref);

    void layoutSubviews() override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    WebViewDelegate* m_delegate = nullptr;
    bool m_scalesPageToFit = false;
};

} // namespace kit
