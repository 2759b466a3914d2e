// The home screen's share menu: the alert's texts, styles and order, both social services available and not,
// the posts' texts and link handed to the browser, and the two composers with their fields and results.
#include "extras/HomeViewController.h"

#include "common/Settings.h"
#include "kit/foundation/Text.h"
#include "kit/social/ComposeViewController.h"
#include "kit/ui/BarButtonItem.h"
#include "tests/extras/ScreenFixture.h"
#include "tests/support/LinkCapture.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace {

using testing_support::LinkCapture;

// The share button is bound to its handler by the string shareBarButton:. Most tests call that
// method directly, and one test taps the item to cover the binding.
const char* const storyboardText = R"({ "initialScene": "home", "scenes": { "home": { "class": "HomeViewController",
    "navigationItem": { "title": "Ruverezu", "rightBarButtonItems": [ { "title": "share", "action": "shareBarButton:" } ] },
    "view": { "size": [375, 667], "backgroundColor": [1, 1, 1, 1] } } } })";

class HomeTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override { screen = show<HomeViewController>(storyboardText, "home"); }
    // The availability answer is set through a static function and would carry over into later
    // tests, so it is reset here even for tests that never set it.
    void TearDown() override
    {
        kit::ComposeViewController::setAvailabilityForTesting({});
        ScreenFixture::TearDown();
    }
    // Both flags are captured by value, since the lambda is called after this function has
    // returned. A service other than Twitter gets the facebook answer.
    void available(bool twitter, bool facebook)
    {
        kit::ComposeViewController::setAvailabilityForTesting([=](const std::string& service) {
            return service == kit::ServiceTypeTwitter ? twitter : facebook;
        });
    }
    // Opens the share menu and chooses an action by its title.
    void choose(const char* title)
    {
        // A failed assertion in this helper leaves the helper only, not the calling test. Callers
        // therefore check what is presented afterwards before using it. On success the menu is
        // closed and the chosen action has run.
        screen->shareBarButton(nullptr);
        ASSERT_NE(alertOn(*screen), nullptr);
        ASSERT_TRUE(testing_support::clickButton(*alertOn(*screen), title));
    }
    std::shared_ptr<HomeViewController> screen;
};

TEST_F(HomeTest, TextsHaveTheirLengths)
{
    // Each length is in UTF-16 units, and a failure prints the text concerned. A change to one of
    // these texts that alters its length needs its number updated here.
    const struct {
        const char* text;
        std::size_t units;
    } texts[] = {
        { homeTexts::shareMessage, 55 },
        { homeTexts::twitterTitle, 8 },
        { homeTexts::facebookTitle, 9 },
        { homeTexts::messageTitle, 12 },
        { homeTexts::mailTitle, 7 },
        { homeTexts::closeTitle, 1 },
        { homeTexts::twitterPost, 45 },
        { homeTexts::facebookPost, 52 },
        { homeTexts::loginTitle, 13 },
        { homeTexts::loginMessage, 52 },
        { homeTexts::loginButton, 5 },
        { homeTexts::messageBody, 77 },
        { homeTexts::mailSubject, 8 },
    };
    for (const auto& t : texts)
        EXPECT_EQ(kit::utf16Length(t.text), t.units) << t.text;
}

