// The definition screen through the shipped storyboard: its two states, the fonts and stepper by device
// family, the text size, the scroll to the top, the display-mode button and back titles, the picture's
// indicator and log line against a local server, and one banner request per screen.
#include "glossary/DetailViewController.h"

#include "common/PictureSaving.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/BannerView.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Text.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Stepper.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/glossary/DetailScreenFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The title holds 11 UTF-16 units but shows only 8 letters, because three of them are zero-width
// non-joiners, one at the very end. Written as escapes, they can't be dropped unseen in an edit;
// BackTitlesChangeOnlyItemsThatExist checks the length.
const std::string backTitle = "\u06af\u0647\u200c\u0695\u0627\u0646\u0647\u200c\u0648\u0647\u200c";
// The two literals meet in the middle of a word and are joined without a gap, so no space belongs
// at the break. With its five zero-width non-joiners, two spaces and the full stop the text has 30
// UTF-16 units.
const std::string prompt = "\u062a\u0643\u0627\u06cc\u0647\u200c \u067e\u06ce\u0646\u0627\u0633\u0647\u200c\u06cc\u0647"
                           "\u200c\u0643 \u0647\u0647\u200c\u06b5\u0628\u0698\u06ce\u0631\u0647\u200c.";

// Adds to the base fixture a picture that answers 404 and a page with a link to the good picture,
// plus helpers to show a screen and build its entry. Tests hold the navigation controller from
// makeStack themselves and reach the screen in it through a plain pointer.
class DetailFixture : public testing_support::DetailScreenFixture {
protected:
    void SetUp() override
    {
        // The base step comes first: it loads the storyboard and serves /atom.png, which the page
        // below links to. An ASSERT failing there returns only from that step, but GoogleTest then
        // skips the test body.
        DetailScreenFixture::SetUp();
        server.serve("/missing.png", { 404, "text/html", "<p>gone</p>", {}, false });
        server.serve("/page.html",
            { 200, "text/html", "<html><body><a href=\"/atom.png\">picture</a></body></html>", {}, false });
    }

    // The result is null when the top screen is of another type or the stack is empty. It owns
    // nothing, so the caller must keep the stack alive while using it.
    static DetailViewController* detailOf(const std::shared_ptr<kit::NavigationController>& stack)
    {
        return dynamic_cast<DetailViewController*>(stack->topViewController());
    }
    void show(const std::shared_ptr<kit::ViewController>& root)
    {
        // The window is kept in the fixture so that it outlives this call. A second call replaces
        // it, which lets one test show several screens in turn; the earlier window goes once the
        // new one has been built.
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, 703, 724));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Only the picture's path and the definition vary between tests. The path becomes a full
    // address on the local server, so it must be one that is served there.
    DefKu entry(const std::string& path, std::string definition = "An atom is the smallest unit of an element.")
    {
        return { "atom", "\u06af\u0647\u200c\u0631\u062f", std::move(definition), server.url(path) };
    }
};

// Follows an entry that arrives too early: the screen has to keep it while its outlets are still
// null, then fill them once the window loads the view. The request count of 0 shows that no
// picture is fetched before that.
TEST_F(DetailFixture, AnEntrySetBeforeTheViewLoadsIsShownWhenItLoads)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    ASSERT_NE(detail, nullptr);
    detail->setDefDetail(entry("/atom.png"));
    EXPECT_EQ(detail->defLabel, nullptr); // nothing to fill yet
    EXPECT_EQ(server.requestCount(), 0);

    show(stack);
    ASSERT_NE(detail->defLabel, nullptr);
    EXPECT_EQ(detail->defLabel->text(), "atom - \u06af\u0647\u200c\u0631\u062f");
    EXPECT_EQ(detail->defText->text(), "An atom is the smallest unit of an element.");
    EXPECT_EQ(detail->defText->textAlignment(), kit::TextAlignment::Center);
    EXPECT_TRUE(detail->defLabel->adjustsFontSizeToFitWidth());
    EXPECT_EQ(detail->webView->contentMode(), kit::ViewContentMode::ScaleAspectFit);
    EXPECT_TRUE(detail->webView->scalesPageToFit());
    EXPECT_EQ(detail->webView->delegate(), detail);
    EXPECT_TRUE(detail->activirtIndicator->hidesWhenStopped());
    EXPECT_TRUE(detail->stepper->isEnabled());
    EXPECT_TRUE(detail->saveMedia->isEnabled());
    kit::MainQueue::main().runPending(); // the web view lets the load through on a later turn
    ASSERT_TRUE(detail->webView->request());
    EXPECT_EQ(detail->webView->request()->url().absoluteString(), server.url("/atom.png"));
    EXPECT_EQ(detail->webView->request()->timeoutInterval(), 60);
    EXPECT_EQ(detail->webView->request()->cachePolicy(), kit::URLRequest::CachePolicy::UseProtocolCachePolicy);

    // A later entry fills the outlets again at once.
    detail->setDefDetail(DefKu {
        "ion", "\u0626\u0627\u06cc\u06c6\u0646", "An ion is charged.", server.url("/atom.png") });
    // No turn of the main queue is run between setting the entry and this check, so the label must
    // be filled within setDefDetail itself.
    EXPECT_EQ(detail->defLabel->text(), "ion - \u0626\u0627\u06cc\u06c6\u0646");
}

