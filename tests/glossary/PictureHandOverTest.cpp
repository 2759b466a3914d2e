// The definition screen's hand-over to the picture screens: the show-picture item opens the phone or the tablet
// picture screen by the idiom's segue with the entry's terms and picture address; other segues, other
// destinations and other spellings hand nothing over.
#include "glossary/DetailViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "pictures/ImageDetailViewController.h"
#include "pictures/ImageiPadDetailViewController.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The third character, U+200C, is a zero width non-joiner that shows no glyph of its own; written
// as an escape it stays visible here. A hand-over that dropped it would fail the comparisons
// below.
const std::string atomKurdi = "\u06af\u0647\u200c\u0631\u062f"; // گه‌رد

// Gives every test a local server with the picture and a way to choose the idiom. Both the tests
// on a full screen stack and those that call prepareForSegue directly build on it.
class HandOverFixture : public testing::Test {
protected:
    void SetUp() override
    {
        server.serve("/atom.png", { 200, "image/png", testing_support::samplePng(480, 360), {}, false });
    }
    // The current device is shared by the whole process. A failed ASSERT in the phone round leaves
    // the test early, so the idiom is put back here, where it also runs after a failure.
    void TearDown() override { kit::Device::currentDevice().setUserInterfaceIdiom(kit::UserInterfaceIdiom::Pad); }

    // The storyboard, loaded on the idiom given, as the app loads it at start.
    std::shared_ptr<kit::Storyboard> storyboardOn(kit::UserInterfaceIdiom idiom)
    {
        // The idiom has to be set before the storyboard is loaded, since the load goes by it.
        kit::Device::currentDevice().setUserInterfaceIdiom(idiom);
        auto loaded = kit::Storyboard::storyboardWithName("Main");
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // reported here and the null is returned for the caller to stop on.
        EXPECT_TRUE(loaded.storyboard) << loaded.error;
        return loaded.storyboard;
    }
    // Fields in order: English term, Kurdish term, definition, picture address. The address comes
    // from the running server, so the entry is built on each call and not kept as a constant.
    DefKu entry() const { return { "atom", atomKurdi, "An atom.", server.url("/atom.png") }; }

    testing_support::LocalHttpServer server;
    // Declared after the server, so it is destroyed first: the screens it holds go while the
    // server still exists.
    std::unique_ptr<kit::Window> window;
};