TEST_F(HomeTest, TheShareAlertOffersFourWaysAndTheCloseButtonLast)
{
    ASSERT_NE(screen, nullptr);
    screen->shareBarButton(nullptr);
    auto* alert = alertOn(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->alertTitle().has_value());
    EXPECT_EQ(alert->message(), std::optional<std::string>(homeTexts::shareMessage));
    EXPECT_EQ(alert->preferredStyle(), kit::AlertControllerStyle::Alert);
    // The rows are in display order and are compared by position, so moving an action in the menu
    // breaks this test even if its title and style are unchanged.
    const struct {
        const char* title;
        kit::AlertActionStyle style;
        bool handler;
    } expected[] = {
        { homeTexts::twitterTitle, kit::AlertActionStyle::Default, true },
        { homeTexts::facebookTitle, kit::AlertActionStyle::Default, true },
        { homeTexts::messageTitle, kit::AlertActionStyle::Default, true },
        { homeTexts::mailTitle, kit::AlertActionStyle::Default, true },
        { homeTexts::closeTitle, kit::AlertActionStyle::Destructive, false },
    };
    // Asserting the size first keeps the indexing below in range and also catches an extra action
    // at the end.
    ASSERT_EQ(alert->actions().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(alert->actions()[i]->title(), std::optional<std::string>(expected[i].title)) << i;
        EXPECT_EQ(alert->actions()[i]->style(), expected[i].style) << i;
        EXPECT_EQ(alert->actions()[i]->hasHandler(), expected[i].handler) << i;
    }
    // The close action has no handler, so the click must end with the menu gone and nothing
    // presented instead.
    ASSERT_TRUE(testing_support::clickButton(*alert, homeTexts::closeTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(HomeTest, TheBarButtonOfTheStoryboardOpensTheMenu)
{
    auto item = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    item->tap();
    EXPECT_NE(alertOn(*screen), nullptr);
}

TEST_F(HomeTest, AnUnavailableServiceIsAnsweredByItsAlert)
{
    struct Case {
        const char* name;
        const char* action;
        std::string title, message, button;
    };
    // The two services answer differently when unavailable: each has its own title, message and
    // button text, but both alerts have one default-style button without a handler.
    const Case cases[] = {
        { "TwitterAllEmpty", homeTexts::twitterTitle, "", "", "" },
        { "FacebookLogIn", homeTexts::facebookTitle, homeTexts::loginTitle, homeTexts::loginMessage,
            homeTexts::loginButton },
    };
    // One setting serves both rounds, because the availability is asked for when an action is
    // chosen.
    available(false, false);
    for (const Case& c : cases) {
        choose(c.action);
        // By now the share menu has been closed, so this is the alert that answers for the missing
        // service, not the menu itself.
        auto* alert = alertOn(*screen);
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->alertTitle(), std::optional<std::string>(c.title)) << c.name;
        EXPECT_EQ(alert->message(), std::optional<std::string>(c.message)) << c.name;
        ASSERT_EQ(alert->actions().size(), 1u) << c.name;
        EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(c.button)) << c.name;
        EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Default) << c.name;
        EXPECT_FALSE(alert->actions()[0]->hasHandler()) << c.name;
        // Dismissing the alert leaves the screen free for the next round, where choose has to
        // present the share menu again.
        ASSERT_TRUE(testing_support::clickButton(*alert, c.button)) << c.name;
        EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name;
    }
}

TEST_F(HomeTest, EachPostCarriesItsOwnTextAndTheShareLink)
{
    struct Case {
        const char* name;
        const char* action;
        const char* service;
        const char* post;
        // Comparing with the other service's text as well makes a mix-up of the two posts show
        // clearly.
        const char* otherPost;
    };
    const Case cases[] = {
        { "Twitter", homeTexts::twitterTitle, kit::ServiceTypeTwitter, homeTexts::twitterPost,
            homeTexts::facebookPost },
        { "Facebook", homeTexts::facebookTitle, kit::ServiceTypeFacebook, homeTexts::facebookPost,
            homeTexts::twitterPost },
    };
    available(true, true);
    for (const Case& c : cases) {
        // Made anew in each round, so that the size check of one link counts this post alone. With
        // a shared capture the Facebook round would find two.
        LinkCapture capture;
        choose(c.action);
        auto* sheet = dynamic_cast<kit::ComposeViewController*>(screen->presentedViewController());
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(sheet->serviceType(), c.service) << c.name;
        EXPECT_EQ(sheet->text(), c.post) << c.name;
        EXPECT_NE(sheet->text(), c.otherPost) << c.name;
        ASSERT_TRUE(sheet->url()) << c.name;
        EXPECT_EQ(sheet->url()->absoluteString(), settings::shareLink) << c.name;
        // No completion handler is set, so the controller is not told how the post ended; the
        // sheet closes by itself in tapPost.
        EXPECT_FALSE(sheet->completionHandler()) << c.name;
        sheet->tapPost();
        EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name;
        ASSERT_EQ(capture.links.size(), 1u) << c.name;
        // The expected link is built by the kit's own function, so this checks which service, text
        // and address were used. It would not notice a fault in the link format itself, which is
        // why the spaces are checked separately.
        EXPECT_EQ(capture.links[0],
            kit::socialSharePageLink(c.service, c.post, kit::URL::URLWithString(settings::shareLink)))
            << c.name;
        // The link is a share page of the service, with the text percent-encoded.
        EXPECT_EQ(capture.links[0].find(' '), std::string::npos) << c.name;
    }
}

