#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/URL.h"
#include "kit/ui/ViewController.h"

namespace kit {

// The two social services, by the platform's service type identifiers.
inline constexpr const char* ServiceTypeTwitter = "com.apple.social.twitter";
inline constexpr const char* ServiceTypeFacebook = "com.apple.social.facebook";

// The platform's compose sheet results.
enum class ComposeViewControllerResult : int { Cancelled = 0, Done = 1 };

// A compose sheet for a social service: the post's text (editable) and an attached link, with Cancel and Post.
// Post opens the service's web share page in the browser with the text and the link, each percent-encoded,
// so that no text can add a parameter to the page's address. The sheet closes itself when the page went to
// the browser and when the user cancels; its completion handler, when one is set, gets the result
// afterwards. A page that no browser took (or too long to hand over) leaves the sheet up, saying so.
class ComposeViewController : public ViewController {
public:
    using CompletionHandler = std::function<void(ComposeViewControllerResult result)>;

    // Whether the service can be used. On the desktop both services are available (their share pages open in
    // the browser); tests inject the answer.
    static bool isAvailableForServiceType(const std::string& serviceType);
    static void setAvailabilityForTesting(std::function<bool(const std::string& serviceType)> availability);

    // A new sheet for a known service; none for any other service type.
    static std::shared_ptr<ComposeViewController> composeViewControllerForServiceType(const std::string& serviceType);

    explicit ComposeViewController(std::string serviceType);
    ~ComposeViewController() override;

    const std::string& serviceType() const { return m_serviceType; }

    // False once the sheet is on screen, as on the platform.
    bool setInitialText(const std::string& text);
    // Attaches the link; none removes it. False once the sheet is on screen.
    bool addURL(const std::optional<URL>& url);
    bool removeAllURLs();

    // What the sheet holds now (the user may have edited the text).
    std::string text() const;
    const std::optional<URL>& url() const { return m_url; }

    const CompletionHandler& completionHandler() const { return m_completionHandler; }
    void setCompletionHandler(CompletionHandler handler) { m_completionHandler = std::move(handler); }

    // The web share page that Post opens.
    std::string sharePageLink() const;

    // User actions.
    void tapPost();
    void tapCancel();
    void editText(const std::string& text);

    void loadView() override;
    void viewDidLayoutSubviews() override;

    struct Impl;

private:
    void finish(ComposeViewControllerResult result);

    std::string m_serviceType;
    std::string m_text;
    std::optional<URL> m_url;
    CompletionHandler m_completionHandler;
    std::unique_ptr<Impl> m_impl;
};

// The web share page of a service for a text and an optional link; every value percent-encoded.
std::string socialSharePageLink(const std::string& serviceType, const std::string& text, const std::optional<URL>& url);

} // namespace kit
