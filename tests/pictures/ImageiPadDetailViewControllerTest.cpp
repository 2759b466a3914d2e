// The tablet picture screen, made from its storyboard scene and presented full screen from a screen in a window
// as its segue presents it: the title with the Kurdish term first, the visible banner, no interstitial,
// the picture with its indicator, the save road to a saved picture, and closing.
#include "pictures/ImageiPadDetailViewController.h"

#include "common/PictureSaving.h"
#include "common/Settings.h"
#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdRequest.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Text.h"
#include "kit/network/NetworkReachability.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/PhotoAlbum.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/pictures/PictureScreenFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using testing_support::atomKurdi;

// Serves every banner at once and counts the interstitials asked for.
class CountingAdapter : public kit::AdAdapter {
public:
    int interstitialRequests = 0;
    void fillRequest(const std::string&, kit::AdKind kind, std::shared_ptr<kit::AdRequest>,
        Completion completion) override
    {
        if (kind == kit::AdKind::Interstitial)
            ++interstitialRequests;
        completion(kit::AdResponse::success("Banner"));
    }
};

using PadFixtureBase = testing_support::PictureScreenFixture<ImageiPadDetailViewController,
    &ImageiPadDetailViewController::webString, CountingAdapter>;

// The shared fixture with a photo album of its own for each test.
class PadPictureFixture : public PadFixtureBase {
protected:
    PadPictureFixture()
        : PadFixtureBase(kit::UserInterfaceIdiom::Pad, "imageiPadDetail", kit::Rect::make(0, 0, 1024, 768))
    {
    }
    void SetUp() override
    {
        PadFixtureBase::SetUp();
        album = fs::path(testing_support::temporaryHome()) / ("pad-album-" + std::to_string(++counter));
        kit::PhotoAlbum::setAlbumPathForTesting(album.string());
    }
    void TearDown() override
    {
        PadFixtureBase::TearDown();
        kit::PhotoAlbum::setAlbumPathForTesting({});
    }

    std::size_t albumFiles() const
    {
        std::error_code ignored;
        if (!fs::exists(album, ignored))
            return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(album), fs::directory_iterator()));
    }
    kit::AlertController* shownAlert(ImageiPadDetailViewController& screen) const
    {
        return dynamic_cast<kit::AlertController*>(screen.presentedViewController());
    }

    static inline int counter = 0;
    fs::path album;
};

TEST_F(PadPictureFixture, SetsUpItsTitlePictureAndVisibleBannerWhenItsViewLoads)
{
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(presenter->presentedViewController(), screen.get());
    ASSERT_NE(screen->navItem, nullptr);
    EXPECT_EQ(screen->navItem, &screen->navigationItem());
    EXPECT_EQ(screen->navItem->title(), atomKurdi + " - atom");

    ASSERT_NO_FATAL_FAILURE(expectPictureLoadAndBannerSetUp(*screen));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return screen->adBannerView->hasAd(); }));
    EXPECT_FALSE(screen->adBannerView->isHidden());
    EXPECT_EQ(adapter->interstitialRequests, 0); // no interstitial on the tablet

    // The texts were read once.
    screen->kurdiString = "x";
    screen->webString = server.url("/other.png");
    testing_support::pumpEvents();
    EXPECT_EQ(screen->navItem->title(), atomKurdi + " - atom");
    EXPECT_EQ(screen->webView->request()->url().absoluteString(), server.url("/atom.png"));
}

TEST_F(PadPictureFixture, TheTitleIsTheKurdishTermThenTheEnglishOneAndKeepsEmptyTerms)
{
    struct Case {
        const char* name;
        std::string english, kurdi, title;
    };
    const Case cases[] = {
        { "BothTerms", "atom", atomKurdi, atomKurdi + " - atom" },
        { "EmptyKurdish", "atom", "", " - atom" },
        { "EmptyEnglish", "", atomKurdi, atomKurdi + " - " },
        { "BothEmpty", "", "", " - " },
    };
    for (const Case& c : cases) {
        auto screen = open(c.english, c.kurdi);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->navItem->title(), c.title) << c.name;
        EXPECT_EQ(kit::utf16Length(*screen->navItem->title()),
            kit::utf16Length(c.english) + 3 + kit::utf16Length(c.kurdi))
            << c.name;
        screen->closeViewWithSender(nullptr);
    }
}

