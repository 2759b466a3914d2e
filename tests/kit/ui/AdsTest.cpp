// The ad SDK: banners and interstitials load through the serving adapter and finish on the main queue,
// draw the built-in test creatives, and an interstitial shows once as a sheet with a close button.
#include "kit/ads/AdAdapter.h"
#include "kit/ads/AdCreativeView.h"
#include "kit/ads/AdRequest.h"
#include "kit/ads/BannerView.h"
#include "kit/ads/Interstitial.h"
#include "kit/ads/InterstitialViewController.h"
#include "kit/ads/TestCreativeAdapter.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The two identifiers differ so that a test serving a banner and an interstitial through one
// adapter can tell from each recorded call which of them asked.
constexpr const char* bannerUnit = "ca-app-pub-0000000000000000/1111111111";
constexpr const char* interstitialUnit = "ca-app-pub-0000000000000000/2222222222";

// Pixels of a widget's drawing that are clearly not white (an empty view grabs as white or transparent).
int inkedPixels(QWidget* widget)
{
    // The grab is converted to one fixed 32-bit format with alpha, so the pixel test below reads
    // the same layout whatever the platform's own pixmap format is.
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = image.pixel(x, y);
            // A pixel counts when it is more than half opaque and at least one channel is below
            // 200. Pure yellow (255, 255, 0) counts through its blue channel, while light grey
            // (210, 210, 210) does not. The alpha test comes first because a fully transparent
            // pixel often reads as 0, 0, 0 and would otherwise pass as black ink.
            if (qAlpha(pixel) > 128 && (qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200))
                ++inked;
        }
    }
    // The count is in device pixels. On a display scaled by 2 the grab holds four times as many,
    // so callers compare with zero or with a lower bound, not with an exact number.
    return inked;
}

// Turns each callback into a line of text, so a test can compare the whole history, order and
// number included, with one expected vector.
struct BannerEvents : kit::BannerViewDelegate {
    std::vector<std::string> events;
    void adViewDidReceiveAd(kit::BannerView& banner) override
    {
        // hasAd is read inside the callback, not afterwards. An expected "hasAd=1" therefore pins
        // the order: the banner must already hold its ad when the delegate hears of it.
        events.push_back(std::string("receive hasAd=") + (banner.hasAd() ? "1" : "0"));
    }
    void didFailToReceiveAdWithError(kit::BannerView&, const std::string& error) override
    {
        events.push_back("fail: " + error);
    }
};

// Works like BannerEvents but also notes, for the presentation callbacks, whether the presenter
// was showing something at that moment.
struct InterstitialEvents : kit::InterstitialDelegate {
    std::vector<std::string> events;
    kit::ViewController* presenter = nullptr; // to note whether a sheet is up when a callback runs
    // Without a presenter, as in tests built on AdsFixture alone, this gives " no-sheet". The
    // leading space belongs to the result, so "willPresent" becomes "willPresent no-sheet".
    std::string sheetState() const
    {
        return presenter && presenter->presentedViewController() ? " sheet" : " no-sheet";
    }
    void interstitialDidReceiveAd(kit::Interstitial& ad) override
    {
        events.push_back(std::string("receive ready=") + (ad.isReady() ? "1" : "0"));
    }
    void didFailToReceiveAdWithError(kit::Interstitial&, const std::string& error) override
    {
        events.push_back("fail: " + error);
    }
    // The tests expect "no-sheet" from both presentation callbacks: this one runs before the
    // presenter holds the sheet, and the dismissal one runs after the presenter has let go of it.
    void interstitialWillPresentScreen(kit::Interstitial&) override { events.push_back("willPresent" + sheetState()); }
    void interstitialDidDismissScreen(kit::Interstitial&) override { events.push_back("didDismiss" + sheetState()); }
};

// An adapter that records what it is asked and answers only when the test says so, or at once.
class HeldAdapter : public kit::AdAdapter {
public:
    // One recorded request. Its completion is a copy that outlives fillRequest, so a test can
    // answer much later, out of order, or twice for the same request.
    struct Call {
        std::string adUnitID;
        kit::AdKind kind;
        std::shared_ptr<kit::AdRequest> request;
        Completion completion;
    };
    std::vector<Call> calls;
    // Empty means that the adapter stays silent until a test calls a recorded completion. With a
    // value set, each request is answered inside fillRequest, before loadRequest has returned.
    std::optional<kit::AdResponse> answerAtOnce;

    void fillRequest(const std::string& adUnitID, kit::AdKind kind, std::shared_ptr<kit::AdRequest> request,
        Completion completion) override
    {
        // The call is recorded before any answer is given, so it is already in the list when the
        // completion runs.
        calls.push_back({ adUnitID, kind, request, completion });
        if (answerAtOnce)
            completion(*answerAtOnce);
    }
};