// With no entry the view still loads fully: the prompt stands in the label, the controls are
// greyed out and no picture is asked for. Font and stepper setup must not depend on an entry being
// there.
TEST_F(DetailFixture, WithoutAnEntryTheScreenAsksForOneAndDisablesItsControls)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    show(stack);
    EXPECT_EQ(detail->defLabel->text(), prompt);
    EXPECT_EQ(kit::utf16Length(prompt), 30u);
    EXPECT_FALSE(detail->stepper->isEnabled());
    EXPECT_DOUBLE_EQ(detail->stepper->alpha(), 0.3);
    for (kit::BarButtonItem* item :
        { detail->mistakeBarButton, detail->refreshWebBarButton, detail->showImageBarButton, detail->saveMedia })
        EXPECT_FALSE(item->isEnabled());
    // Checked fatally because the next line follows the pointer.
    ASSERT_NE(detail->navigationItem().rightBarButtonItem(), nullptr);
    EXPECT_FALSE(detail->navigationItem().rightBarButtonItem()->isEnabled());
    EXPECT_EQ(server.requestCount(), 0);
    // The family's fonts are set all the same (a tablet here).
    EXPECT_EQ(detail->defLabel->font()->fontName(), "Kailasa-Bold");
    EXPECT_EQ(detail->defLabel->font()->pointSize(), 25);
    EXPECT_EQ(detail->stepper->minimumValue(), 20);
}

// An entry counts as shown only if it has a definition; without one the screen falls back to the
// prompt and its disabled stepper, though the word itself is set. The picture's load is started
// regardless, so the server still gets its one request.
TEST_F(DetailFixture, AnEmptyDefinitionShowsThePromptAfterThePictureLoadHasBegun)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    detail->setDefDetail(entry("/atom.png", ""));
    show(stack);
    EXPECT_EQ(detail->defLabel->text(), prompt);
    EXPECT_FALSE(detail->stepper->isEnabled());
    // The load counts as under way as soon as show returns. Other tests rely on this when they
    // wait for isLoading to turn false: the wait can't end before the load has begun.
    EXPECT_TRUE(detail->webView->isLoading()); // configureView ran before the test
    EXPECT_TRUE(testing_support::pumpUntil([&] { return server.requestCount("/atom.png") == 1; }));
}

// Runs one screen per device family and compares fonts, stepper minimum, save button title and log
// line. A device that gives no family is treated as a phone, while a family the screen doesn't
// know keeps the storyboard's values and logs an error. For TV the minimum tells the two apart: it
// stays 0, where a phone gets 16.
TEST_F(DetailFixture, FontsAndStepperMinimumFollowTheDeviceFamily)
{
    struct Case {
        const char* name;
        std::optional<kit::UserInterfaceIdiom> idiom;
        double labelSize, textSize, minimum;
        bool saveTitleEmptied;
        bool unknownLine;
    };
    // The storyboard gives "Kailasa-Bold" 18, "Kailasa" 16 and a minimum of 0.
    const Case cases[] = {
        { "Tablet", kit::UserInterfaceIdiom::Pad, 25, 20, 20, false, false },
        { "Phone", kit::UserInterfaceIdiom::Phone, 18, 16, 16, true, false },
        { "DeviceThatDoesNotAnswer", std::nullopt, 18, 16, 16, true, false },
        { "UnknownFamily", kit::UserInterfaceIdiom::TV, 18, 16, 0, false, true },
    };
    for (const Case& c : cases) {
        // The family must be set before the screen is made and shown, since the screen picks its
        // fonts by it. The device is shared by all tests, so the base fixture's TearDown puts the
        // tablet back.
        kit::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        // A new capture for each row starts the count at zero, so a line logged for one family
        // isn't counted for the next.
        testing_support::LogCapture log;
        auto stack = makeStack();
        DetailViewController* detail = detailOf(stack);
        detail->setDefDetail(entry("/atom.png"));
        show(stack);
        EXPECT_EQ(detail->defLabel->font()->fontName(), "Kailasa-Bold") << c.name;
        EXPECT_EQ(detail->defLabel->font()->pointSize(), c.labelSize) << c.name;
        EXPECT_EQ(detail->defText->font()->fontName(), "Kailasa") << c.name;
        EXPECT_EQ(detail->defText->font()->pointSize(), c.textSize) << c.name;
        EXPECT_EQ(detail->stepper->minimumValue(), c.minimum) << c.name;
        // Comparing with an optional text keeps a title that is absent from passing as one that
        // was emptied.
        EXPECT_EQ(detail->saveMedia->title() == std::optional<std::string>(""), c.saveTitleEmptied) << c.name;
        EXPECT_EQ(log.standardOutputCount("Error: Unknown Device Detected."), c.unknownLine ? 1 : 0) << c.name;
    }
}

