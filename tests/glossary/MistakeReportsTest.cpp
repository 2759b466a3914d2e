// The definition screen's mistake reports through the storyboard: the alert by device family, the close
// button, the composers' prefilled fields, the finish handling's log lines with the composer closed in every
// case, a fresh composer per report, reports without an entry or a term, and every text's length.
#include "glossary/DetailViewController.h"

#include "common/ComposerResults.h"
#include "common/Settings.h"
#include "glossary/MistakeReports.h"
#include "kit/foundation/Text.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "tests/glossary/DetailScreenFixture.h"
#include "tests/support/Clicks.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QObject>
#include <QUrl>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tests/support/LinkCapture.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

const std::string kurdi = "\u06af\u0647\u200c\u0631\u062f";
const std::string english = "atom";
// Expected values are put together from the same constants the screen uses, so most tests here
// check how a report is assembled. A change in a text's length is caught by EveryTextHasItsLength
// at the end.
const std::string prefix = mistakeReports::reportPrefix;
const std::string tail = mistakeReports::messageTail;

class MistakeReportsFixture : public testing_support::DetailScreenFixture {
protected:
    // A definition screen on its navigation controller, as the storyboard makes it, shown in a window.
    DetailViewController* showDetail(std::optional<DefKu> entry)
    {
        // A repeated call replaces the stack here and the window below, so a pointer returned
        // earlier must not be used after it.
        stack = makeStack();
        auto* detail = dynamic_cast<DetailViewController*>(stack->topViewController());
        // Set before the window shows the screen, so its view loads with the entry in place. With
        // std::nullopt the setter is not called at all.
        if (entry)
            detail->setDefDetail(std::move(entry));
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 1024, 768));
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        return detail;
    }
    // The picture's address points at the fixture's own local server, so showing the entry needs
    // no outside network.
    DefKu atom() { return { english, kurdi, "An atom is the smallest unit of an element.", server.url("/atom.png") }; }
    static kit::AlertController* alertOf(DetailViewController* detail)
    {
        // Null both when nothing is presented and when something else is, so a non-null result
        // also proves the type.
        return dynamic_cast<kit::AlertController*>(detail->presentedViewController());
    }
    // wordBug:, then a click on the alert's send button.
    static void report(DetailViewController* detail)
    {
        detail->wordBug(nullptr);
        kit::AlertController* alert = alertOf(detail);
        ASSERT_NE(alert, nullptr);
        // Guards the index below: a device of an unknown family gets the close action alone, and
        // there is nothing to send. A failed assertion leaves this helper only, so callers still
        // check the composer themselves.
        ASSERT_EQ(alert->actions().size(), 2u);
        // Takes the title from the alert itself, so the same helper serves the mail and the
        // message channel.
        ASSERT_TRUE(testing_support::clickButton(*alert, alert->actions()[1]->title().value_or("")));
    }
    static kit::MailComposeViewController* mailOf(DetailViewController* detail)
    {
        // Like messageOf, it answers null for the other channel's composer, so the null checks in
        // the tests also tell which channel was opened.
        return dynamic_cast<kit::MailComposeViewController*>(detail->presentedViewController());
    }
    static kit::MessageComposeViewController* messageOf(DetailViewController* detail)
    {
        return dynamic_cast<kit::MessageComposeViewController*>(detail->presentedViewController());
    }

    // Keeps the navigation controller, and with it the screen behind the raw pointer from
    // showDetail, alive while a test works with it.
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(MistakeReportsFixture, TheAlertOffersTheChannelOfTheDeviceFamily)
{
    struct Case {
        const char* name;
        // Absent stands for a device that gives no answer. It is treated like a phone, whereas a
        // known but unsupported family, TV here, gets no channel.
        std::optional<kit::UserInterfaceIdiom> idiom;
        std::vector<std::string> titles;
        bool unknownLine;
    };
    const Case cases[] = {
        { "Phone", kit::UserInterfaceIdiom::Phone, { mistakeReports::closeTitle, mistakeReports::sendMessageTitle },
            false },
        { "Tablet", kit::UserInterfaceIdiom::Pad, { mistakeReports::closeTitle, mistakeReports::sendMailTitle },
            false },
        { "DeviceThatDoesNotAnswer", std::nullopt, { mistakeReports::closeTitle, mistakeReports::sendMessageTitle },
            false },
        { "UnknownFamily", kit::UserInterfaceIdiom::TV, { mistakeReports::closeTitle }, true },
    };
    for (const Case& c : cases) {
        // The device object is shared, so each test that depends on the family sets it first,
        // before showing the screen and opening the alert.
        kit::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        DetailViewController* detail = showDetail(atom());
        // Started after the screen is shown, so it holds only what wordBug: prints.
        testing_support::LogCapture log;
        detail->wordBug(nullptr);
        kit::AlertController* alert = alertOf(detail);
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->alertTitle(), mistakeReports::alertTitle) << c.name;
        EXPECT_EQ(alert->message(), mistakeReports::alertMessage) << c.name;
        EXPECT_EQ(alert->preferredStyle(), kit::AlertControllerStyle::Alert) << c.name;
        std::vector<std::string> titles;
        for (const auto& action : alert->actions())
            titles.push_back(action->title().value_or("(none)"));
        // The order counts: close comes first and send second, which is what report() relies on
        // when it clicks the action at index 1.
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Destructive) << c.name;
        // Closing needs no handler, since a click on any action dismisses the alert.
        EXPECT_FALSE(alert->actions()[0]->hasHandler()) << c.name;
        // The TV case has a single action, so index 1 exists only in the others.
        if (alert->actions().size() > 1) {
            EXPECT_EQ(alert->actions()[1]->style(), kit::AlertActionStyle::Default) << c.name;
            EXPECT_TRUE(alert->actions()[1]->hasHandler()) << c.name;
        }
        // Compares the whole output, so the three known cases also prove that nothing is printed
        // for them.
        EXPECT_EQ(log.standardOutput(),
            c.unknownLine ? std::vector<std::string> { "Error: Unknown Device!" } : std::vector<std::string> {})
            << c.name;
    }
}