// The ad tests share process-wide state: the main queue, the serving adapter, the bundle path and
// the view appearance. This fixture puts it back around each test so that none depends on the one
// before.
struct AdsFixture : testing::Test {
    void SetUp() override
    {
        // Work left in the queue by earlier code runs here, before the test starts. Otherwise the
        // first runPending in a test could also carry out somebody else's tasks.
        kit::MainQueue::main().runPending();
        // Null brings back the default adapter, which serves the built-in test creatives.
        kit::AdAdapter::setAdapterForTesting(nullptr);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown before it destroys the fixture, so queued work that still
        // refers to the screen or the event recorders runs while they exist. Locals of the test
        // body are already gone by then.
        kit::MainQueue::main().runPending();
        kit::AdAdapter::setAdapterForTesting(nullptr);
        // The bundle path and appearance are restored here and not at the end of the tests that
        // change them, because a failed ASSERT returns from the test body early and would skip a
        // restore written there.
        kit::Bundle::setMainBundlePath(testing_support::bundleDir());
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // The caller keeps shared ownership, so the recorded calls can still be inspected after the
    // default adapter has been put back.
    std::shared_ptr<HeldAdapter> injectHeldAdapter()
    {
        auto adapter = std::make_shared<HeldAdapter>();
        kit::AdAdapter::setAdapterForTesting(adapter);
        return adapter;
    }

    // A banner set up as a screen sets it up, with its delegate.
    std::unique_ptr<kit::BannerView> configuredBanner()
    {
        // Both settings are needed for a load to succeed; BannerWithoutItsSettingsFails covers
        // what happens when one is left out. The delegate is set before the banner is returned, so
        // the first load is already recorded.
        auto banner = std::make_unique<kit::BannerView>();
        banner->setAdUnitID(bannerUnit);
        banner->setRootViewController(&screen);
        banner->setDelegate(&bannerEvents);
        return banner;
    }

    // These members are handed to banners and interstitials by address. They outlive the ads that
    // a test body holds as locals, since the fixture is destroyed after the body has returned.
    kit::ViewController screen;
    BannerEvents bannerEvents;
    InterstitialEvents interstitialEvents;
};

// A screen in a window, for presentations.
struct WindowFixture : AdsFixture {
    // The base set-up runs first, so the queue is drained and the default adapter is in place
    // before the window is shown.
    void SetUp() override
    {
        AdsFixture::SetUp();
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
        interstitialEvents.presenter = presenter.get();
    }

    // An interstitial whose ad has arrived.
    std::unique_ptr<kit::Interstitial> readyInterstitial()
    {
        auto ad = std::make_unique<kit::Interstitial>(interstitialUnit);
        ad->setDelegate(&interstitialEvents);
        ad->loadRequest(kit::AdRequest::request());
        // This relies on the default adapter, whose answer arrives when the queue runs. With a
        // silent HeldAdapter the ad would still be waiting here. The "receive" event is then
        // cleared, so tests start from an empty history and see only presentation events.
        kit::MainQueue::main().runPending();
        interstitialEvents.events.clear();
        return ad;
    }

    // Gives null both when nothing is presented and when the presented screen is of another type,
    // so a non-null result proves that an ad sheet is up.
    kit::InterstitialViewController* presentedSheet() const
    {
        return dynamic_cast<kit::InterstitialViewController*>(presenter->presentedViewController());
    }