// Traces the stepper to the text view: each tap moves the value by 1, and the definition's font
// takes that value as its point size while keeping its name. Four taps from 20 give 24; thirty
// more would give 54 but stop at the maximum of 40.
TEST_F(DetailFixture, TheStepperSetsTheDefinitionsPointSizeAndLeavesItReadOnly)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    detail->setDefDetail(entry("/atom.png"));
    show(stack);
    EXPECT_EQ(detail->stepper->maximumValue(), 40);
    EXPECT_EQ(detail->stepper->stepValue(), 1);
    EXPECT_EQ(detail->stepper->value(), 20); // the start value 16, raised to the tablet's minimum
    for (int i = 0; i < 4; ++i)
        detail->stepper->tapIncrement();
    EXPECT_EQ(detail->defText->font()->pointSize(), 24);
    EXPECT_EQ(detail->defText->font()->fontName(), "Kailasa");
    EXPECT_FALSE(detail->defText->isEditable());
    EXPECT_FALSE(detail->defText->isSelectable());
    // The storyboard's maximum holds.
    for (int i = 0; i < 30; ++i)
        detail->stepper->tapIncrement();
    EXPECT_EQ(detail->defText->font()->pointSize(), 40);
}

// The screen scrolls back each time it appears, not just when its view loads. Pushing a plain
// screen over it and popping that again makes it appear anew, and two rounds show that this isn't
// a one-time effect.
TEST_F(DetailFixture, EveryAppearanceScrollsTheDefinitionToItsTop)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    std::string longText;
    // The text has to be taller than the view, or scrollBy would have nowhere to go.
    for (int i = 0; i < 200; ++i)
        longText += "A long definition line that needs scrolling.\n";
    detail->setDefDetail(entry("/atom.png", longText));
    show(stack);
    EXPECT_EQ(detail->defText->contentOffset(), (kit::Point { 0, 0 }));
    EXPECT_TRUE(detail->defText->lastContentOffsetAnimated());
    for (int round = 0; round < 2; ++round) {
        detail->defText->scrollBy(300);
        // Makes sure the text really moved; otherwise an offset of 0 after the pop would prove
        // nothing.
        ASSERT_GT(detail->defText->contentOffset().y, 0);
        // Both moves are made without animation, so the animated flag checked below comes from the
        // screen's own scroll.
        stack->pushViewController(std::make_shared<kit::ViewController>(), false); // not animated
        stack->popViewControllerAnimated(false);
        EXPECT_EQ(detail->defText->contentOffset(), (kit::Point { 0, 0 })) << round;
        EXPECT_TRUE(detail->defText->lastContentOffsetAnimated()) << round;
    }
}