// Goes the whole way a user does, once per idiom: storyboard, visible window, tap on the item,
// presented screen, dismissal, second tap.
TEST_F(HandOverFixture, TheShowPictureItemOpensThePictureScreenOfTheIdiomWithTheEntrysTexts)
{
    for (auto idiom : { kit::UserInterfaceIdiom::Phone, kit::UserInterfaceIdiom::Pad }) {
        bool pad = idiom == kit::UserInterfaceIdiom::Pad;
        auto storyboard = storyboardOn(idiom);
        ASSERT_NE(storyboard, nullptr);
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(
            storyboard->instantiateViewControllerWithIdentifier("detailNavigation"));
        auto* detail = dynamic_cast<DetailViewController*>(stack->topViewController());
        ASSERT_NE(detail, nullptr);
        detail->setDefDetail(entry());
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, pad ? 1024 : 375, pad ? 768 : 667));
        // The stack has to be in a visible window before the tap, as the isAppeared checks below
        // depend on the definition screen having appeared.
        window->setRootViewController(stack);
        window->makeKeyAndVisible();

        // One show-picture item on each idiom, in its place among the right items.
        int items = 0;
        // Compares addresses, not titles: an item missing from the bar gives 0 and one listed
        // twice gives 2, and both fail.
        for (const auto& item : detail->navigationItem().rightBarButtonItems())
            items += item.get() == detail->showImageBarButton ? 1 : 0;
        EXPECT_EQ(items, 1);
        ASSERT_NE(detail->showImageBarButton, nullptr);
        detail->showImageBarButton->tap();
        ASSERT_NE(detail->presentedViewController(), nullptr);
        // Held, so that the next screen cannot take its address.
        std::shared_ptr<kit::ViewController> held = detail->presentedViewController()->sharedFromThis();
        kit::ViewController* shown = held.get();
        EXPECT_FALSE(detail->isAppeared()); // covered full screen on both idioms
        // The cast proves which class was opened. The two classes name the address field
        // differently, webString on the tablet and imageWebString on the phone, so each needs its
        // own checks.
        if (pad) {
            auto* screen = dynamic_cast<ImageiPadDetailViewController*>(shown);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->enString, "atom");
            EXPECT_EQ(screen->kurdiString, atomKurdi);
            EXPECT_EQ(screen->webString, server.url("/atom.png"));
            // The tablet screen's title puts the Kurdish term first, then " - " and the English
            // term.
            EXPECT_EQ(screen->navItem->title(), atomKurdi + " - atom");
            EXPECT_EQ(screen->modalPresentationStyle(), kit::ModalPresentationStyle::FullScreen);
            // Each class has its own closing method. The checks after the branch expect the
            // dismissal to be complete when the call returns, with no clock stepped in between.
            screen->closeViewWithSender(nullptr);
        } else {
            auto* screen = dynamic_cast<ImageDetailViewController*>(shown);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->enString, "atom");
            EXPECT_EQ(screen->kurdiString, atomKurdi);
            EXPECT_EQ(screen->imageWebString, server.url("/atom.png"));
            EXPECT_EQ(screen->modalPresentationStyle(), kit::ModalPresentationStyle::FullScreen);
            screen->dismissViewWithSender(nullptr);
        }
        EXPECT_EQ(detail->presentedViewController(), nullptr);
        EXPECT_TRUE(detail->isAppeared());

        // Every opening is a new segue with a new screen, handed the texts anew.
        detail->setDefDetail(DefKu { "ion", "\u0626\u0627\u06cc\u06c6\u0646", "An ion.", server.url("/ion.png") });
        detail->showImageBarButton->tap();
        ASSERT_NE(detail->presentedViewController(), nullptr);
        // A reused screen would have the same address as the first, which is still alive through
        // the held pointer.
        EXPECT_NE(detail->presentedViewController(), shown);
        if (pad)
            EXPECT_EQ(dynamic_cast<ImageiPadDetailViewController*>(detail->presentedViewController())->enString, "ion");
        else
            EXPECT_EQ(dynamic_cast<ImageDetailViewController*>(detail->presentedViewController())->enString, "ion");
    }
}

// Chosen apart from the identifier, so that a case can pair an identifier with the wrong class of
// screen.
enum class Destination { Phone, Pad };