TEST_F(MistakeReportsFixture, CloseOpensNothing)
{
    for (auto idiom : { kit::UserInterfaceIdiom::Phone, kit::UserInterfaceIdiom::Pad }) {
        kit::Device::currentDevice().setUserInterfaceIdiom(idiom);
        DetailViewController* detail = showDetail(atom());
        testing_support::LogCapture log;
        detail->wordBug(nullptr);
        ASSERT_NE(alertOf(detail), nullptr);
        ASSERT_TRUE(testing_support::clickButton(*alertOf(detail), mistakeReports::closeTitle));
        // Null means both that the alert is gone and that no composer took its place.
        EXPECT_EQ(detail->presentedViewController(), nullptr);
        EXPECT_TRUE(log.standardOutput().empty());
    }
}

TEST_F(MistakeReportsFixture, TheMailComposerHoldsTheReport)
{
    kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
    DetailViewController* detail = showDetail(atom());
    report(detail);
    kit::MailComposeViewController* mail = mailOf(detail);
    ASSERT_NE(mail, nullptr);
    // The screen must be the delegate, because the composer's result comes back through it and
    // closing depends on that call.
    EXPECT_EQ(mail->mailComposeDelegate(), detail);
    // For this entry the subject is the prefix, the Kurdish term, " - " and then "atom".
    EXPECT_EQ(mail->subject(), prefix + kurdi + " - " + english);
    EXPECT_EQ(mail->toRecipients(), (std::vector<std::string> { settings::reportMailRecipient }));
    EXPECT_TRUE(mail->ccRecipients().empty());
    EXPECT_TRUE(mail->bccRecipients().empty());
    EXPECT_EQ(mail->messageBody(), mistakeReports::mailBody);
    EXPECT_FALSE(mail->isBodyHTML());
    // Mail opens as a form sheet, unlike the message composer, which is expected to fill the
    // screen.
    EXPECT_EQ(mail->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
}

TEST_F(MistakeReportsFixture, TheMessageComposerHoldsTheReport)
{
    kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Phone);
    DetailViewController* detail = showDetail(atom());
    report(detail);
    kit::MessageComposeViewController* message = messageOf(detail);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageComposeDelegate(), detail);
    // The tail itself starts with two line feeds, so this equals appending it whole. Writing them
    // out here pins down the blank line between the terms and the closing text.
    EXPECT_EQ(message->body(), prefix + kurdi + " - " + english + "\n\n" + tail.substr(2));
    EXPECT_EQ(message->recipients(), (std::vector<std::string> { settings::reportMessageRecipient }));
    EXPECT_EQ(message->modalPresentationStyle(), kit::ModalPresentationStyle::FullScreen);
}