TEST_F(PadPictureFixture, EveryRequestIsAllowedAndRestartsTheIndicator)
{
    server.serve("/page.html",
        { 200, "text/html", "<html><body><a href=\"/atom.png\">picture</a></body></html>", {}, false });
    testing_support::LogCapture log;
    server.serve("/page.html?held",
        { 200, "text/html", "<html><body><a href=\"/atom.png\">picture</a></body></html>", {}, false, true });
    auto screen = open("atom", testing_support::atomKurdi, server.url("/page.html?held"));
    // The first load, started before the screen became the delegate, spins the indicator until it ends.
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(screen->activirtIndicator->isAnimating());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount("/page.html?held") == 1; }));
    EXPECT_TRUE(screen->activirtIndicator->isAnimating());
    server.releaseHeld();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    EXPECT_TRUE(screen->activirtIndicator->isHidden());
    ASSERT_TRUE(screen->webView->tapLink("picture"));
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(screen->activirtIndicator->isAnimating());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    testing_support::pumpEvents();
    EXPECT_FALSE(screen->activirtIndicator->isAnimating());
    EXPECT_TRUE(screen->activirtIndicator->isHidden());
    EXPECT_EQ(log.platformLogCount("Webview load had finished"), 2);
    EXPECT_EQ(screen->webView->content(), kit::WebView::Content::Picture);
}

TEST_F(PadPictureFixture, TheCloseItemDismissesTheScreen)
{
    auto screen = open();
    auto close = screen->navigationItem().leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), std::optional<std::string>(pictureSaving::closeTitle));
    close->tap();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->isAppeared());
}

TEST_F(PadPictureFixture, SavingDownloadsThePictureAnewAndTheSavedAlertClosesItselfEachTime)
{
    kit::NetworkReachability::setFlagsProviderForTesting([](const kit::SocketAddressIPv4&) {
        return std::optional<std::uint32_t>(2u);
    });
    auto screen = open();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !screen->webView->isLoading(); }));
    auto save = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(save, nullptr);
    for (int round = 1; round <= 2; ++round) {
        int before = server.requestCount("/atom.png");
        save->tap();
        ASSERT_NE(shownAlert(*screen), nullptr) << round;
        EXPECT_EQ(shownAlert(*screen)->message(), std::optional<std::string>(pictureSaving::saveQuestion));
        // The address is read on yes: a change made while the question shows is the one saved.
        screen->webString = server.url("/atom.png");
        ASSERT_TRUE(shownAlert(*screen)->tapActionWithTitle(pictureSaving::yesTitle));
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            return shownAlert(*screen)
                && shownAlert(*screen)->alertTitle() == std::optional<std::string>(pictureSaving::savedText);
        })) << round;
        EXPECT_EQ(server.requestCount("/atom.png"), before + 1) << round;
        EXPECT_EQ(albumFiles(), static_cast<std::size_t>(round));
        EXPECT_TRUE(shownAlert(*screen)->actions().empty());
        // pumpUntil ran the hop, which set the dismissal 2.0 seconds ahead.
        kit::MainQueue::main().advance(1.999);
        EXPECT_NE(shownAlert(*screen), nullptr) << round;
        kit::MainQueue::main().advance(0.002);
        EXPECT_EQ(screen->presentedViewController(), nullptr) << round;
    }
    EXPECT_EQ(presenter->presentedViewController(), screen.get()); // the screen stays open
}

// The picture is shown with its banner, and the indicator hides once it is there.
TEST_F(PadPictureFixture, ShowsThePicture)
{
    server.serve("/atom.png", { 200, "image/png", testing_support::samplePng(480, 360), {}, false });
    auto screen = open();
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        return !screen->webView->isLoading() && screen->adBannerView->hasAd();
    }));
    testing_support::pumpEvents();
    EXPECT_EQ(screen->webView->content(), kit::WebView::Content::Picture);
    EXPECT_TRUE(screen->activirtIndicator->isHidden());
}

} // namespace