// One call of prepareForSegue. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits.
struct SegueCase {
    const char* name;
    std::string identifier;
    Destination destination;
    bool handedOver;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HandOverSegueTest : public HandOverFixture, public testing::WithParamInterface<SegueCase> { };

TEST_P(HandOverSegueTest, OnlyTheIdentifierOfTheDestinationsClassHandsTheTextsOver)
{
    const SegueCase& c = GetParam();
    auto detail = std::make_shared<DetailViewController>();
    detail->setDefDetail(entry());
    auto phone = std::make_shared<ImageDetailViewController>();
    auto pad = std::make_shared<ImageiPadDetailViewController>();
    // The two pointer types have no common type for the conditional operator, so both are cast to
    // the base class first.
    std::shared_ptr<kit::ViewController> destination = c.destination == Destination::Phone
        ? std::static_pointer_cast<kit::ViewController>(phone)
        : std::static_pointer_cast<kit::ViewController>(pad);
    kit::StoryboardSegue segue(c.identifier, kit::StoryboardSegue::Kind::PresentModally, detail, destination);
    detail->prepareForSegue(segue, nullptr);
    // Same order as the expected list: English term, Kurdish term, address.
    std::vector<std::string> texts = c.destination == Destination::Phone
        ? std::vector<std::string> { phone->enString, phone->kurdiString, phone->imageWebString }
        : std::vector<std::string> { pad->enString, pad->kurdiString, pad->webString };
    // A refused hand-over must leave all three texts empty, so copying even one of them fails the
    // case.
    std::vector<std::string> expected = c.handedOver
        ? std::vector<std::string> { "atom", atomKurdi, server.url("/atom.png") }
        : std::vector<std::string> { "", "", "" };
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(destination->isViewLoaded()); // the step only sets texts
}

// Identifier and class must both match. "iPadShowImgDetail" with the tablet screen hands over; the
// same identifier with the phone screen does not, nor does "ipadShowImgDetail" with the tablet
// screen, which differs by one capital.
INSTANTIATE_TEST_SUITE_P(Cases, HandOverSegueTest,
    testing::Values(SegueCase { "PhoneSegue", "showImageDetail", Destination::Phone, true },
        SegueCase { "TabletSegue", "iPadShowImgDetail", Destination::Pad, true },
        SegueCase { "PhoneSegueOtherCapitals", "ShowImageDetail", Destination::Phone, false },
        SegueCase { "TabletSegueOtherCapitals", "ipadShowImgDetail", Destination::Pad, false },
        SegueCase { "NoIdentifier", "", Destination::Phone, false },
        SegueCase { "OtherSegue", "showDetail", Destination::Pad, false },
        SegueCase { "PhoneSegueToTheTabletScreen", "showImageDetail", Destination::Pad, false },
        SegueCase { "TabletSegueToThePhoneScreen", "iPadShowImgDetail", Destination::Phone, false }),
    [](const testing::TestParamInfo<SegueCase>& row) { return std::string(row.param.name); });

// Prepares both screens from one definition screen, so the two branches of the hand-over are held
// to the same treatment of terms.
TEST_F(HandOverFixture, TermsAreHandedOverAsTheyAreAndAMissingTermAsEmptyText)
{
    struct Case {
        const char* name;
        // Optional, because a missing term and an empty one are different inputs, though both must
        // arrive as "".
        std::optional<std::string> english, kurdi;
        std::string enString, kurdiString;
    };
    const Case cases[] = {
        { "EmptyEnglishTerm", "", atomKurdi, "", atomKurdi },
        { "NoEnglishTerm", std::nullopt, atomKurdi, "", atomKurdi },
        { "NoKurdishTerm", "atom", std::nullopt, "atom", "" },
    };
    for (const Case& c : cases) {
        auto detail = std::make_shared<DetailViewController>();
        detail->setDefDetail(DefKu { c.english, c.kurdi, "A definition.", server.url("/atom.png") });
        auto phone = std::make_shared<ImageDetailViewController>();
        auto pad = std::make_shared<ImageiPadDetailViewController>();
        kit::StoryboardSegue toPhone("showImageDetail", kit::StoryboardSegue::Kind::PresentModally, detail, phone);
        kit::StoryboardSegue toPad("iPadShowImgDetail", kit::StoryboardSegue::Kind::PresentModally, detail, pad);
        detail->prepareForSegue(toPhone, nullptr);
        detail->prepareForSegue(toPad, nullptr);
        // The case name is added to each message, since all the rows run inside a single test.
        EXPECT_EQ(phone->enString, c.enString) << c.name;
        EXPECT_EQ(phone->kurdiString, c.kurdiString) << c.name;
        EXPECT_EQ(pad->enString, c.enString) << c.name;
        EXPECT_EQ(pad->kurdiString, c.kurdiString) << c.name;
        EXPECT_EQ(pad->webString, server.url("/atom.png")) << c.name;
    }
}

TEST_F(HandOverFixture, WithoutAnEntryNothingIsHandedOverAndALaterEntryDoesNotReachAPreparedScreen)
{
    auto detail = std::make_shared<DetailViewController>();
    auto phone = std::make_shared<ImageDetailViewController>();
    kit::StoryboardSegue segue("showImageDetail", kit::StoryboardSegue::Kind::PresentModally, detail, phone);
    // No entry has been set yet: the call must cope with that and leave the screen's address
    // empty.
    detail->prepareForSegue(segue, nullptr);
    EXPECT_EQ(phone->imageWebString, "");

    detail->setDefDetail(entry());
    detail->prepareForSegue(segue, nullptr);
    // The definition screen moves on to another entry after the hand-over. The prepared screen
    // must still show "atom", so it may not read its texts from the definition screen later.
    detail->setDefDetail(DefKu { "ion", "\u0626\u0627\u06cc\u06c6\u0646", "An ion.", server.url("/ion.png") });
    EXPECT_EQ(phone->enString, "atom");
    EXPECT_EQ(phone->imageWebString, server.url("/atom.png"));
}

} // namespace