TEST_F(MistakeReportsFixture, TheRecipientsAreOneAddressAndElevenDigits)
{
    const std::string mail = settings::reportMailRecipient;
    // Checks the form of the settings and not their values, so a recipient can be changed without
    // touching this test as long as it stays one address.
    EXPECT_EQ(std::count(mail.begin(), mail.end(), '@'), 1);
    const std::string number = settings::reportMessageRecipient;
    EXPECT_EQ(number.size(), 11u);
    // Digits alone, so a plus sign or spaces would fail. The cast is needed because isdigit is
    // undefined for negative values, which a plain char may hold.
    EXPECT_TRUE(std::all_of(number.begin(), number.end(),
        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
}

TEST_F(MistakeReportsFixture, EveryResultPrintsItsLineAndClosesTheComposer)
{
    struct Case {
        const char* name;
        bool mail;
        // A plain number, so that values outside the enumerations, 7 for mail and -1 for messages,
        // can be cast and passed in as unknown results.
        int result;
        // Used by the mail cases alone; the message overload of didFinishWithResult takes no
        // error.
        std::optional<kit::Error> error;
        std::vector<std::string> lines;
    };
    const kit::Error failure("MFMailComposeErrorDomain", 1, "The connection was lost.");
    // A mail failure prints the error's description, or "(null)" when there is none. A message
    // failure has no error to insert, so its line keeps a literal "%@". Unknown results print
    // nothing.
    const Case cases[] = {
        { "MailCancelled", true, 0, std::nullopt, { "Mail Cancelled" } },
        { "MailSaved", true, 1, std::nullopt, { "Mail Saved!" } },
        { "MailSent", true, 2, std::nullopt, { "Mail Sent!" } },
        { "MailFailed", true, 3, failure, { "Mail sent failure: The connection was lost." } },
        { "MailFailedWithoutError", true, 3, std::nullopt, { "Mail sent failure: (null)" } },
        { "MailUnknownResult", true, 7, std::nullopt, {} },
        { "MessageCancelled", false, 0, std::nullopt, { "Message Sending Cancelled!" } },
        { "MessageSent", false, 1, std::nullopt, { "Message Sent" } },
        { "MessageFailedKeepsItsPlaceholder", false, 2, std::nullopt, { "Message sent failure: %@" } },
        { "MessageUnknownResult", false, -1, std::nullopt, {} },
    };
    for (const Case& c : cases) {
        kit::Device::currentDevice().setUserInterfaceIdiom(c.mail ? kit::UserInterfaceIdiom::Pad
                                                                  : kit::UserInterfaceIdiom::Phone);
        DetailViewController* detail = showDetail(atom());
        report(detail);
        // Begins once the composer is open, so the lines compared below come from the finish
        // handling alone.
        testing_support::LogCapture log;
        if (c.mail) {
            ASSERT_NE(mailOf(detail), nullptr) << c.name;
            // Calls the delegate method directly, with no click in the composer, which allows
            // results that a user could not cause. The composer's type selects the overload.
            detail->didFinishWithResult(*mailOf(detail), static_cast<kit::MailComposeResult>(c.result), c.error);
        } else {
            ASSERT_NE(messageOf(detail), nullptr) << c.name;
            detail->didFinishWithResult(*messageOf(detail), static_cast<kit::MessageComposeResult>(c.result));
        }
        EXPECT_EQ(log.standardOutput(), c.lines) << c.name;
        // Holds for unknown results too: closing does not depend on the result being recognised,
        // or the user would be stuck in the composer.
        EXPECT_EQ(detail->presentedViewController(), nullptr) << c.name;
    }
}

TEST_F(MistakeReportsFixture, TheUsersChoiceInTheComposerIsPrintedAndTheComposerCloses)
{
    enum class Tap { Send, Save, Cancel };
    struct Case {
        const char* name;
        bool mail;
        Tap tap;
        // Matters for Send alone: without a program to take the link, sending turns into the
        // failure line. Save and Cancel open no link.
        bool handler; // a mail or messaging program takes the link
        std::string line;
    };
    const Case cases[] = {
        { "MailSent", true, Tap::Send, true, "Mail Sent!" },
        { "MailWithoutProgram", true, Tap::Send, false, "Mail sent failure: No mail application took the message." },
        { "MailSaved", true, Tap::Save, false, "Mail Saved!" },
        { "MailCancelled", true, Tap::Cancel, false, "Mail Cancelled" },
        { "MessageSent", false, Tap::Send, true, "Message Sent" },
        { "MessageWithoutProgram", false, Tap::Send, false, "Message sent failure: %@" },
        { "MessageCancelled", false, Tap::Cancel, false, "Message Sending Cancelled!" },
    };
    for (const Case& c : cases) {
        // Without a handler the composer's link goes to the desktop, which cannot open it here.
        std::optional<testing_support::LinkCapture> catcher;
        // Created anew inside the loop and destroyed with each round, so a case without a handler
        // does not inherit the link capture of the one before.
        if (c.handler)
            catcher.emplace(QStringList { QStringLiteral("mailto"), QStringLiteral("sms") });
        kit::Device::currentDevice().setUserInterfaceIdiom(c.mail ? kit::UserInterfaceIdiom::Pad
                                                                  : kit::UserInterfaceIdiom::Phone);
        DetailViewController* detail = showDetail(atom());
        report(detail);
        testing_support::LogCapture log;
        // A weak reference, so that the test does not keep the composer alive itself and spoil the
        // check for expiry further down.
        std::weak_ptr<kit::Object> composer = detail->presentedViewController()->sharedFromThis();
        if (c.mail) {
            ASSERT_NE(mailOf(detail), nullptr) << c.name;
        } else {
            ASSERT_NE(messageOf(detail), nullptr) << c.name;
        }
        // These are the names of the composers' buttons, while the alert's buttons are clicked by
        // their titles.
        const char* button = c.tap == Tap::Send ? "sendButton" : c.tap == Tap::Save ? "saveButton" : "cancelButton";
        ASSERT_TRUE(testing_support::clickButton(*detail->presentedViewController(), button)) << c.name;
        // The composer answers a click once the event loop runs again.
        testing_support::pumpUntil([&] { return detail->presentedViewController() == nullptr; });
        // One line exactly, so a result reported twice would fail as well.
        EXPECT_EQ(log.standardOutput(), std::vector<std::string> { c.line }) << c.name;
        EXPECT_EQ(detail->presentedViewController(), nullptr) << c.name;
        EXPECT_TRUE(composer.expired()) << c.name; // the screen keeps no reference to it
        if (c.handler) {
            // Checked before links[0] is read; it also shows that a single click opens a single
            // link.
            ASSERT_EQ(catcher->links.size(), 1u) << c.name;
            // The report's Kurdish text arrives whole.
            std::string link
                = QByteArray::fromPercentEncoding(QByteArray::fromStdString(catcher->links[0])).toStdString();
            // The link carries its text percent-encoded as UTF-8, so it is decoded first. A
            // truncated or doubly encoded term would not be found.
            EXPECT_NE(link.find(prefix + kurdi + " - " + english), std::string::npos) << c.name;
            // The text message's two line feeds stay line feeds.
            if (!c.mail) {
                // Looks at the link before decoding: two line feeds must appear as %0A%0A, and no
                // carriage return, %0D, may have been added to them.
                EXPECT_NE(catcher->links[0].find("%0A%0A"), std::string::npos) << c.name;
                EXPECT_EQ(catcher->links[0].find("%0D"), std::string::npos) << c.name;
            }
        }
    }
}

TEST_F(MistakeReportsFixture, EachReportOpensAFreshComposer)
{
    for (auto idiom : { kit::UserInterfaceIdiom::Pad, kit::UserInterfaceIdiom::Phone }) {
        kit::Device::currentDevice().setUserInterfaceIdiom(idiom);
        DetailViewController* detail = showDetail(atom());
        report(detail);
        std::weak_ptr<kit::Object> first = detail->presentedViewController()->sharedFromThis();
        if (auto* mail = mailOf(detail)) {
            // Changes the first composer's fields, so that anything carried over into the next
            // report would show in the comparisons below.
            mail->editSubject("typed by the user");
            mail->editBody("more typing");
        } else {
            messageOf(detail)->editBody("typed by the user");
        }
        ASSERT_TRUE(testing_support::clickButton(*detail->presentedViewController(), "cancelButton"));
        testing_support::pumpUntil([&] { return detail->presentedViewController() == nullptr; });
        // The first composer is gone before the second report starts, so the second cannot be the
        // same object shown again.
        EXPECT_TRUE(first.expired());
        report(detail);
        if (auto* mail = mailOf(detail)) {
            // The fields are filled from the entry again, with none of the typed text left.
            EXPECT_EQ(mail->subject(), prefix + kurdi + " - " + english);
            EXPECT_EQ(mail->messageBody(), mistakeReports::mailBody);
        } else {
            ASSERT_NE(messageOf(detail), nullptr);
            EXPECT_EQ(messageOf(detail)->body(), prefix + kurdi + " - " + english + tail);
        }
    }
}

TEST_F(MistakeReportsFixture, AReportWithoutAnEntryOrATermHoldsWhatThereIs)
{
    struct Case {
        const char* name;
        std::optional<DefKu> entry;
        std::string termPart;
    };
    // The separator depends on whether both terms are present, not on whether they hold text. Two
    // empty terms still give the prefix plus " - ", while with one absent term the separator is
    // dropped and the other term follows the prefix directly.
    const Case cases[] = {
        { "BothTerms", DefKu { english, kurdi, "text", "" }, prefix + kurdi + " - " + english },
        { "NoEntry", std::nullopt, prefix },
        { "NoKurdishTerm", DefKu { english, std::nullopt, "text", "" }, prefix + english },
        { "NoEnglishTerm", DefKu { std::nullopt, kurdi, "text", "" }, prefix + kurdi },
        { "NeitherTerm", DefKu { std::nullopt, std::nullopt, "text", "" }, prefix },
        { "EmptyTerms", DefKu { "", "", "text", "" }, prefix + " - " },
        { "EmptyKurdishTerm", DefKu { english, "", "text", "" }, prefix + " - " + english },
        { "EmptyEnglishTerm", DefKu { "", kurdi, "text", "" }, prefix + kurdi + " - " },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mistakeReports::termPart(c.entry), c.termPart) << c.name;
        // The subject is the term part as it stands; the message body below is the same part with
        // the tail added.
        EXPECT_EQ(mistakeReports::mailSubject(c.entry), c.termPart) << c.name;
        EXPECT_EQ(mistakeReports::messageBody(c.entry), c.termPart + tail) << c.name;
    }
    // Through the screen: no entry (its button is disabled, the action still works), then a missing term.
    kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad);
    DetailViewController* detail = showDetail(std::nullopt);
    EXPECT_FALSE(detail->mistakeBarButton->isEnabled());
    // report() calls wordBug: itself and does not go through the button, so the disabled state
    // does not get in the way.
    report(detail);
    ASSERT_NE(mailOf(detail), nullptr);
    // Without an entry the subject is the bare prefix.
    EXPECT_EQ(mailOf(detail)->subject(), prefix);
    ASSERT_TRUE(testing_support::clickButton(*mailOf(detail), "cancelButton"));

    kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Phone);
    DefKu noKurdish = atom();
    // Makes the term absent, not empty. An empty one would leave " - " in front of the English
    // term.
    noKurdish.kurdi.reset();
    detail = showDetail(noKurdish);
    report(detail);
    ASSERT_NE(messageOf(detail), nullptr);
    EXPECT_EQ(messageOf(detail)->body(), prefix + english + tail);
}