    // Declared ahead of the window and so destroyed after it, since members go in reverse order.
    // The window never outlives the fixture's own hold on its root controller.
    std::shared_ptr<kit::ViewController> presenter = std::make_shared<kit::ViewController>();
    kit::Window window { kit::Rect::make(0, 0, 375, 667) };
};

TEST_F(AdsFixture, ARequestKeepsItsTestDevices)
{
    auto request = kit::AdRequest::request();
    EXPECT_TRUE(request->testDevices().empty());
    // The list comes back with its order and its empty entry intact: setting it filters nothing
    // out. The comparison below also pins the text behind AdSimulatorID.
    request->setTestDevices({ kit::AdSimulatorID, "" });
    EXPECT_EQ(request->testDevices(), (std::vector<std::string> { "Simulator", "" }));
    EXPECT_NE(kit::AdRequest::request(), request); // each request is a new object
}

// Banners

TEST_F(AdsFixture, BannerLoadCompletesOnTheMainQueueAndDrawsTheCreative)
{
    auto banner = configuredBanner();
    EXPECT_EQ(banner->frame().size, (kit::Size { 320, 50 }));
    // The total is shared by all banners in the process, and other tests add to it, so only the
    // difference from this starting value means anything.
    int totalBefore = kit::BannerView::totalLoadCount();
    auto request = kit::AdRequest::request();

    banner->loadRequest(request);
    // Both counters rise when the load is requested, without waiting for an answer.
    EXPECT_EQ(banner->loadCount(), 1);
    EXPECT_EQ(kit::BannerView::totalLoadCount(), totalBefore + 1);
    EXPECT_EQ(banner->lastRequest(), request);
    EXPECT_FALSE(banner->hasAd()) << "the load finishes later, not inside loadRequest";
    EXPECT_TRUE(bannerEvents.events.empty());
    EXPECT_EQ(inkedPixels(banner->widget()), 0) << "nothing is drawn before the ad arrives";

    kit::MainQueue::main().runPending();
    EXPECT_TRUE(banner->hasAd());
    EXPECT_EQ(bannerEvents.events, (std::vector<std::string> { "receive hasAd=1" }));
    ASSERT_EQ(banner->subviews().size(), 1u);
    auto* creative = dynamic_cast<kit::AdCreativeView*>(banner->subviews()[0].get());
    ASSERT_NE(creative, nullptr);
    EXPECT_EQ(creative->creativeName(), "banner-test");
    EXPECT_TRUE(creative->drawsCreativeFile());
    EXPECT_EQ(creative->frame(), banner->bounds());
    // 320 * 50 / 4 is 4000, a quarter of the banner's 16000 points. That is far more than a thin
    // frame or a line of text would ink, so it shows that the creative itself was painted.
    EXPECT_GT(inkedPixels(banner->widget()), 320 * 50 / 4);

    // A second load of the same banner counts and keeps one creative.
    banner->loadRequest(kit::AdRequest::request());
    // The second answer must not stack another creative on the first, so the subview count stays
    // at one although the delegate hears of both loads.
    kit::MainQueue::main().runPending();
    EXPECT_EQ(banner->loadCount(), 2);
    EXPECT_EQ(kit::BannerView::totalLoadCount(), totalBefore + 2);
    EXPECT_NE(banner->lastRequest(), request);
    EXPECT_EQ(banner->subviews().size(), 1u);
    EXPECT_EQ(bannerEvents.events.size(), 2u);
}

// The "Neither" case expects the message about the ad unit, which fixes the order of the checks:
// the ad unit identifier is looked at before the root view controller.
TEST_F(AdsFixture, BannerWithoutItsSettingsFails)
{
    struct Case {
        const char* name;
        const char* adUnitID;
        bool hasRootViewController;
        const char* reasonNames;
    };
    const Case cases[] = {
        { "NoAdUnitID", "", true, "ad unit identifier" },
        { "NoRootViewController", bannerUnit, false, "root view controller" },
        { "Neither", "", false, "ad unit identifier" },
    };
    for (const Case& c : cases) {
        // A new capture and a new recorder for each case let the checks demand exactly one log
        // line and one event, with nothing carried over from the previous case.
        testing_support::LogCapture log;
        BannerEvents events;
        kit::BannerView banner;
        banner.setAdUnitID(c.adUnitID);
        banner.setRootViewController(c.hasRootViewController ? &screen : nullptr);
        banner.setDelegate(&events);
        banner.loadRequest(kit::AdRequest::request());
        // A refusal travels through the queue just as a success does, so a caller is never called
        // back from inside its own loadRequest.
        EXPECT_TRUE(events.events.empty()) << c.name;
        kit::MainQueue::main().runPending();
        ASSERT_EQ(events.events.size(), 1u) << c.name;
        EXPECT_NE(events.events[0].find(std::string("fail: ")), std::string::npos) << c.name;
        EXPECT_NE(events.events[0].find(c.reasonNames), std::string::npos) << c.name << ": " << events.events[0];
        EXPECT_FALSE(banner.hasAd()) << c.name;
        EXPECT_TRUE(banner.subviews().empty()) << c.name;
        // A load that fails for want of settings still counts as a load.
        EXPECT_EQ(banner.loadCount(), 1) << c.name;
        EXPECT_EQ(log.platformLog().size(), 1u) << c.name;
    }
}

TEST_F(AdsFixture, MissingCreativeFileDrawsAFramedTestAd)
{
    std::filesystem::path empty = std::filesystem::path(testing_support::temporaryHome()) / "empty-bundle";
    // The directory exists but holds no creative, so the path lookup below finds nothing and
    // returns an empty string. TearDown points the bundle back to the real one.
    std::filesystem::create_directories(empty);
    kit::Bundle::setMainBundlePath(empty.string());
    EXPECT_EQ(kit::AdCreativeView::creativePath("banner-test"), "");

    auto banner = configuredBanner();
    banner->loadRequest(kit::AdRequest::request());
    kit::MainQueue::main().runPending();
    // A missing file is not a load failure: the banner still reports an ad, and only the drawing
    // falls back.
    ASSERT_TRUE(banner->hasAd());
    auto* creative = dynamic_cast<kit::AdCreativeView*>(banner->subviews()[0].get());
    ASSERT_NE(creative, nullptr);
    EXPECT_FALSE(creative->drawsCreativeFile());
    EXPECT_GT(inkedPixels(banner->widget()), 0) << "the fallback draws a frame and text";
}

TEST_F(AdsFixture, CreativeNamesStayInsideTheAdsFolder)
{
    // The two real names are checked first. Without them the loop below would also pass with a
    // wrong bundle path, where every name gives an empty result.
    EXPECT_NE(kit::AdCreativeView::creativePath("banner-test"), "");
    EXPECT_NE(kit::AdCreativeView::creativePath("interstitial-test"), "");
    for (const char* name : { "", "../Info", "ads/banner-test", "no-such-creative" })
        EXPECT_EQ(kit::AdCreativeView::creativePath(name), "") << name;
}

TEST_F(AdsFixture, BannerGoneBeforeTheAnswerHearsNothing)
{
    auto banner = configuredBanner();
    banner->loadRequest(kit::AdRequest::request());
    // This second banner has neither an ad unit nor a root view controller, so a failure is
    // pending for it while the first has a success pending. Both kinds of answer must find their
    // banner gone and stay silent.
    auto failing = std::make_unique<kit::BannerView>();
    failing->setDelegate(&bannerEvents);
    failing->loadRequest(kit::AdRequest::request());
    banner.reset();
    failing.reset();
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(bannerEvents.events.empty());
}

// The outlets are plain pointers to banners that the loaded view hierarchy holds, so they are good
// only as long as this screen and its view are.
class AdsStoryboardScreen : public kit::ViewController {
public:
    kit::BannerView* adBannerView = nullptr;
    kit::BannerView* plainBanner = nullptr;
    static void connect(kit::Connections& connections)
    {
        // The names must match the "outlet" values in the storyboard text exactly, since that is
        // how a built view finds its member.
        connections.outlet("adBannerView", &AdsStoryboardScreen::adBannerView);
        connections.outlet("plainBanner", &AdsStoryboardScreen::plainBanner);
    }
};
// Registration lets the storyboard's "class" string be resolved to this type; without it the scene
// could not be built as this screen.
KIT_REGISTER_CLASS(AdsStoryboardScreen);

TEST_F(AdsFixture, StoryboardBuildsBanners)
{
    // One banner gets every setting from the storyboard and the other gets none, so the second
    // shows the defaults: an empty ad unit and a size of 320 by 50.
    auto loaded = kit::Storyboard::loadFromText("Ads", R"({
  "initialScene": "screen",
  "scenes": {
    "screen": { "class": "AdsStoryboardScreen", "view": { "size": [375, 667], "subviews": [
      { "class": "BannerView", "outlet": "adBannerView", "frame": [0, 617, 375, 50],
        "autoresizing": ["flexibleWidth", "flexibleTopMargin"],
        "properties": { "adUnitID": "ca-app-pub-0000000000000000/3333333333" } },
      { "class": "BannerView", "outlet": "plainBanner" } ] } }
  }
})");
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto screenFromStoryboard = loaded.storyboard->instantiateInitialViewController();
    auto* probe = dynamic_cast<AdsStoryboardScreen*>(screenFromStoryboard.get());
    ASSERT_NE(probe, nullptr);
    // The outlets start as null and are read only after the view has been loaded.
    probe->loadViewIfNeeded();
    ASSERT_NE(probe->adBannerView, nullptr);
    ASSERT_NE(probe->plainBanner, nullptr);
    EXPECT_EQ(probe->adBannerView->adUnitID(), "ca-app-pub-0000000000000000/3333333333");
    EXPECT_EQ(probe->adBannerView->frame(), kit::Rect::make(0, 617, 375, 50));
    EXPECT_EQ(probe->plainBanner->adUnitID(), "");
    EXPECT_EQ(probe->plainBanner->frame().size, (kit::Size { 320, 50 }));