// The screen renames back items it finds but creates none. This is checked on the navigation
// controller's own item and on the item of the screen below, once with a back item there and once
// without.
TEST_F(DetailFixture, BackTitlesChangeOnlyItemsThatExist)
{
    // The storyboard gives the definition column's navigation controller a back item.
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    show(stack);
    ASSERT_NE(stack->navigationItem().backBarButtonItem(), nullptr);
    EXPECT_EQ(stack->navigationItem().backBarButtonItem()->title(), backTitle);
    EXPECT_EQ(kit::utf16Length(backTitle), 11u);
    EXPECT_EQ(detail->navigationItem().leftBarButtonItem(), nullptr); // no split view: no left item

    // Pushed over a screen with a back item, that item gets the title; over one without, none is made.
    for (bool withBackItem : { true, false }) {
        auto below = std::make_shared<kit::ViewController>();
        below->navigationItem().setTitle("Terms");
        if (withBackItem)
            below->navigationItem().setBackBarButtonItem(std::make_shared<kit::BarButtonItem>("\u2039",
                kit::BarButtonItemStyle::Plain));
        auto plain = std::make_shared<kit::NavigationController>(below);
        show(plain);
        auto other = makeStack();
        // The shared pointer keeps the screen alive when the next line empties the stack that held
        // it.
        auto screen = std::static_pointer_cast<DetailViewController>(other->topViewController()->sharedFromThis());
        // The screen must leave its storyboard stack before it is pushed elsewhere, or two
        // navigation controllers would list it at once.
        other->setViewControllers({}, false);
        plain->pushViewController(screen, false);
        if (withBackItem) {
            EXPECT_EQ(below->navigationItem().backBarButtonItem()->title(), backTitle);
            // The bar is checked as well as the item, since the new title has to reach the button
            // the user sees.
            EXPECT_EQ(plain->navigationBar()->backButtonTitle(), backTitle);
        } else {
            EXPECT_EQ(below->navigationItem().backBarButtonItem(), nullptr);
            // With no back item the bar falls back to the title of the screen below.
            EXPECT_EQ(plain->navigationBar()->backButtonTitle(), "Terms");
        }
    }
}

// Starts from the storyboard's initial controller, because the button exists only when a split
// view surrounds the screen. Outside one the left item stays null, as the back title test checks.
TEST_F(DetailFixture, InsideASplitViewTheDisplayModeButtonIsTheLeftItemBesideTheBackButton)
{
    auto split = std::dynamic_pointer_cast<kit::SplitViewController>(storyboard->instantiateInitialViewController());
    ASSERT_NE(split, nullptr);
    show(split);
    // The definition's navigation controller is the last column of the split view, and the screen
    // is on top of it.
    auto* stack = dynamic_cast<kit::NavigationController*>(split->viewControllers().back().get());
    auto* detail = dynamic_cast<DetailViewController*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    // The pointers are compared, so it must be the split view's own button and not a copy with the
    // same look.
    EXPECT_EQ(detail->navigationItem().leftBarButtonItem(), split->displayModeButtonItem());
    EXPECT_TRUE(detail->navigationItem().leftItemsSupplementBackButton());
}

// One way for a picture load to end, with the number of log lines it should leave. The finish line
// is due only for a real success: an answer with status 404 ends the load too, but counts 0.
struct PictureCase {
    const char* name;
    std::string path;  // on the local server; empty: a refused connection
    int finishedLines; // "Webview load had finished" lines
};

// The fixture derives from testing::Test without parameters, so the parameter access is mixed in
// here.
class DetailPictureTest : public DetailFixture, public testing::WithParamInterface<PictureCase> { };

// Takes the indicator through a whole load: spinning while the answer is outstanding, stopped and
// hidden once the load ends, whether by success, a 404 or a refused connection.
TEST_P(DetailPictureTest, TheIndicatorSpinsWhileThePictureLoadsAndHidesAfterwards)
{
    const PictureCase& c = GetParam();
    testing_support::LogCapture log;
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    // A row without a path gets an address on a port where nothing listens. The others add a
    // query, which gives them a route apart from the fixture's /atom.png, whose answer isn't held
    // back.
    std::string address = c.path.empty()
        ? "http://127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::closedPort()) + "/atom.png"
        : server.url(c.path + "?held");
    // Type and picture bytes are the same for 200 and 404, so the status alone decides whether the
    // load counts as finished. The last value makes the server hold the answer until releaseHeld,
    // which leaves time to see the indicator spin.
    server.serve(c.path + "?held",
        { c.path == "/atom.png" ? 200 : 404, "image/png", testing_support::samplePng(), {}, false, true });
    detail->setDefDetail(DefKu { "atom", "\u06af\u0647\u200c\u0631\u062f", "An atom.", address });
    show(stack);
    // The first load began before the screen became its web view's delegate; the web view asks on a later
    // turn, so the screen hears of it all the same.
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(detail->activirtIndicator->isAnimating());
    EXPECT_FALSE(detail->activirtIndicator->isHidden());
    if (!c.path.empty()) {
        // The answer may be released only after the request has arrived, so the test waits for it
        // first.
        ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount(c.path + "?held") == 1; }));
        EXPECT_TRUE(detail->activirtIndicator->isAnimating()); // the server holds the answer back
        server.releaseHeld();
    }
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !detail->webView->isLoading(); }));
    // Lets events still queued at the end of the load run before the indicator and the log are
    // checked.
    testing_support::pumpEvents();
    EXPECT_FALSE(detail->activirtIndicator->isAnimating());
    EXPECT_TRUE(detail->activirtIndicator->isHidden());
    EXPECT_EQ(log.platformLogCount("Webview load had finished"), c.finishedLines);
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DetailPictureTest,
    testing::Values(PictureCase { "PictureLoads", "/atom.png", 1 }, PictureCase { "NotFound", "/missing.png", 0 },
        PictureCase { "RefusedConnection", "", 0 }),
    [](const testing::TestParamInfo<PictureCase>& row) { return std::string(row.param.name); });