TEST_F(HomeTest, TheMessageComposerHasTheBodyAndOneEmptyRecipient)
{
    choose(homeTexts::messageTitle);
    auto* composer = dynamic_cast<kit::MessageComposeViewController*>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->body(), homeTexts::messageBody);
    EXPECT_EQ(composer->recipients(), std::vector<std::string> { "" });
    // The screen must be the delegate, because it is the one that logs the result and closes the
    // composer when it finishes.
    EXPECT_EQ(composer->messageComposeDelegate(), screen.get());
}

TEST_F(HomeTest, TheMailComposerHasTheSubjectOneEmptyRecipientAndAnEmptyPlainBody)
{
    choose(homeTexts::mailTitle);
    auto* composer = dynamic_cast<kit::MailComposeViewController*>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    // The subject is written out here instead of taken from homeTexts::mailSubject, so a changed
    // constant fails the test even if its length stays 8.
    EXPECT_EQ(composer->subject(), "Ruverezu");
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string> { "" });
    EXPECT_TRUE(composer->ccRecipients().empty());
    EXPECT_EQ(composer->messageBody(), "");
    EXPECT_FALSE(composer->isBodyHTML());
    EXPECT_EQ(composer->mailComposeDelegate(), screen.get());
}

TEST_F(HomeTest, AFinishedComposerIsLoggedAndClosed)
{
    struct Case {
        const char* name;
        const char* action;
        // A plain int, cast later to the result type of the composer found. The same number can
        // differ in meaning: 1 is saved for a mail but sent for a message.
        int result;
        std::vector<std::string> lines;
    };
    // Results 9 and 7 stand for values the controller has no case for. They must log nothing, yet
    // the composer still has to close.
    const Case cases[] = {
        { "MailCancelled", homeTexts::mailTitle, 0, { "Mail Cancelled" } },
        { "MailSaved", homeTexts::mailTitle, 1, { "Mail Saved!" } },
        { "MailSent", homeTexts::mailTitle, 2, { "Mail Sent!" } },
        { "MailFailed", homeTexts::mailTitle, 3, { "Mail sent failure: The disk is full." } },
        { "MailUnknownResult", homeTexts::mailTitle, 9, {} },
        { "MessageCancelled", homeTexts::messageTitle, 0, { "Message Sending Cancelled!" } },
        { "MessageSent", homeTexts::messageTitle, 1, { "Message Sent" } },
        { "MessageFailed", homeTexts::messageTitle, 2, { "Message sent failure: %@" } },
        { "MessageUnknownResult", homeTexts::messageTitle, 7, {} },
    };
    for (const Case& c : cases) {
        choose(c.action);
        // Created after choose, so lines written while the composer opens are not counted. It is
        // also new for each case, which keeps earlier results out of the comparison.
        testing_support::LogCapture log;
        // The branch follows the composer that is really presented, not the case's name. Its type
        // also selects the didFinishWithResult overload, as mail and messages share that method
        // name.
        if (auto* mail = dynamic_cast<kit::MailComposeViewController*>(screen->presentedViewController())) {
            // Only a failed mail, result 3, carries an error. Its description must appear at the
            // end of the logged line, as in the MailFailed case; the other mail results pass
            // nullopt.
            std::optional<kit::Error> error;
            if (c.result == 3)
                error = kit::Error("Test", 1, "The disk is full.");
            screen->didFinishWithResult(*mail, static_cast<kit::MailComposeResult>(c.result), error);
        } else if (auto* message
            = dynamic_cast<kit::MessageComposeViewController*>(screen->presentedViewController())) {
            screen->didFinishWithResult(*message, static_cast<kit::MessageComposeResult>(c.result));
        } else {
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no composer";
        }
        EXPECT_EQ(log.standardOutput(), c.lines) << c.name;
        EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name;
    }
}

} // namespace
