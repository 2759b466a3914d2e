// The about screen: the contact alert's texts, styles and order, the Facebook action opening only the fixed
// contact link, and closing.
#include "extras/AboutViewController.h"

#include "common/Settings.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Text.h"
#include "kit/ui/Application.h"
#include "kit/ui/BarButtonItem.h"
#include "tests/extras/ScreenFixture.h"
#include "tests/support/LinkCapture.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace {

// An app delegate that only lets the application object exist.
class AboutTestDelegate : public kit::ApplicationDelegate { };
// SetUp hands the delegate to launch as a class name, not as an object, so the class has to be
// registered under that name.
KIT_REGISTER_CLASS(AboutTestDelegate);

// The class and action strings here are matched with code at run time, so renaming the controller
// or one of its two bar button actions means changing this text as well; the compiler won't notice
// a mismatch.
const char* const storyboardText = R"({ "initialScene": "about", "scenes": { "about": { "class": "AboutViewController",
    "navigationItem": { "leftBarButtonItems": [ { "title": "close", "action": "closeBarButton:" } ],
      "rightBarButtonItems": [ { "title": "contact", "action": "contactBarButton:" } ] },
    "view": { "size": [375, 667], "backgroundColor": [1, 1, 1, 1] } } } })";

class AboutTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override
    {
        // The application is launched before the screen is shown and ended in TearDown. A failed
        // assertion here skips the test body, but GoogleTest still runs TearDown.
        auto launched = kit::Application::launch(kit::stringFromClass<AboutTestDelegate>(), {});
        ASSERT_TRUE(launched.application) << launched.error;
        screen = show<AboutViewController>(storyboardText, "about");
        ASSERT_NE(screen, nullptr);
    }
    // Undoes SetUp's launch so that the next test can launch its own application, then leaves the
    // rest to the base fixture, which must be called explicitly because this override hides it.
    void TearDown() override
    {
        kit::Application::terminate();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<AboutViewController> screen;
};

TEST_F(AboutTest, TextsAndTheContactLinkHaveTheirLengths)
{
    // Lengths are counted in UTF-16 units, not bytes, so an accented letter that takes two bytes
    // in UTF-8 counts as one. Editing a text in a way that changes its length means updating the
    // number here.
    EXPECT_EQ(kit::utf16Length(aboutTexts::contactTitle), 10u);
    EXPECT_EQ(kit::utf16Length(aboutTexts::facebookTitle), 19u);
    EXPECT_EQ(kit::utf16Length(aboutTexts::closeTitle), 1u);
    EXPECT_EQ(kit::utf16Length(settings::contactProfileLink), 28u);
    EXPECT_TRUE(kit::URL::URLWithString(settings::contactProfileLink).has_value());
}

TEST_F(AboutTest, EachTapBuildsANewContactAlertWithFacebookFirst)
{
    auto contact = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(contact, nullptr);
    // Held so that a new alert cannot take the freed address of the previous one.
    std::shared_ptr<kit::ViewController> previous;
    // Two rounds are needed to tell a newly built alert from a reused one: the first compares with
    // null, the second with the alert kept from the first.
    for (int tap = 0; tap < 2; ++tap) {
        contact->tap();
        auto* alert = alertOn(*screen);
        ASSERT_NE(alert, nullptr);
        EXPECT_NE(alert, previous.get());
        EXPECT_EQ(alert->alertTitle(), std::optional<std::string>(aboutTexts::contactTitle));
        EXPECT_FALSE(alert->message().has_value());
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(aboutTexts::facebookTitle));
        EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Default);
        EXPECT_TRUE(alert->actions()[0]->hasHandler());
        EXPECT_EQ(alert->actions()[1]->title(), std::optional<std::string>(aboutTexts::closeTitle));
        EXPECT_EQ(alert->actions()[1]->style(), kit::AlertActionStyle::Destructive);
        EXPECT_FALSE(alert->actions()[1]->hasHandler());
        previous = alert->sharedFromThis();
        // Closing the alert is part of the loop, since the next tap has to start from a screen
        // that presents nothing.
        ASSERT_TRUE(testing_support::clickButton(*alert, aboutTexts::closeTitle));
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
}

TEST_F(AboutTest, TheFacebookActionOpensTheContactLinkOnly)
{
    // The capture has to exist before the button is clicked, because the link is opened during the
    // click. It is set up for the fb scheme, the one the contact link is expected to use.
    testing_support::LinkCapture capture({ QStringLiteral("fb") });
    screen->contactBarButton(nullptr);
    ASSERT_NE(alertOn(*screen), nullptr);
    ASSERT_TRUE(testing_support::clickButton(*alertOn(*screen), aboutTexts::facebookTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Comparing the whole vector checks the number of links too: a second opened link would fail
    // here just as a wrong one would.
    EXPECT_EQ(capture.links, std::vector<std::string> { settings::contactProfileLink });
    EXPECT_EQ(host->presentedViewController(), screen.get());
}

TEST_F(AboutTest, WithoutAnAppForTheLinkNothingHappens)
{
    // Here no LinkCapture is made, so nothing in the test takes the link. The alert must still
    // close, the about screen must stay up on the host, and nothing may be written to standard
    // output.
    testing_support::LogCapture log;
    screen->contactBarButton(nullptr);
    ASSERT_NE(alertOn(*screen), nullptr);
    ASSERT_TRUE(testing_support::clickButton(*alertOn(*screen), aboutTexts::facebookTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(host->presentedViewController(), screen.get());
    EXPECT_TRUE(log.standardOutput().empty());
}

TEST_F(AboutTest, TheCloseButtonClosesTheScreen)
{
    // Goes through the storyboard's bar button rather than calling the action, so the wiring of
    // closeBarButton: is covered too.
    screen->navigationItem().leftBarButtonItems().at(0)->tap();
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

} // namespace
