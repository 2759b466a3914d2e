// The social compose sheets: availability, the sheet's text and link, the web share page with every value
// percent-encoded, and Post and Cancel closing the sheet, Post handing the page to the browser; a page that no
// browser takes leaves the sheet up, saying why.
#include "kit/social/ComposeViewController.h"

#include "kit/qt/LinkHandOver.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/LinkCapture.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::LinkCapture;

// Drives the compose sheet from a screen in a window and reads the outcome in three places: what
// the screen presents, the results its completion handler collected, and the links a LinkCapture
// holds. The sheet helper prefills text and link before presenting, since on screen both setters
// answer false and editText alone changes the text. The encoding of the web page is checked apart
// from any sheet, through socialSharePageLink. Availability is set through a static call and would
// reach into later tests, so TearDown resets it.
class SocialTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
    // GoogleTest runs this after a failed test too, so a rule set by one test does not decide
    // availability in the next.
    void TearDown() override { kit::ComposeViewController::setAvailabilityForTesting({}); }

    // Answers a sheet that is not yet presented. The service must be a known one: for another the
    // factory answers null and the next call would go through a null pointer. The link holds "?",
    // "=" and "&", so a value left unencoded would show as extra parameters of the share page.
    std::shared_ptr<kit::ComposeViewController> sheet(const char* service, const std::string& text)
    {
        auto made = kit::ComposeViewController::composeViewControllerForServiceType(service);
        made->setInitialText(text);
        made->addURL(kit::URL::URLWithString("https://example.org/app?id=1&x=2"));
        return made;
    }

    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    // Declared after the screen and so destroyed before it, while the fixture still holds its root
    // screen.
    kit::Window window { kit::Rect::make(0, 0, 375, 667) };
};

TEST_F(SocialTest, BothServicesAreAvailableOnTheDesktopAndTestsCanSayOtherwise)
{
    EXPECT_TRUE(kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeTwitter));
    EXPECT_TRUE(kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeFacebook));
    EXPECT_FALSE(kit::ComposeViewController::isAvailableForServiceType("com.example.other"));
    // The rule tells the two services apart, which shows that the service's name reaches it; a
    // constant answer would not.
    kit::ComposeViewController::setAvailabilityForTesting([](const std::string& service) {
        return service == kit::ServiceTypeFacebook;
    });
    EXPECT_FALSE(kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeTwitter));
    EXPECT_TRUE(kit::ComposeViewController::isAvailableForServiceType(kit::ServiceTypeFacebook));
}

TEST_F(SocialTest, OnlyTheKnownServicesGiveASheet)
{
    EXPECT_NE(kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeTwitter), nullptr);
    EXPECT_NE(kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeFacebook), nullptr);
    // An unknown service gives null, not an empty sheet, so a caller has to check the pointer.
    EXPECT_EQ(kit::ComposeViewController::composeViewControllerForServiceType("com.example.other"), nullptr);
}

TEST_F(SocialTest, TheSharePageEncodesEveryValue)
{
    struct Case {
        const char* name;
        const char* service;
        std::string text;
        // Without a value the case shares text alone, and the expected page then ends after the
        // text, with no link parameter.
        std::optional<std::string> url;
        std::string expected;
    };
    // Values are encoded byte by byte from their UTF-8 form: "&" becomes %26 and "=" becomes %3D,
    // so "a&url=evil" stays one value, and U+200C becomes %E2%80%8C. The parameter names differ by
    // service: text and url for Twitter, quote and u for Facebook.
    const Case cases[] = {
        { "TwitterPlain", kit::ServiceTypeTwitter, "hello", "https://example.org/a",
            "https://twitter.com/intent/tweet?text=hello&url=https%3A%2F%2Fexample.org%2Fa" },
        { "AmpersandCannotAddAParameter", kit::ServiceTypeTwitter, "a&url=evil", std::nullopt,
            "https://twitter.com/intent/tweet?text=a%26url%3Devil" },
        { "PlusHashAndLineBreak", kit::ServiceTypeFacebook, "1+1=2 #x\r\ny", "https://e.org/?q=1&r=2",
            "https://www.facebook.com/sharer/sharer.php?quote=1%2B1%3D2%20%23x%0D%0Ay"
            "&u=https%3A%2F%2Fe.org%2F%3Fq%3D1%26r%3D2" },
        { "ArabicScriptWithZeroWidthNonJoiner", kit::ServiceTypeTwitter, "\u0628\u0647\u200c", std::nullopt,
            "https://twitter.com/intent/tweet?text=%D8%A8%D9%87%E2%80%8C" },
        { "Emoji", kit::ServiceTypeFacebook, "\U0001F600", std::nullopt,
            "https://www.facebook.com/sharer/sharer.php?quote=%F0%9F%98%80" },
    };
    for (const Case& c : cases) {
        std::optional<kit::URL> url = c.url ? kit::URL::URLWithString(*c.url) : std::nullopt;
        // Stops at a case whose link did not parse. It would otherwise look like a case without a
        // link and fail below for a misleading reason.
        ASSERT_EQ(url.has_value(), c.url.has_value()) << c.name;
        EXPECT_EQ(kit::socialSharePageLink(c.service, c.text, url), c.expected) << c.name;
    }
}

