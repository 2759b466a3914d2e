// The store product page: its load callback on the main queue, Done telling the delegate (or closing the page
// without one), and the button that opens the item's web page in the browser, or says that none took it.
#include "kit/store/StoreProductViewController.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/LinkCapture.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::LinkCapture;

// A presenting screen that closes the page when told, as the app's screens do.
class Presenter : public kit::ViewController, public kit::StoreProductViewControllerDelegate {
public:
    int finished = 0;
    void productViewControllerDidFinish(kit::StoreProductViewController&) override
    {
        // Lets a test tell a page closed through its delegate from one that closed itself.
        ++finished;
        // With a delegate set, Done leaves the closing to it; without this call the page would
        // stay up.
        dismissViewControllerAnimated(true);
    }
};

// The screen is able to be the page's delegate, but presenting does not make it one: a test has to
// call setDelegate.
class StoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the manual clock, queued work waits until a test calls runPending. That lets a test
        // look at the page between the request and its answer.
        kit::MainQueue::main().useManualClock();
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }

    std::shared_ptr<Presenter> screen = std::make_shared<Presenter>();
    kit::Window window { kit::Rect::make(0, 0, 1024, 768) };
};

TEST_F(StoreTest, TheLoadAnswersLaterOnTheMainQueue)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> parameters;
        bool loaded;
    };
    // The identifier has to be digits: "148721583" loads, "12a" fails for its letter. A request
    // without the key fails in the same way, through the callback and with an error of the store's
    // domain.
    const Case cases[] = {
        { "ItemIdentifier", { { kit::StoreProductParameterITunesItemIdentifier, "148721583" } }, true },
        { "NotDigits", { { kit::StoreProductParameterITunesItemIdentifier, "12a" } }, false },
        { "Empty", { { kit::StoreProductParameterITunesItemIdentifier, "" } }, false },
        { "NoIdentifier", {}, false },
    };
    for (const Case& c : cases) {
        auto page = std::make_shared<kit::StoreProductViewController>();
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never writes it cannot
        // pass by chance.
        bool result = !c.loaded;
        std::optional<kit::Error> error;
        page->loadProductWithParameters(c.parameters, [&](bool answer, const std::optional<kit::Error>& e) {
            ++calls;
            result = answer;
            error = e;
        });
        // A refused identifier is not answered inside the call either, so a caller meets the same
        // order on success and on failure.
        EXPECT_EQ(calls, 0) << c.name;
        kit::MainQueue::main().runPending();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(result, c.loaded) << c.name;
        EXPECT_EQ(page->isLoaded(), c.loaded) << c.name;
        EXPECT_EQ(error.has_value(), !c.loaded) << c.name;
        // The check above does not end the test when it fails, so the error is tested again before
        // it is read.
        if (error) {
            EXPECT_EQ(error->domain(), kit::StoreKitErrorDomain) << c.name;
        }
    }
}

TEST_F(StoreTest, ALoadWithoutCompletionStillLoads)
{
    auto page = std::make_shared<kit::StoreProductViewController>();
    // The empty completion has to be skipped when the load finishes, and the page must still take
    // on its loaded state.
    page->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "148721583" } }, {});
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(page->isLoaded());
    EXPECT_EQ(page->itemIdentifier(), std::optional<std::string>("148721583"));
}

TEST_F(StoreTest, ThePageIsAFormSheetAndDoneTellsTheDelegateWhichClosesIt)
{
    auto page = std::make_shared<kit::StoreProductViewController>();
    EXPECT_EQ(page->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    // Passed as a plain pointer; the fixture's own reference keeps the screen alive through the
    // test.
    page->setDelegate(screen.get());
    screen->presentViewController(page, true);
    EXPECT_EQ(screen->presentedViewController(), page.get());
    page->tapDone();
    EXPECT_EQ(screen->finished, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(StoreTest, WithoutADelegateDoneClosesThePageItself)
{
    auto page = std::make_shared<kit::StoreProductViewController>();
    screen->presentViewController(page, true);
    page->tapDone();
    // Zero shows that the page closed by its own doing and not through the screen that presented
    // it.
    EXPECT_EQ(screen->finished, 0);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(StoreTest, TheButtonOpensTheItemsWebPageOnceItHasLoaded)
{
    LinkCapture capture;
    auto page = std::make_shared<kit::StoreProductViewController>();
    screen->presentViewController(page, true);
    page->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "148721583" } }, {});
    // The load has been asked for, but its answer still waits on the queue, so there is no item to
    // open yet.
    EXPECT_FALSE(page->tapOpenInStore());
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(page->tapOpenInStore());
    // The address ends in "id" followed by the identifier. A single entry also shows that the
    // early tap sent nothing.
    EXPECT_EQ(capture.links, std::vector<std::string> { "https://apps.apple.com/app/id148721583" });
}

TEST_F(StoreTest, AStorePageThatNoBrowserTakesSaysSoAndThePageStays)
{
    LinkCapture capture;
    capture.refuse(true);
    auto page = std::make_shared<kit::StoreProductViewController>();
    screen->presentViewController(page, true);
    page->loadProductWithParameters({ { kit::StoreProductParameterITunesItemIdentifier, "148721583" } }, {});
    // The load has to finish first, or the tap below would fail for want of an item instead of a
    // browser.
    kit::MainQueue::main().runPending();
    QWidget* view = page->view()->widget();
    auto* failure = view->findChild<QLabel*>(QStringLiteral("handOverFailure"));
    ASSERT_NE(failure, nullptr);
    // The label is part of the page from the start and merely hidden, so it can be found before
    // anything fails.
    EXPECT_FALSE(failure->isVisibleTo(view));

    EXPECT_FALSE(page->tapOpenInStore());
    EXPECT_TRUE(failure->isVisibleTo(view));
    EXPECT_EQ(failure->text(), QStringLiteral("No browser took the App Store page."));
    EXPECT_EQ(screen->presentedViewController(), page.get());

    capture.refuse(false);
    // The retry needs no new load, and its success takes the old message away.
    EXPECT_TRUE(page->tapOpenInStore());
    EXPECT_FALSE(failure->isVisibleTo(view));
    // One link and not two: the refused try was not recorded.
    EXPECT_EQ(capture.links.size(), 1u);
}

} // namespace