    // The storyboard's banner loads like any other.
    probe->adBannerView->setRootViewController(probe);
    probe->adBannerView->setDelegate(&bannerEvents);
    probe->adBannerView->loadRequest(kit::AdRequest::request());
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(probe->adBannerView->hasAd());
    // The creative's frame is in the banner's own coordinates, so it starts at 0, 0 although the
    // banner sits at y = 617. It also takes the storyboard width of 375, not the default 320.
    EXPECT_EQ(probe->adBannerView->subviews()[0]->frame(), kit::Rect::make(0, 0, 375, 50));
}

// Interstitials

TEST_F(AdsFixture, InterstitialIsReadyOnlyAfterTheHop)
{
    kit::Interstitial ad(interstitialUnit);
    ad.setDelegate(&interstitialEvents);
    EXPECT_EQ(ad.adUnitID(), interstitialUnit);
    EXPECT_FALSE(ad.isReady());
    EXPECT_FALSE(ad.hasBeenUsed());
    EXPECT_EQ(ad.adNetworkClassName(), std::nullopt);

    ad.loadRequest(kit::AdRequest::request());
    EXPECT_FALSE(ad.isReady()) << "not ready right after loadRequest";
    EXPECT_TRUE(interstitialEvents.events.empty());
    EXPECT_EQ(ad.adNetworkClassName(), std::nullopt);

    kit::MainQueue::main().runPending();
    EXPECT_TRUE(ad.isReady());
    // Loading does not use an ad up; presenting it does.
    EXPECT_FALSE(ad.hasBeenUsed());
    // The delegate hears of the ad once it is ready.
    EXPECT_EQ(interstitialEvents.events, (std::vector<std::string> { "receive ready=1" }));
    // The literal pins the reported name itself, and the next line ties it to the adapter's
    // constant. Changing the constant alone makes this check fail.
    EXPECT_EQ(ad.adNetworkClassName(), std::optional<std::string>("KitTestCreativeAdapter"));
    EXPECT_EQ(ad.adNetworkClassName(), std::optional<std::string>(kit::TestCreativeAdapter::adapterClassName));
}