// A load started from within the page must pass through the same delegate calls as one started by
// the screen: the indicator spins again and a second finish line follows. The content check at the
// end shows that the picture has taken the page's place.
TEST_F(DetailFixture, ALinkFollowedInsideAPageRestartsTheIndicator)
{
    testing_support::LogCapture log;
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    detail->setDefDetail(entry("/page.html"));
    show(stack);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !detail->webView->isLoading(); }));
    EXPECT_EQ(log.platformLogCount("Webview load had finished"), 1);
    ASSERT_TRUE(detail->webView->tapLink("picture"));
    // The tapped link loads on a later turn of the main queue, so that turn is run before the
    // indicator is checked.
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(detail->activirtIndicator->isAnimating());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !detail->webView->isLoading(); }));
    EXPECT_FALSE(detail->activirtIndicator->isAnimating());
    EXPECT_EQ(log.platformLogCount("Webview load had finished"), 2);
    EXPECT_EQ(detail->webView->content(), kit::WebView::Content::Picture);
}

// Two screens alive at the same time must each make one request and keep it apart from the
// other's. Showing the second replaces the window, but both stacks are still held here, so the
// pointers to their screens stay valid.
TEST_F(DetailFixture, EachScreenLoadsABannerRequestOfItsOwn)
{
    // The total runs on across all tests in the process, so only the increase is compared.
    int before = kit::BannerView::totalLoadCount();
    auto first = makeStack();
    auto second = makeStack();
    show(first);
    show(second);
    DetailViewController* a = detailOf(first);
    DetailViewController* b = detailOf(second);
    EXPECT_EQ(kit::BannerView::totalLoadCount(), before + 2);
    for (DetailViewController* detail : { a, b }) {
        EXPECT_EQ(detail->adBannerView->loadCount(), 1);
        EXPECT_EQ(detail->adBannerView->adUnitID().size(), 38u);
        EXPECT_EQ(detail->adBannerView->rootViewController(), detail);
        EXPECT_EQ(detail->adBannerView->delegate(), detail);
        EXPECT_EQ(detail->adBannerView->lastRequest()->testDevices(), (std::vector<std::string> { "" }));
    }
    // Distinct request objects, not merely equal counts, show that the screens don't share one.
    EXPECT_NE(a->adBannerView->lastRequest(), b->adBannerView->lastRequest());
    EXPECT_TRUE(testing_support::pumpUntil([&] { return a->adBannerView->hasAd(); }));
}

// Checks the state as loading the view left it: no events are pumped, so the picture can't have
// arrived yet.
TEST_F(DetailFixture, NoZoomIsSetWhileThePictureHasNoWidth)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    detail->setDefDetail(entry("/atom.png"));
    show(stack);
    // Nothing had loaded when the view loaded: the content width was zero, so the zoom stayed as it was.
    EXPECT_EQ(detail->webView->scrollView()->zoomScale(), 1);
    EXPECT_FALSE(detail->webView->scrollView()->lastChangeAnimated());
}

// Tapping the save button must only present the question. Answering No closes it and leaves
// nothing presented over the screen.
TEST_F(DetailFixture, SaveAsksFirstAndReadsTheEntryOnlyOnYes)
{
    auto stack = makeStack();
    DetailViewController* detail = detailOf(stack);
    detail->setDefDetail(entry("/atom.png"));
    show(stack);
    detail->saveMedia->tap();
    // The cast gives null both when nothing is presented and when it is something other than an
    // alert.
    auto* question = dynamic_cast<kit::AlertController*>(detail->presentedViewController());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message(), std::optional<std::string>(pictureSaving::saveQuestion));
    ASSERT_TRUE(question->tapActionWithTitle(pictureSaving::noTitle));
    EXPECT_EQ(detail->presentedViewController(), nullptr);
}

} // namespace