TEST_F(MistakeReportsFixture, TheMistakeButtonSendsWordBugOnceTheStoryboardBindsIt)
{
    // The shipped storyboard with the action on the mistake button.
    std::ifstream in(testing_support::bundleDir() + "/Main.storyboard");
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    // Must match the storyboard's spelling exactly, including the one space after the colon.
    const std::string outlet = "\"outlet\": \"mistakeBarButton\"";
    std::size_t at = json.find(outlet);
    // Also catches a storyboard that could not be read: the text would be empty and the search
    // would find nothing.
    ASSERT_NE(at, std::string::npos);
    // Goes in right behind the outlet's value, so the action becomes another key of the same JSON
    // object. The leading comma keeps the text valid whether a comma or a closing brace follows.
    json.insert(at + outlet.size(), ",\n            \"action\": \"wordBug:\"");
    auto loaded = kit::Storyboard::loadFromText("Main", json);
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    // Replaces the fixture's storyboard before showDetail, which makes its screen from it.
    storyboard = loaded.storyboard;
    DetailViewController* detail = showDetail(atom());
    // The tap goes through the button's own target and action, so it covers the binding that the
    // other tests bypass by calling wordBug: directly.
    detail->mistakeBarButton->tap();
    ASSERT_NE(alertOf(detail), nullptr);
    EXPECT_EQ(alertOf(detail)->alertTitle(), mistakeReports::alertTitle);
}