TEST_F(AdsFixture, InterstitialLoadsOnce)
{
    auto adapter = injectHeldAdapter();
    testing_support::LogCapture log;
    kit::Interstitial ad(interstitialUnit);
    ad.setDelegate(&interstitialEvents);
    ad.loadRequest(kit::AdRequest::request());
    ad.loadRequest(kit::AdRequest::request());
    // The second load is refused while the first is still unanswered: it never reaches the adapter
    // and leaves one log line. The delegate is not told of it either, as the single event at the
    // end shows.
    EXPECT_EQ(adapter->calls.size(), 1u);
    ASSERT_EQ(log.platformLog().size(), 1u);
    EXPECT_NE(log.platformLog()[0].find("one request"), std::string::npos) << log.platformLog()[0];

    // Answering a held request from the test completes it directly, so no runPending is needed
    // before the ad is ready.
    adapter->calls[0].completion(kit::AdResponse::success("SomeAdapter"));
    EXPECT_TRUE(ad.isReady());
    // Also refused after the ad has arrived.
    ad.loadRequest(kit::AdRequest::request());
    EXPECT_EQ(adapter->calls.size(), 1u);
    EXPECT_EQ(log.platformLog().size(), 2u);
    EXPECT_EQ(interstitialEvents.events.size(), 1u);
}

TEST_F(AdsFixture, InterstitialWithoutAdUnitFails)
{
    auto adapter = injectHeldAdapter();
    kit::Interstitial ad("");
    ad.setDelegate(&interstitialEvents);
    ad.loadRequest(kit::AdRequest::request());
    EXPECT_TRUE(interstitialEvents.events.empty());
    kit::MainQueue::main().runPending();
    // The adapter was never asked, so the missing identifier is caught before the request is
    // handed on.
    EXPECT_TRUE(adapter->calls.empty());
    ASSERT_EQ(interstitialEvents.events.size(), 1u);
    EXPECT_NE(interstitialEvents.events[0].find("ad unit identifier"), std::string::npos);
    EXPECT_FALSE(ad.isReady());
}

TEST_F(AdsFixture, InterstitialGoneBeforeTheAnswerHearsNothing)
{
    auto ad = std::make_unique<kit::Interstitial>(interstitialUnit);
    ad->setDelegate(&interstitialEvents);
    ad->loadRequest(kit::AdRequest::request());
    ad.reset();
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(interstitialEvents.events.empty());
}