TEST_F(SocialTest, PostOpensTheSharePageOfTheEditedTextAndClosesTheSheet)
{
    LinkCapture capture;
    auto compose = sheet(kit::ServiceTypeTwitter, "first");
    std::vector<kit::ComposeViewControllerResult> results;
    compose->setCompletionHandler([&](kit::ComposeViewControllerResult result) { results.push_back(result); });
    screen->presentViewController(compose, true);
    EXPECT_EQ(screen->presentedViewController(), compose.get());
    // On screen, the prefilled values are fixed; the user may still edit the text.
    EXPECT_FALSE(compose->setInitialText("other"));
    EXPECT_FALSE(compose->addURL(std::nullopt));
    // Replaces the prefilled "first" as a whole. The link below carries the new text, with the
    // space as %20 and the ampersand as %26, beside the unchanged prefilled link.
    compose->editText("second & more");
    compose->tapPost();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // An assertion that ends the test, because the next check reads the first element.
    ASSERT_EQ(capture.links.size(), 1u);
    EXPECT_EQ(capture.links[0],
        "https://twitter.com/intent/"
        "tweet?text=second%20%26%20more&url=https%3A%2F%2Fexample.org%2Fapp%3Fid%3D1%26x%3D2");
    // Comparing the whole list also fails when the handler runs twice.
    EXPECT_EQ(results, std::vector { kit::ComposeViewControllerResult::Done });
}

TEST_F(SocialTest, APostThatDoesNotGoLeavesTheSheetUpAndSaysWhy)
{
    // The limit is asked for rather than written down, so the long case follows it. Dividing by
    // three loses at most two bytes, and the fixed start of the link adds more than that: a limit
    // of 3000 gives 1000 line feeds, 3000 encoded bytes, and the page's address takes it over.
    const std::size_t longest = kit::qt::longestHandedOverLink();
    struct Case {
        const char* name;
        bool browser;
        std::string text;
        const char* failure;
    };
    const Case cases[] = {
        { "NoBrowser", false, "hello", "No browser took the post." },
        // Each line feed is three bytes in the link; short lines keep the editor quick.
        { "TooLong", true, std::string(longest / 3, '\n'), "The post is too long to hand to a browser." },
    };
    for (const Case& c : cases) {
        LinkCapture capture;
        // In the TooLong case the browser is willing, so the length alone can stop the post.
        capture.refuse(!c.browser);
        auto compose = sheet(kit::ServiceTypeTwitter, c.text);
        std::vector<kit::ComposeViewControllerResult> results;
        compose->setCompletionHandler([&](kit::ComposeViewControllerResult result) { results.push_back(result); });
        screen->presentViewController(compose, true);
        QWidget* view = compose->view()->widget();
        auto* failure = view->findChild<QLabel*>(QStringLiteral("handOverFailure"));
        ASSERT_NE(failure, nullptr) << c.name;
        // isVisibleTo asks whether the label would show if the sheet's view did, so the answer
        // does not depend on the window being on screen.
        EXPECT_FALSE(failure->isVisibleTo(view)) << c.name;

        compose->tapPost();
        EXPECT_EQ(screen->presentedViewController(), compose.get()) << c.name;
        EXPECT_TRUE(results.empty()) << c.name << ": a post that did not go is not done";
        // A refused link is not recorded, which is why the count at the end of the case is one and
        // not two.
        EXPECT_TRUE(capture.links.empty()) << c.name;
        EXPECT_TRUE(failure->isVisibleTo(view)) << c.name;
        EXPECT_EQ(failure->text().toStdString(), c.failure) << c.name;

        // Once the browser takes it, the post goes and the sheet closes as done.
        capture.refuse(false);
        // The long text would still be over the limit, so it has to be shortened before the second
        // try.
        compose->editText("short");
        compose->tapPost();
        EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(results, std::vector { kit::ComposeViewControllerResult::Done }) << c.name;
        EXPECT_EQ(capture.links.size(), 1u) << c.name;
    }
}

TEST_F(SocialTest, CancelClosesTheSheetAndOpensNothing)
{
    LinkCapture capture;
    auto compose = sheet(kit::ServiceTypeFacebook, "text");
    screen->presentViewController(compose, true);
    compose->tapCancel();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(capture.links.empty());
}

TEST_F(SocialTest, ASheetWithoutLinkSharesTheTextAlone)
{
    // Built without the helper, which always adds a link. The sheet is never presented; its share
    // page can be read from the prefilled values.
    auto compose = kit::ComposeViewController::composeViewControllerForServiceType(kit::ServiceTypeFacebook);
    compose->setInitialText("text");
    EXPECT_FALSE(compose->url().has_value());
    EXPECT_EQ(compose->sharePageLink(), "https://www.facebook.com/sharer/sharer.php?quote=text");
}

} // namespace