TEST(MistakeReportTexts, EveryTextHasItsLength)
{
    const struct {
        const char* name;
        std::string text;
        // Counted in UTF-16 units, not bytes: the close title U+2715 is one unit but three bytes
        // in UTF-8, so std::string::size() would give another number.
        std::size_t units;
    } texts[] = {
        { "AlertTitle", mistakeReports::alertTitle, 18 },
        { "AlertMessage", mistakeReports::alertMessage, 82 },
        { "Close", mistakeReports::closeTitle, 1 },
        { "SendMessage", mistakeReports::sendMessageTitle, 12 },
        { "SendMail", mistakeReports::sendMailTitle, 13 },
        { "ReportPrefix", mistakeReports::reportPrefix, 32 },
        { "TermSeparator", mistakeReports::termSeparator, 3 },
        { "MailBody", mistakeReports::mailBody, 43 },
        { "MessageTail", mistakeReports::messageTail, 32 },
    };
    for (const auto& t : texts)
        EXPECT_EQ(kit::utf16Length(t.text), t.units) << t.name;
    EXPECT_EQ(std::string(mistakeReports::closeTitle), "\u2715");
    // The message test cuts these two characters off with substr(2) and depends on their being
    // line feeds.
    EXPECT_EQ(std::string(mistakeReports::messageTail).substr(0, 2), "\n\n");
    // The terms are appended straight after the prefix, so the space between has to come from the
    // prefix itself.
    EXPECT_EQ(prefix.substr(prefix.size() - 2), ": ");
}

} // namespace