// Both ways of closing must lead to the same result. They share one presenter, so the second round
// also shows that a dismissed sheet leaves it free to present again.
TEST_F(WindowFixture, InterstitialShowsAsASheetAndCloseDismissesIt)
{
    struct Case {
        const char* name;
        void (*close)(kit::InterstitialViewController& sheet);
    };
    const Case cases[] = {
        { "tapClose", [](kit::InterstitialViewController& sheet) { sheet.tapClose(); } },
        { "ClickTheButtonWidget",
            [](kit::InterstitialViewController& sheet) {
                // Clicking the real Qt button tests the connection from the widget to the
                // dismissal, which calling tapClose directly would bypass. A failed ASSERT in here
                // leaves only this lambda, not the test.
                auto* button = qobject_cast<QAbstractButton*>(sheet.closeButton()->widget());
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), QString::fromUtf8("✕"));
                button->click();
            } },
    };
    for (const Case& c : cases) {
        auto ad = readyInterstitial();
        ad->presentFromRootViewController(*presenter);
        // Only the first callback has come so far, and it saw no sheet, so it ran before the sheet
        // went up.
        EXPECT_EQ(interstitialEvents.events, (std::vector<std::string> { "willPresent no-sheet" })) << c.name;
        EXPECT_FALSE(ad->isReady()) << c.name;
        EXPECT_TRUE(ad->hasBeenUsed()) << c.name;

        kit::InterstitialViewController* sheet = presentedSheet();
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(sheet->modalPresentationStyle(), kit::ModalPresentationStyle::OverFullScreen);
        EXPECT_TRUE(sheet->isAppeared()) << c.name;
        EXPECT_EQ(sheet->view()->frame(), window.bounds()) << c.name;
        EXPECT_TRUE(sheet->view()->isDescendantOf(window.rootView())) << c.name;
        ASSERT_NE(sheet->creativeView(), nullptr);
        EXPECT_EQ(sheet->creativeView()->creativeName(), "interstitial-test");
        EXPECT_EQ(sheet->creativeView()->frame(), window.bounds()) << c.name;
        EXPECT_TRUE(sheet->creativeView()->drawsCreativeFile());
        // 375 * 667 / 4 is 62531, so at least a quarter of the sheet must be inked.
        EXPECT_GT(inkedPixels(sheet->view()->widget()), 375 * 667 / 4) << c.name;
        // The close button sits at the top trailing corner, over the creative.
        kit::Rect close = sheet->closeButton()->frame();
        // With a width of 375 the button must begin beyond about 281, and with a height of 667 it
        // must end above about 111.
        EXPECT_GT(close.minX(), window.bounds().width() * 3 / 4) << c.name;
        EXPECT_LE(close.maxX(), window.bounds().width()) << c.name;
        EXPECT_LT(close.maxY(), window.bounds().height() / 6) << c.name;
        // The last subview is drawn on top. Were the creative added after the button, it would
        // cover the button, since it fills the whole window.
        EXPECT_EQ(sheet->view()->subviews().back().get(), sheet->closeButton()) << c.name;
        EXPECT_TRUE(sheet->closeButton()->isVisibleOnScreen()) << c.name;

        interstitialEvents.events.clear();
        // The sheet pointer is only borrowed from the presenter, so nothing uses it once the close
        // has run.
        c.close(*sheet);
        EXPECT_EQ(presenter->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(interstitialEvents.events, (std::vector<std::string> { "didDismiss no-sheet" })) << c.name;
        EXPECT_FALSE(ad->isReady()) << c.name;
        EXPECT_TRUE(ad->hasBeenUsed()) << c.name;
        interstitialEvents.events.clear();
    }
}

TEST_F(WindowFixture, CloseButtonFollowsTheTrailingEdgeWhenRightToLeft)
{
    // The direction is forced before the sheet is created, so its layout is right-to-left from the
    // start.
    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    auto ad = readyInterstitial();
    ad->presentFromRootViewController(*presenter);
    kit::InterstitialViewController* sheet = presentedSheet();
    ASSERT_NE(sheet, nullptr);
    // The widget's geometry is checked here because it shows where Qt really places the button.
    // Trailing now means left: the right edge must lie below 93 (375 / 4) and the bottom below 111
    // (667 / 6).
    QWidget* close = sheet->closeButton()->widget();
    EXPECT_LT(close->geometry().right(), 375 / 4);
    EXPECT_LT(close->geometry().bottom(), 667 / 6);
    sheet->tapClose();
}

TEST_F(WindowFixture, PresentingAnAdThatIsNotReadyDoesNothing)
{
    struct Case {
        const char* name;
        void (*prepare)(kit::Interstitial& ad, kit::ViewController& from);
    };
    const Case cases[] = {
        { "NeverLoaded", [](kit::Interstitial&, kit::ViewController&) {} },
        { "LoadNotYetAnswered",
            [](kit::Interstitial& ad, kit::ViewController&) { ad.loadRequest(kit::AdRequest::request()); } },
        { "AlreadyShown",
            [](kit::Interstitial& ad, kit::ViewController& from) {
                // This case takes the ad through its whole life, load, answer, presentation and
                // close, so that the attempt under test is a second showing.
                ad.loadRequest(kit::AdRequest::request());
                kit::MainQueue::main().runPending();
                ad.presentFromRootViewController(from);
                dynamic_cast<kit::InterstitialViewController&>(*from.presentedViewController()).tapClose();
            } },
    };
    for (const Case& c : cases) {
        kit::Interstitial ad(interstitialUnit);
        // Preparation comes before the delegate and the log capture are set, so the events and log
        // lines of a legitimate first showing do not count against the refused one.
        c.prepare(ad, *presenter);
        ad.setDelegate(&interstitialEvents);
        testing_support::LogCapture log;
        ad.presentFromRootViewController(*presenter);
        EXPECT_EQ(presenter->presentedViewController(), nullptr) << c.name;
        EXPECT_TRUE(interstitialEvents.events.empty()) << c.name;
        EXPECT_EQ(log.platformLog().size(), 1u) << c.name;
        // In the "LoadNotYetAnswered" case the answer is still queued. It is let through while the
        // ad exists, and the event it causes is cleared so that the next case starts empty.
        kit::MainQueue::main().runPending();
        interstitialEvents.events.clear();
    }
}

TEST_F(WindowFixture, ReadyAdIsKeptWhileThePresenterShowsAnotherScreen)
{
    auto ad = readyInterstitial();
    auto other = std::make_shared<kit::ViewController>();
    presenter->presentViewController(other, false);
    testing_support::LogCapture log;
    // The presenter is already showing another screen, so this attempt is refused: the other
    // screen stays and one line is logged. The same ad is presented successfully once that screen
    // is dismissed.
    ad->presentFromRootViewController(*presenter);
    EXPECT_EQ(presenter->presentedViewController(), other.get());
    EXPECT_EQ(log.platformLog().size(), 1u);
    EXPECT_TRUE(ad->isReady()) << "the ad is not used up by a refused presentation";
    EXPECT_TRUE(interstitialEvents.events.empty());
    presenter->dismissViewControllerAnimated(false);
    ad->presentFromRootViewController(*presenter);
    EXPECT_NE(presentedSheet(), nullptr);
    presentedSheet()->tapClose();
}

// A screen that is not on screen shows no ad and keeps none: the ad stays ready and the screen presents later.
TEST_F(WindowFixture, ReadyAdIsKeptWhenThePresenterIsNotInTheWindow)
{
    auto ad = readyInterstitial();
    // This controller is never put into a window, which alone is enough for the presentation to be
    // refused.
    auto offScreen = std::make_shared<kit::ViewController>();
    testing_support::LogCapture log;
    ad->presentFromRootViewController(*offScreen);
    EXPECT_EQ(offScreen->presentedViewController(), nullptr);
    EXPECT_EQ(log.platformLog().size(), 1u);
    EXPECT_TRUE(ad->isReady());
    EXPECT_TRUE(interstitialEvents.events.empty());
    ad->presentFromRootViewController(*presenter);
    ASSERT_NE(presentedSheet(), nullptr);
    presentedSheet()->tapClose();
}

TEST_F(WindowFixture, SheetOutlivingItsInterstitialClosesQuietly)
{
    auto ad = readyInterstitial();
    ad->presentFromRootViewController(*presenter);
    kit::InterstitialViewController* sheet = presentedSheet();
    ASSERT_NE(sheet, nullptr);
    interstitialEvents.events.clear();
    // The presenter keeps the sheet alive, so the sheet pointer stays good after the interstitial
    // is gone. Closing must still dismiss the sheet, but there is no longer an ad to report it to
    // the delegate.
    ad.reset();
    sheet->tapClose();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(interstitialEvents.events.empty());
    // A sheet that is not presented ignores close.
    kit::InterstitialViewController loose;
    loose.tapClose();
}

// The serving adapter

TEST_F(AdsFixture, InjectedAdapterAnswersWhenItChooses)
{
    auto adapter = injectHeldAdapter();
    auto banner = configuredBanner();
    auto bannerRequest = kit::AdRequest::request();
    bannerRequest->setTestDevices({ kit::AdSimulatorID });
    banner->loadRequest(bannerRequest);
    kit::Interstitial ad(interstitialUnit);
    ad.setDelegate(&interstitialEvents);
    auto adRequest = kit::AdRequest::request();
    ad.loadRequest(adRequest);

    // The calls are listed in the order of the loadRequest calls, banner first. The request checks
    // compare pointers, so the adapter must receive the caller's own object and not a copy.
    ASSERT_EQ(adapter->calls.size(), 2u);
    EXPECT_EQ(adapter->calls[0].adUnitID, bannerUnit);
    EXPECT_EQ(adapter->calls[0].kind, kit::AdKind::Banner);
    EXPECT_EQ(adapter->calls[0].request, bannerRequest);
    EXPECT_EQ(adapter->calls[1].adUnitID, interstitialUnit);
    EXPECT_EQ(adapter->calls[1].kind, kit::AdKind::Interstitial);
    EXPECT_EQ(adapter->calls[1].request, adRequest);

    // Nothing happens while the adapter holds its answers, however long the queue runs.
    kit::MainQueue::main().advance(60);
    EXPECT_FALSE(banner->hasAd());
    EXPECT_FALSE(ad.isReady());
    EXPECT_TRUE(bannerEvents.events.empty());
    EXPECT_TRUE(interstitialEvents.events.empty());

    // A later answer goes straight through; this one names no adapter class.
    adapter->calls[1].completion(kit::AdResponse::success());
    // The interstitial asked second but is answered first, which shows that an answer finds its ad
    // through its own completion and not through its place in the order.
    EXPECT_TRUE(ad.isReady());
    EXPECT_EQ(ad.adNetworkClassName(), std::nullopt);
    EXPECT_EQ(interstitialEvents.events, (std::vector<std::string> { "receive ready=1" }));
    adapter->calls[0].completion(kit::AdResponse::success("ThirdPartyAdapter"));
    EXPECT_TRUE(banner->hasAd());
    EXPECT_EQ(bannerEvents.events, (std::vector<std::string> { "receive hasAd=1" }));

    // A second answer to the same request is ignored.
    adapter->calls[1].completion(kit::AdResponse::success("Again"));
    // Had the second answer been taken, the class name would now be "Again".
    EXPECT_EQ(ad.adNetworkClassName(), std::nullopt);
    EXPECT_EQ(interstitialEvents.events.size(), 1u);

    // Restoring the default serves the test creatives again.
    kit::AdAdapter::setAdapterForTesting(nullptr);
    kit::Interstitial next(interstitialUnit);
    next.loadRequest(kit::AdRequest::request());
    kit::MainQueue::main().runPending();
    EXPECT_EQ(next.adNetworkClassName(), std::optional<std::string>("KitTestCreativeAdapter"));
    // The held adapter's count stays at two, so the new interstitial was served by the default
    // adapter alone.
    EXPECT_EQ(adapter->calls.size(), 2u);
}

TEST_F(AdsFixture, AdapterFailureReachesTheDelegates)
{
    auto adapter = injectHeldAdapter();
    auto banner = configuredBanner();
    banner->loadRequest(kit::AdRequest::request());
    kit::Interstitial ad(interstitialUnit);
    ad.setDelegate(&interstitialEvents);
    ad.loadRequest(kit::AdRequest::request());
    ASSERT_EQ(adapter->calls.size(), 2u);
    // The loop holds references into the adapter's list. That works because the delegates here
    // only record: a new load started from a callback would append to the vector and could
    // invalidate them.
    for (auto& call : adapter->calls)
        call.completion(kit::AdResponse::failure("No ad to show."));
    EXPECT_EQ(bannerEvents.events, (std::vector<std::string> { "fail: No ad to show." }));
    EXPECT_EQ(interstitialEvents.events, (std::vector<std::string> { "fail: No ad to show." }));
    EXPECT_FALSE(banner->hasAd());
    EXPECT_FALSE(ad.isReady());
    EXPECT_EQ(ad.adNetworkClassName(), std::nullopt);
}

TEST_F(AdsFixture, AnAdapterThatAnswersAtOnceStillAnswersLater)
{
    auto adapter = injectHeldAdapter();
    // The completion now runs while loadRequest is still on the stack. The ads must hold such an
    // answer back until the queue runs, whereas an answer given after loadRequest has returned
    // takes effect directly.
    adapter->answerAtOnce = kit::AdResponse::success("QuickAdapter");
    auto banner = configuredBanner();
    banner->loadRequest(kit::AdRequest::request());
    kit::Interstitial ad(interstitialUnit);
    ad.setDelegate(&interstitialEvents);
    ad.loadRequest(kit::AdRequest::request());
    EXPECT_FALSE(banner->hasAd());
    EXPECT_FALSE(ad.isReady());
    EXPECT_TRUE(bannerEvents.events.empty());
    EXPECT_TRUE(interstitialEvents.events.empty());

    kit::MainQueue::main().runPending();
    EXPECT_TRUE(banner->hasAd());
    EXPECT_TRUE(ad.isReady());
    EXPECT_EQ(ad.adNetworkClassName(), std::optional<std::string>("QuickAdapter"));
    // Exactly one event each: an immediate answer is postponed, not delivered once now and once
    // again from the queue.
    EXPECT_EQ(bannerEvents.events.size(), 1u);
    EXPECT_EQ(interstitialEvents.events.size(), 1u);
}

} // namespace
