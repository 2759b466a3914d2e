// The web view and its scroll view: pictures of each format shown and fitted, HTML and text pages whose
// links load through the delegate, the failures with their error codes, cancels, the disk cache, and the
// storyboard builder. Every load is served by a local HTTP server.
#include "kit/ui/WebView.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/qt/StoryboardViews.h"
#include "kit/ui/ScrollView.h"

#include "tests/kit/ui/SamplePictures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::WebViewNavigationType;
using testing_support::LocalHttpServer;

// Everything the web view told its delegate, in order.
struct RecordingDelegate : kit::WebViewDelegate {
    std::vector<std::string> events;
    std::vector<WebViewNavigationType> navigationTypes;
    std::vector<std::string> askedAddresses;
    std::vector<int> errorCodes;
    // The reply to each shouldStart question; a test sets it to false to refuse loads from then
    // on.
    bool answer = true;
    int finished = 0;
    std::function<void(kit::WebView&)> onStart; // runs inside webViewDidStartLoad

    bool shouldStartLoadWithRequest(kit::WebView&, const kit::URLRequest& request,
        WebViewNavigationType navigationType) override
    {
        // Recorded before the answer is returned, so a refused request still appears in the events
        // and the asked addresses.
        events.push_back("shouldStart");
        navigationTypes.push_back(navigationType);
        askedAddresses.push_back(request.url().absoluteString());
        return answer;
    }
    void webViewDidStartLoad(kit::WebView& webView) override
    {
        // The event goes in before the hook runs, so a failure caused by stopping inside the hook
        // is listed after its didStart.
        events.push_back("didStart");
        if (onStart)
            onStart(webView);
    }
    void webViewDidFinishLoad(kit::WebView&) override
    {
        events.push_back("didFinish");
        ++finished;
    }
    void didFailLoadWithError(kit::WebView&, const kit::Error& error) override
    {
        events.push_back("didFail");
        // Checked at each failure, which lets the tests compare bare codes without repeating the
        // domain.
        EXPECT_EQ(error.domain(), kit::NSURLErrorDomain);
        errorCodes.push_back(error.code());
    }

    // Loads that ended, either way. A refused request has no end, so tests of refusals must settle
    // instead of waiting for this count to rise.
    int ends() const { return finished + static_cast<int>(errorCodes.size()); }
};

using Events = std::vector<std::string>;
// The complete event list of one load that was let through. Comparing the whole list also catches
// a step reported twice.
const Events loaded { "shouldStart", "didStart", "didFinish" };
const Events failed { "shouldStart", "didStart", "didFail" };

std::string asBody(const std::vector<std::uint8_t>& bytes)
{
    // Built from the byte range and not from a C string, so zero bytes inside a picture are kept.
    return std::string(bytes.begin(), bytes.end());
}

// A picture of one colour in a format that Qt writes.
std::string solidPicture(int width, int height, QColor color, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes into `bytes` without owning it, so `bytes` has to be declared first and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when Qt has no writer for the format. The message then names the format, which
    // explains the decoding failure that would follow from the empty body.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes.toStdString();
}

// Compares channel by channel, since JPEG compression and scaling shift colours a little. With the
// default tolerance a red of 189 matches 200, and 187 does not.
bool near(QColor actual, QColor expected, int tolerance = 12)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

const QColor white(255, 255, 255);
const QColor teal(0, 136, 168); // samplePng's and the sample SVG's colour

// Gives each test its own server, recording delegate and 200 by 100 web view. Members are
// destroyed in reverse order, so the view goes before the delegate it reports to and before the
// server; keep them declared in this order.
class WebViewTest : public testing::Test {
protected:
    void SetUp() override { webView->setDelegate(&delegate); }

    static kit::URLRequest request(const std::string& address, double timeout = kit::URLRequest::defaultTimeoutInterval)
    {
        auto url = kit::URL::URLWithString(address);
        EXPECT_TRUE(url) << address;
        // A bad address has already failed the expectation above; the stand-by address lets the
        // test run on without reading an empty optional. The protocol's cache policy lets the disk
        // cache answer, which the caching tests rely on.
        return kit::URLRequest(url.value_or(*kit::URL::URLWithString("http://invalid.test/")),
            kit::URLRequest::CachePolicy::UseProtocolCachePolicy, timeout);
    }

    // Serves the response at the path (unique per test, so that no cached answer of another test is used).
    std::string serve(const std::string& name, LocalHttpServer::Response response)
    {
        // The Center case of FitsThePictureWhenAsked is served at /FitsThePictureWhenAsked/Center.
        // Everything a test serves thus shares one folder, against which relative links in its
        // pages resolve.
        std::string path
            = std::string("/") + testing::UnitTest::GetInstance()->current_test_info()->name() + "/" + name;
        server.serve(path, std::move(response));
        return server.url(path);
    }

    // Loads and waits until the delegate has heard of one more end.
    void loadAndWait(const std::string& address)
    {
        // Counted before the request is made, so several loads can follow each other in one test,
        // each waiting for one end more than there were.
        int before = delegate.ends();
        webView->loadRequest(request(address));
        waitForEnds(before + 1);
    }

    // Waits until the delegate has heard of `loads` ends in all, then runs what else is due, so that one end
    // too many would show.
    void waitForEnds(int loads)
    {
        // Waits for at least the wanted number, so an extra end can't make the wait hang; the
        // caller's comparison finds it. A wait that fails is noted, and the test goes on to report
        // what did arrive.
        EXPECT_TRUE(testing_support::pumpUntil([&] { return delegate.ends() >= loads; }));
        settle();
    }

    // Qt's events can put blocks on the main queue, and those blocks can post further Qt events,
    // so the queue is run between two rounds of events.
    static void settle()
    {
        testing_support::pumpEvents();
        kit::MainQueue::main().runPending();
        testing_support::pumpEvents();
    }

    // Draws the widget afresh at each call. Coordinates are physical, from the top left corner,
    // whichever direction the view has.
    QColor pixelAt(int x, int y) const { return webView->widget()->grab().toImage().pixelColor(x, y); }

    // Null when the view holds no text browser, so tests assert on it before use.
    QTextBrowser* browser() const { return webView->widget()->findChild<QTextBrowser*>(); }

    LocalHttpServer server;
    RecordingDelegate delegate;
    std::unique_ptr<kit::WebView> webView = std::make_unique<kit::WebView>(kit::Rect::make(0, 0, 200, 100));
};

// Fixes the starting state that failed and refused loads are later compared with: no content, a
// zero content size and no request.
TEST_F(WebViewTest, NothingIsShownBeforeALoad)
{
    EXPECT_EQ(webView->content(), kit::WebView::Content::None);
    EXPECT_EQ(webView->scrollView()->contentSize(), (kit::Size { 0, 0 }));
    EXPECT_EQ(webView->scrollView()->frame(), webView->bounds());
    EXPECT_FALSE(webView->isLoading());
    EXPECT_FALSE(webView->request());
}

// As on the platform, a load is reported step by step on later turns of the main queue, so that a delegate
// set right after loadRequest (as the picture screens do) hears of the first load from its question on.
TEST_F(WebViewTest, ReportsEachStepOnALaterTurnInOrder)
{
    // The last flag makes the server hold its answer until releaseHeld(), which gives the test
    // time to look at the load between its start and its end.
    server.serve("/slow.png", { 200, "image/png", testing_support::samplePng(), {}, false, true });
    // The load is requested with no delegate at all. The one set two lines later still gets the
    // question, so the delegate is looked up when the step runs, not when the load is asked for.
    webView->setDelegate(nullptr);
    webView->loadRequest(request(server.url("/slow.png")));
    webView->setDelegate(&delegate);
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_TRUE(webView->isLoading());
    EXPECT_FALSE(webView->request()); // not yet let through

    // One run of the queue carries the load through both the question and the start; the answer
    // itself needs Qt's events.
    kit::MainQueue::main().runPending();
    EXPECT_EQ(delegate.events, (Events { "shouldStart", "didStart" }));
    ASSERT_TRUE(webView->request());
    // The request has to be at the server before the quiet period means anything; otherwise the
    // missing end could just be a request not yet sent.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount() == 1; }));
    settle();
    EXPECT_EQ(delegate.events.size(), 2u); // the picture is held back: no end yet

    server.releaseHeld();
    waitForEnds(1);
    EXPECT_EQ(delegate.events, loaded);
}

// A request still waiting for its question is simply dropped. It never started, so it gets no
// question, no cancel error and no network request, unlike a running load that is replaced.
TEST_F(WebViewTest, ARequestMadeBeforeTheQuestionReplacesTheOneWaiting)
{
    std::string first = serve("first.png", { 200, "image/png", testing_support::samplePng(10, 10), {} });
    std::string second = serve("second.png", { 200, "image/png", testing_support::samplePng(64, 48), {} });
    webView->loadRequest(request(first));
    webView->loadRequest(request(second));
    waitForEnds(1);

    EXPECT_EQ(delegate.events, loaded);
    EXPECT_EQ(delegate.askedAddresses, std::vector { second });
    EXPECT_EQ(server.requestCount(), 1);
    // The two pictures differ in size, so the size tells which of them is shown.
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
}

TEST_F(WebViewTest, ShowsPicturesOfEachFormat)
{
    struct Case {
        const char* name;
        std::string contentType;
        std::string body;
        kit::Size size;
        QColor color;
    };
    // Each case expects the picture's own pixel size, whatever the view's size. The colour is
    // measured at the middle of the view, where a centred picture lies at any scale.
    const Case cases[] = {
        { "Png", "image/png", testing_support::samplePng(64, 48), { 64, 48 }, teal },
        { "Jpeg", "image/jpeg", solidPicture(40, 30, QColor(200, 40, 40), "JPEG"), { 40, 30 }, QColor(200, 40, 40) },
        { "Gif", "image/gif", asBody(sample_pictures::gifPicture()), { 3, 2 }, QColor(255, 0, 0) },
        { "Webp", "image/webp", solidPicture(20, 10, QColor(30, 160, 60), "WEBP"), { 20, 10 }, QColor(30, 160, 60) },
        { "Svg", "image/svg+xml", asBody(sample_pictures::svgPicture()), { 30, 20 }, teal },
        { "Bmp", "image/bmp", solidPicture(20, 10, QColor(30, 60, 200), "BMP"), { 20, 10 }, QColor(30, 60, 200) },
        { "Tiff", "image/tiff", solidPicture(20, 10, QColor(200, 160, 0), "TIFF"), { 20, 10 }, QColor(200, 160, 0) },
        { "Ico", "image/x-icon", solidPicture(16, 16, QColor(90, 20, 120), "ICO"), { 16, 16 }, QColor(90, 20, 120) },
        // Far more pixels than Qt decodes by default: it is decoded at the size it is drawn.
        { "PngOf8000By8000", "image/png", testing_support::solidPng(8000, 8000), { 8000, 8000 }, teal },
        // The body decides, as for a picture from a server that does not name its type.
        { "PngServedAsOctetStream", "application/octet-stream", testing_support::samplePng(10, 10), { 10, 10 }, teal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place clears the records but keeps the delegate's address, so a view that
        // points to it still reaches the same object.
        delegate = {};
        webView = std::make_unique<kit::WebView>(kit::Rect::make(0, 0, 200, 100));
        webView->setDelegate(&delegate);
        // Fitting enlarges or shrinks to the view: the 3 by 2 GIF is limited by its height, 100 /
        // 2 = 50 times, and is drawn 150 by 100.
        webView->setContentMode(kit::ViewContentMode::ScaleAspectFit);
        std::string address = serve(c.name, { 200, c.contentType, c.body, {} });

        webView->loadRequest(request(address));
        // Nothing is told inside the call: every step comes on a later turn of the main queue.
        EXPECT_TRUE(delegate.events.empty());
        EXPECT_TRUE(webView->isLoading());
        waitForEnds(1);

        EXPECT_EQ(delegate.events, loaded);
        // A load the program asks for has the type Other; link taps and reloads have types of
        // their own.
        EXPECT_EQ(delegate.navigationTypes, std::vector { WebViewNavigationType::Other });
        EXPECT_FALSE(webView->isLoading());
        ASSERT_TRUE(webView->request());
        EXPECT_EQ(webView->request()->url().absoluteString(), address);
        EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
        EXPECT_EQ(webView->pictureSize(), c.size);
        // The content size stays in the picture's own pixels even though it is drawn fitted: the
        // scale is held in the zoom alone.
        EXPECT_EQ(webView->scrollView()->contentSize(), c.size);
        EXPECT_EQ(webView->pageText(), "");
        EXPECT_TRUE(near(pixelAt(100, 50), c.color)) << pixelAt(100, 50).name().toStdString();
    }
}

// A huge picture is drawn from pixels decoded at the size it is shown, not at its own.
TEST_F(WebViewTest, DecodesALargePictureAtTheSizeItIsDrawn)
{
    webView->setContentMode(kit::ViewContentMode::ScaleAspectFit);
    loadAndWait(serve("large.png", { 200, "image/png", testing_support::solidPng(8000, 8000), {} }));

    ASSERT_EQ(delegate.events, loaded);
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 8000, 8000 }));
    // The height is the tighter limit: 100 / 8000 = 0.0125 against 200 / 8000 = 0.025 for the
    // width. The picture is drawn 100 by 100 from x = 50 to 150, so x = 100 falls on it and x = 20
    // beside it.
    EXPECT_NEAR(webView->scrollView()->zoomScale(), 100.0 / 8000, 1e-9);
    EXPECT_TRUE(near(pixelAt(100, 50), teal));
    EXPECT_TRUE(near(pixelAt(20, 50), white));
}

// A served SVG draws only what it holds: an image that points at a file or at another address draws nothing
// and is never fetched; an embedded picture is drawn.
TEST_F(WebViewTest, AnSvgDrawsOnlyWhatItContains)
{
    // The same red picture is put on disk and on the server, so any red at the middle would mean
    // that a reference out of the SVG had been followed.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    std::string file = testing_support::temporaryHome() + "/red.png";
    ASSERT_TRUE(red.save(QString::fromStdString(file), "PNG"));
    std::string redAddress = serve("red.png", { 200, "image/png", solidPicture(8, 8, QColor(220, 0, 0), "PNG"), {} });
    QByteArray embedded = QByteArray::fromStdString(solidPicture(8, 8, QColor(0, 160, 0), "PNG")).toBase64();
    struct Case {
        const char* name;
        std::string href;
        QColor drawn;
    };
    // The relative address names the served picture as well, because the SVG lies in the same test
    // folder. The request count at the end therefore covers both network cases.
    const Case cases[] = {
        { "FileUrl", "file://" + file, white },
        { "AbsolutePath", file, white },
        { "OtherAddress", redAddress, white },
        { "RelativeAddress", "red.png", white },
        { "EmbeddedPicture", "data:image/png;base64," + embedded.toStdString(), QColor(0, 160, 0) },
    };
    for (bool xlink : { false, true }) {
        for (const Case& c : cases) {
            // Qt's renderer here draws an image only from xlink:href, so an embedded one is drawn only there.
            if (!xlink && c.drawn != white)
                continue;
            // The suffix gives each spelling a path of its own, so the second round can't be
            // answered with the SVG cached in the first.
            std::string name = std::string(c.name) + (xlink ? "AsXlink" : "");
            SCOPED_TRACE(name);
            delegate = {};
            webView = std::make_unique<kit::WebView>(kit::Rect::make(0, 0, 200, 100));
            webView->setDelegate(&delegate);
            std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )")
                + R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="100">)" + "<image "
                + (xlink ? "xlink:href" : "href") + "=\"" + c.href + R"(" width="200" height="100"/></svg>)";
            // The image box covers the whole view, so even a square picture kept in proportion,
            // 100 by 100 in the middle, reaches the pixel checked below.
            loadAndWait(serve(name + ".svg", { 200, "image/svg+xml", svg, {} }));

            ASSERT_EQ(delegate.events, loaded);
            EXPECT_TRUE(near(pixelAt(100, 50), c.drawn)) << pixelAt(100, 50).name().toStdString();
        }
    }
    // Lets a late fetch reach the server before its requests are counted.
    settle();
    EXPECT_EQ(server.requestCount(std::string("/") + testing::UnitTest::GetInstance()->current_test_info()->name()
                  + "/red.png"),
        0);
}

// A page is laid out whole, so one far larger than any page of the app is refused before it is read.
TEST_F(WebViewTest, APageOverItsCapFailsBeforeItIsLaidOut)
{
    // The body alone is 2 x 1024 x 1024 = 2,097,152 letters, all valid HTML, so its length is the
    // one reason to refuse it.
    std::string page = "<html><body>" + std::string(2 * 1024 * 1024, 'a') + "</body></html>";
    loadAndWait(serve("huge.html", { 200, "text/html", page, {} }));

    // The size is known once the load is under way, so the delegate hears of the start first and
    // then of a failure.
    EXPECT_EQ(delegate.events, failed);
    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorDataLengthExceedsMaximum });
    EXPECT_EQ(webView->content(), kit::WebView::Content::None);
}

TEST_F(WebViewTest, FitsThePictureWhenAsked)
{
    struct Case {
        const char* name;
        kit::ViewContentMode mode;
        bool scalesPageToFit;
        int width, height;
        double zoom;
        // A point that the picture covers and one that stays white, in the 200 by 100 view.
        QPoint covered, uncovered;
    };
    using Mode = kit::ViewContentMode;
    // At 100 / 48 the picture is 133.3 wide and starts at x = 33.3, so x = 40 is covered and x =
    // 30 is white. The wide one, at 200 / 4000 = 0.05, is 200 by 10 and covers y from 45 to 55.
    // Unfitted, 64 by 48 covers x from 68 to 132 and y from 26 to 74, which puts (70, 30) and
    // (130, 70) just inside opposite corners.
    const Case cases[] = {
        // 64x48 fitted into 200x100 is 133x100, centred.
        { "AspectFitGrowsToTheHeight", Mode::ScaleAspectFit, false, 64, 48, 100.0 / 48, { 40, 5 }, { 30, 50 } },
        { "ScalesPageToFit", Mode::ScaleToFill, true, 64, 48, 100.0 / 48, { 40, 5 }, { 30, 50 } },
        // A wide picture fits below the usual minimum zoom.
        { "WidePictureShrinksToTheWidth", Mode::ScaleAspectFit, false, 4000, 200, 200.0 / 4000, { 2, 50 },
            { 100, 40 } },
        // Without fitting the picture keeps its pixel size, centred.
        { "CenterKeepsThePixelSize", Mode::Center, false, 64, 48, 1, { 70, 30 }, { 60, 50 } },
        { "ScaleToFillWithoutFitKeepsThePixelSize", Mode::ScaleToFill, false, 64, 48, 1, { 130, 70 }, { 100, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = {};
        webView = std::make_unique<kit::WebView>(kit::Rect::make(0, 0, 200, 100));
        webView->setDelegate(&delegate);
        webView->setContentMode(c.mode);
        // Either setting is enough to fit the picture: the ScalesPageToFit case keeps ScaleToFill
        // and still expects the fitted zoom.
        webView->setScalesPageToFit(c.scalesPageToFit);

        loadAndWait(serve(c.name, { 200, "image/png", testing_support::samplePng(c.width, c.height), {} }));

        ASSERT_EQ(delegate.events, loaded);
        EXPECT_NEAR(webView->scrollView()->zoomScale(), c.zoom, 1e-9);
        EXPECT_EQ(webView->scrollView()->contentSize(), (kit::Size { double(c.width), double(c.height) }));
        EXPECT_TRUE(near(pixelAt(c.covered.x(), c.covered.y()), teal));
        EXPECT_TRUE(near(pixelAt(c.uncovered.x(), c.uncovered.y()), white));
    }
}

// The fit is worked out again when the mode or the frame changes, with no new load.
TEST_F(WebViewTest, FittingFollowsTheModeAndTheFrame)
{
    loadAndWait(serve("picture.png", { 200, "image/png", testing_support::samplePng(64, 48), {} }));
    EXPECT_EQ(webView->scrollView()->zoomScale(), 1);

    webView->setContentMode(kit::ViewContentMode::ScaleAspectFit);
    EXPECT_NEAR(webView->scrollView()->zoomScale(), 100.0 / 48, 1e-9);

    webView->setFrame(kit::Rect::make(0, 0, 96, 300));
    EXPECT_EQ(webView->scrollView()->frame(), webView->bounds());
    // In the 96 by 300 frame the width is the limit: 96 / 64 = 1.5 against 300 / 48 = 6.25.
    // Before, the height was.
    EXPECT_NEAR(webView->scrollView()->zoomScale(), 96.0 / 64, 1e-9);

    webView->setContentMode(kit::ViewContentMode::ScaleToFill);
    // Leaving the fitting mode goes back to the pixel size instead of keeping the last fitted
    // zoom.
    EXPECT_EQ(webView->scrollView()->zoomScale(), 1);
}

// The definition screen zooms a loaded picture to the view's width; the zoom then stays the app's own.
TEST_F(WebViewTest, TheAppsZoomToTheWidthTakesEffect)
{
    webView->setContentMode(kit::ViewContentMode::ScaleAspectFit);
    loadAndWait(serve("picture.png", { 200, "image/png", testing_support::samplePng(64, 48), {} }));
    kit::ScrollView* scroll = webView->scrollView();

    // The content size is unscaled, so this division gives the zoom directly: 200 / 64 = 3.125.
    // That is above the fitted 2.083, so the zoom range of a fitted picture has to reach beyond
    // its fit.
    scroll->setZoomScale(webView->bounds().width() / scroll->contentSize().width, true);

    EXPECT_NEAR(scroll->zoomScale(), 200.0 / 64, 1e-9);
    EXPECT_TRUE(scroll->lastChangeAnimated());
    // 200x150 now: it covers the view's corners, and the offset may move it up to 50 points.
    EXPECT_TRUE(near(pixelAt(2, 2), teal));
    // The zoomed height is 48 x 3.125 = 150 in a view 100 high, so the 500 asked for is held to
    // 50.
    scroll->setContentOffset({ 0, 500 }, false);
    EXPECT_EQ(scroll->contentOffset(), (kit::Point { 0, 50 }));
    EXPECT_FALSE(scroll->lastChangeAnimated());
    // Fitting to the new frame would give 120 / 48 = 2.5. The zoom stays at 3.125 because one set
    // by the app is no longer replaced by the fit.
    webView->setFrame(kit::Rect::make(0, 0, 200, 120));
    EXPECT_NEAR(scroll->zoomScale(), 200.0 / 64, 1e-9);
}

// The picture covers x from 68 to 132 when centred. Kept to the left edge it would colour x = 60,
// and kept to the right edge x = 140, so the two white points rule out both.
TEST_F(WebViewTest, RightToLeftViewsCentreThePictureToo)
{
    webView->setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    loadAndWait(serve("picture.png", { 200, "image/png", testing_support::samplePng(64, 48), {} }));

    EXPECT_TRUE(near(pixelAt(100, 50), teal));
    EXPECT_TRUE(near(pixelAt(60, 50), white));
    EXPECT_TRUE(near(pixelAt(140, 50), white));
}

TEST_F(WebViewTest, FailuresReachTheDelegateOnceWithTheirCode)
{
    struct Case {
        const char* name;
        // A function, so that the response is served and the closed port picked when the case
        // runs, not while the table is being built.
        std::function<std::string()> address;
        // In seconds. The silent server gets 0.3 so that the timeout comes quickly; the other
        // cases should fail well before their 60.
        double timeout;
        int code;
    };
    LocalHttpServer::Response silent;
    silent.neverAnswer = true;
    // An error status fails the load even when its body is a readable page, and 404 and 503 lead
    // to different codes. With status 200 the bytes decide: unknown, cut short and empty bodies
    // all count as undecodable.
    const Case cases[] = {
        { "NotFound",
            [this] {
                return serve("missing.png", { 404, "text/html", "<p>gone</p>", {} });
            },
            60, kit::NSURLErrorResourceUnavailable },
        { "ServerError",
            [this] {
                return serve("broken.png", { 503, "text/plain", "busy", {} });
            },
            60, kit::NSURLErrorBadServerResponse },
        { "RefusedConnection",
            [] { return "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/a.png"; }, 60,
            kit::NSURLErrorCannotConnectToHost },
        { "SilentServerTimesOut", [&] { return serve("silent.png", silent); }, 0.3, kit::NSURLErrorTimedOut },
        { "NotAPicture",
            [this] {
                return serve("data.bin", { 200, "application/octet-stream", "\x01\x02garbage", {} });
            },
            60, kit::NSURLErrorCannotDecodeContentData },
        { "TruncatedPicture",
            [this] {
                return serve("cut.png",
                    { 200, "image/png", asBody(sample_pictures::truncatedBy(sample_pictures::pngPicture(), 20)), {} });
            },
            60, kit::NSURLErrorCannotDecodeContentData },
        { "EmptyPicture",
            [this] {
                return serve("empty.png", { 200, "image/png", "", {} });
            },
            60, kit::NSURLErrorCannotDecodeContentData },
        { "UnsupportedScheme", [] { return std::string("ftp://127.0.0.1/a.png"); }, 60, kit::NSURLErrorUnsupportedURL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = {};
        webView = std::make_unique<kit::WebView>(kit::Rect::make(0, 0, 200, 100));
        webView->setDelegate(&delegate);

        webView->loadRequest(request(c.address(), c.timeout));
        // Holds even for the unsupported scheme, which needs no network to be found out: its
        // failure waits for a later turn like the others.
        EXPECT_TRUE(delegate.events.empty());
        waitForEnds(1);

        EXPECT_EQ(delegate.events, failed);
        // Comparing the whole list shows one report per failure, not just that the right code was
        // among them.
        EXPECT_EQ(delegate.errorCodes, std::vector { c.code });
        EXPECT_FALSE(webView->isLoading());
        EXPECT_EQ(webView->content(), kit::WebView::Content::None);
        EXPECT_EQ(webView->scrollView()->contentSize(), (kit::Size { 0, 0 }));
    }
}

// What is shown changes when a load succeeds, not when one starts, so the earlier picture and its
// size outlast a later load's failure.
TEST_F(WebViewTest, AFailedLoadKeepsWhatWasShown)
{
    loadAndWait(serve("picture.png", { 200, "image/png", testing_support::samplePng(64, 48), {} }));
    loadAndWait(serve("missing.png", { 404, "text/plain", "", {} }));

    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorResourceUnavailable });
    EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
}

TEST_F(WebViewTest, ADelegateThatSaysNoStopsTheLoadBeforeTheNetwork)
{
    delegate.answer = false;
    std::string address = serve("picture.png", { 200, "image/png", testing_support::samplePng(), {} });

    webView->loadRequest(request(address));
    // A refused load never ends, so there is no end to wait for; running everything due gives a
    // wrong step the chance to show.
    settle();

    EXPECT_EQ(delegate.events, Events { "shouldStart" });
    EXPECT_EQ(delegate.askedAddresses, std::vector { address });
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(webView->isLoading());
    // The request is taken over when the delegate agrees, so after a refusal the view still has
    // none.
    EXPECT_FALSE(webView->request());
    EXPECT_EQ(webView->content(), kit::WebView::Content::None);
}

// The running load is cancelled when a new one is let through, not when it is asked for. A refusal
// therefore costs the first load nothing, and the view's request stays the first one.
TEST_F(WebViewTest, ARefusedRequestLeavesTheRunningLoadAlone)
{
    std::string first = serve("first.png", { 200, "image/png", testing_support::samplePng(), {} });
    webView->loadRequest(request(first));
    // Running the queue without Qt's events starts the first load but can't deliver its answer, so
    // it is surely still running when the second is asked about.
    kit::MainQueue::main().runPending(); // asked and started
    delegate.answer = false;
    webView->loadRequest(request(serve("second.png", { 200, "image/png", testing_support::samplePng(), {} })));
    waitForEnds(1);

    EXPECT_EQ(delegate.events, (Events { "shouldStart", "didStart", "shouldStart", "didFinish" }));
    EXPECT_EQ(webView->request()->url().absoluteString(), first);
}

// With nobody to ask, the load goes ahead. No ends are counted either, so the test waits for the
// content itself.
TEST_F(WebViewTest, LoadsWithoutADelegate)
{
    webView->setDelegate(nullptr);
    webView->loadRequest(request(serve("picture.png", { 200, "image/png", testing_support::samplePng(64, 48), {} })));

    EXPECT_TRUE(testing_support::pumpUntil([&] { return webView->content() == kit::WebView::Content::Picture; }));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
}

TEST_F(WebViewTest, ASecondLoadCancelsTheFirst)
{
    LocalHttpServer::Response silent;
    silent.neverAnswer = true;
    std::string slow = serve("slow.png", silent);
    std::string fast = serve("fast.png", { 200, "image/png", testing_support::samplePng(64, 48), {} });

    webView->loadRequest(request(slow));
    // Once the server has the request, the first load is truly running. Replaced any earlier, it
    // might still be waiting for its question and be dropped without a cancel.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount() == 1; }));
    webView->loadRequest(request(fast));
    // Two ends are due: the cancel of the first load and the finish of the second.
    waitForEnds(2);

    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorCancelled });
    EXPECT_EQ(delegate.finished, 1);
    // Two questions, two starts and two ends. Just the last of them is pinned below, so the place
    // of the cancel among the second load's steps is left open.
    EXPECT_EQ(delegate.events.size(), 6u);
    EXPECT_EQ(delegate.events.back(), "didFinish");
    EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
    EXPECT_EQ(webView->request()->url().absoluteString(), fast);
    EXPECT_FALSE(webView->isLoading());
}

// A load that has already arrived but not yet been shown is cancelled all the same: its picture never shows.
TEST_F(WebViewTest, ALoadSupersededAfterItsAnswerArrivedStillEndsCancelled)
{
    // The superseded picture is 10 by 10 and the later one 64 by 48, so the final size shows which
    // was kept.
    std::string first = serve("first.png", { 200, "image/png", testing_support::samplePng(10, 10), {} });
    std::string second = serve("second.png", { 200, "image/png", testing_support::samplePng(64, 48), {} });

    webView->loadRequest(request(first));
    kit::MainQueue::main().runPending(); // asked and started
    // Qt events only: the answer arrives and its completion waits on the main queue.
    QDeadlineTimer deadline(5000);
    // The main queue is left alone here, so its pending count rises once the answer's completion
    // is put on it. The five-second deadline ends the loop if no answer comes, and the assertion
    // below then stops the test.
    while (!(server.requestCount() == 1 && kit::MainQueue::main().pendingCount() > 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    ASSERT_GT(kit::MainQueue::main().pendingCount(), 0u);
    webView->loadRequest(request(second));
    // The completion hands the picture to a decoding thread; the second load is let through before the
    // decoded picture can come back, which needs Qt's events.
    kit::MainQueue::main().runPending();
    waitForEnds(2);

    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorCancelled });
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
}

// The view stops counting as loading at once, while the delegate hears of the cancel on a later
// turn, as with the other steps.
TEST_F(WebViewTest, StopLoadingReportsACancel)
{
    LocalHttpServer::Response silent;
    silent.neverAnswer = true;
    webView->loadRequest(request(serve("slow.png", silent)));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount() == 1; }));

    webView->stopLoading();
    EXPECT_FALSE(webView->isLoading());
    waitForEnds(1);

    EXPECT_EQ(delegate.events, failed);
    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorCancelled });
    webView->stopLoading(); // nothing runs: no second end
    settle();
    // The second stop found nothing running, so the number of ends must still be 1 after
    // everything due has run.
    EXPECT_EQ(delegate.ends(), 1);
}

TEST_F(WebViewTest, ALoadStoppedAsItStartsEndsOnceWithoutTheNetwork)
{
    // The hook runs inside didStart, between the delegate's consent and the network request. The
    // load must notice the stop when the delegate returns, or it would still go to the server.
    delegate.onStart = [](kit::WebView& view) { view.stopLoading(); };
    webView->loadRequest(request(serve("picture.png", { 200, "image/png", testing_support::samplePng(), {} })));
    waitForEnds(1);

    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(delegate.events, failed);
    EXPECT_EQ(delegate.errorCodes, std::vector<int> { kit::NSURLErrorCancelled });
    // Zero requests show that the stop took effect before anything was sent, not that an answer
    // was thrown away.
    EXPECT_EQ(server.requestCount(), 0);
}

// Destroying the view is not reported as a cancel. Work still queued for the load must find the
// view gone and call neither it nor the delegate.
TEST_F(WebViewTest, AViewDestroyedWhileLoadingTellsNothing)
{
    LocalHttpServer::Response silent;
    silent.neverAnswer = true;
    webView->loadRequest(request(serve("slow.png", silent)));
    ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount() == 1; }));

    webView.reset();
    settle();

    EXPECT_EQ(delegate.events, (Events { "shouldStart", "didStart" }));
}

TEST_F(WebViewTest, AFreshCachedPictureLoadsTwiceWithOneRequest)
{
    // With max-age=600 the answer stays fresh for ten minutes, so the second load must come from
    // the cache. The delegate still hears of two full loads while the server sees one request.
    std::string address = serve("cached.png",
        { 200, "image/png", testing_support::samplePng(), { { "Cache-Control", "max-age=600" } } });

    loadAndWait(address);
    loadAndWait(address);

    EXPECT_EQ(delegate.finished, 2);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
}

TEST_F(WebViewTest, ReloadAsksTheDelegateAndLoadsAgain)
{
    std::string address
        = serve("fresh.png", { 200, "image/png", testing_support::samplePng(), { { "Cache-Control", "no-store" } } });
    webView->reload(); // nothing shown yet: nothing to reload
    EXPECT_TRUE(delegate.events.empty());

    loadAndWait(address);
    webView->reload();
    // The number is a total for the delegate, so the first load's end is included.
    waitForEnds(2);

    EXPECT_EQ(delegate.navigationTypes, (std::vector { WebViewNavigationType::Other, WebViewNavigationType::Reload }));
    EXPECT_EQ(delegate.askedAddresses, (std::vector { address, address }));
    EXPECT_EQ(delegate.finished, 2);
    EXPECT_EQ(server.requestCount(), 2);
}

// The redirect is followed inside one load: the delegate gets one question, one start and one
// finish, not a set for each address.
TEST_F(WebViewTest, FollowsRedirectsToThePicture)
{
    std::string target = serve("target.png", { 200, "image/png", testing_support::samplePng(64, 48), {} });
    loadAndWait(serve("old.png", { 302, "text/plain", "", { { "Location", target } } }));

    EXPECT_EQ(delegate.events, loaded);
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
}

TEST_F(WebViewTest, ShowsAnHtmlPageWithoutScriptsOrSubresources)
{
    std::string picture = serve("inline.png", { 200, "image/png", testing_support::samplePng(), {} });
    // The script would add a word to the text if it ran, and the image would cause a second
    // request if it were fetched; each leaves a trace the checks below look for.
    std::string page = "<html><head><title>T</title><script>document.write('scripted')</script></head>"
                       "<body><p>Atom <b>nucleus</b></p><img src=\""
        + picture + "\"></body></html>";

    loadAndWait(serve("page.html", { 200, "text/html; charset=utf-8", page, {} }));

    EXPECT_EQ(delegate.events, loaded);
    EXPECT_EQ(webView->content(), kit::WebView::Content::Page);
    // The bold tag falls away without breaking the text, so both words are found with their single
    // space.
    EXPECT_NE(webView->pageText().find("Atom nucleus"), std::string::npos) << webView->pageText();
    EXPECT_EQ(webView->pageText().find("scripted"), std::string::npos);
    EXPECT_EQ(webView->pictureSize(), (kit::Size { 0, 0 }));
    EXPECT_GT(webView->scrollView()->contentSize().height, 0);
    // Gives a request for the image time to reach the server before the count is read.
    settle();
    EXPECT_EQ(server.requestCount(), 1); // the page alone
}

TEST_F(WebViewTest, DecodesPageTextByItsCharset)
{
    struct Case {
        const char* name;
        std::string contentType;
        std::string body;
        std::string text;
    };
    // The text is expected in UTF-8 whatever the page was sent in: byte E9 in Latin-1 becomes é,
    // and EF becomes ï. The charset comes from the header or, for HTML, from its meta tag. The
    // last case sends an empty type, so the page must be recognised from its body.
    const Case cases[] = {
        { "Utf8PlainText", "text/plain; charset=utf-8", "ئەتۆم atom", "ئەتۆم atom" },
        { "Latin1PlainText", "text/plain; charset=ISO-8859-1", "caf\xe9", "café" },
        { "PlainTextWithoutCharsetIsUtf8", "text/plain", "ناوک", "ناوک" },
        { "HtmlMetaCharset", "text/html",
            "<html><head><meta charset=\"iso-8859-1\"></head><body>na\xefve</body></html>", "naïve" },
        { "HtmlWithoutType", "", "<!DOCTYPE html><html><body>sniffed</body></html>", "sniffed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = {};
        loadAndWait(serve(c.name, { 200, c.contentType, c.body, {} }));

        EXPECT_EQ(delegate.events, loaded);
        EXPECT_EQ(webView->content(), kit::WebView::Content::Page);
        EXPECT_EQ(webView->pageText(), c.text);
    }
}

TEST_F(WebViewTest, PageTextFollowsItsOwnDirection)
{
    struct Case {
        const char* name;
        std::string body;
        Qt::LayoutDirection direction;
    };
    // The first letter with a direction decides for the paragraph, so the line that starts with
    // Latin letters runs left to right although Kurdish follows.
    const Case cases[] = {
        // Short lines, so that the side they keep to shows.
        { "Kurdish", "<p>ئەتۆم</p>", Qt::RightToLeft },
        { "English", "<p>atom</p>", Qt::LeftToRight },
        { "LatinFirst", "<p>DNA ترش</p>", Qt::LeftToRight },
    };
    // Whichever direction the view has.
    for (bool rightToLeftView : { false, true }) {
        webView->setSemanticContentAttribute(rightToLeftView ? kit::SemanticContentAttribute::ForceRightToLeft
                                                             : kit::SemanticContentAttribute::ForceLeftToRight);
        for (const Case& c : cases) {
            // The suffix keeps the paths of the two rounds apart, so each round loads its own
            // page.
            std::string name = std::string(c.name) + (rightToLeftView ? "InARightToLeftView" : "");
            SCOPED_TRACE(name);
            delegate = {};
            loadAndWait(serve(name, { 200, "text/html; charset=utf-8", c.body, {} }));
            ASSERT_TRUE(browser());

            QTextBlock block = browser()->document()->firstBlock();
            EXPECT_EQ(block.textDirection(), c.direction);
            ASSERT_TRUE(block.layout() && block.layout()->lineCount() > 0);
            // A right-to-left line keeps to the right edge; a left-to-right one to the left.
            QRectF line = block.layout()->lineAt(0).naturalTextRect();
            double width = browser()->document()->textWidth();
            // A precondition for the side checks: a line under half the width can lie wholly in
            // one half. In a width of 200, a right-to-left line must start beyond 100 and a
            // left-to-right one end before it.
            EXPECT_LT(line.width(), width / 2);
            if (c.direction == Qt::RightToLeft)
                EXPECT_GT(line.left(), width / 2);
            else
                EXPECT_LT(line.right(), width / 2);
        }
    }
}

// Starts each test with a loaded page of links. SetUp serves both files in the running test's own
// folder and clears the records after the page load, so a test sees just the events it causes.
class WebViewLinkTest : public WebViewTest {
protected:
    void SetUp() override
    {
        // The base sets the delegate, without which the page load below would never be counted as
        // ended.
        WebViewTest::SetUp();
        pictureAddress = serve("pictures/atom.png", { 200, "image/png", testing_support::samplePng(64, 48), {} });
        // Three kinds of link: a relative one whose text runs on into an italic part, one to a
        // place on the same page, and one to another host.
        std::string page = "<p id=\"top\">Atom: see the <a href=\"pictures/atom.png\">diagram <i>of the atom</i></a>, "
                           "<a href=\"#top\">top</a> or <a href=\"https://example.org/other\">elsewhere</a>.</p>";
        pageAddress = serve("page.html", { 200, "text/html", page, {} });
        loadAndWait(pageAddress);
        // A failed assertion in SetUp keeps the test body from running, so the tests can take the
        // page for granted.
        ASSERT_EQ(webView->content(), kit::WebView::Content::Page);
        delegate = {};
    }

    std::string pictureAddress;
    std::string pageAddress;
};

TEST_F(WebViewLinkTest, ATappedLinkLoadsThroughTheDelegate)
{
    struct Case {
        const char* name;
        std::string textOrHref;
    };
    const Case cases[] = {
        { "ByText", "diagram of the atom" },
        { "ByHref", "pictures/atom.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = {};
        // The previous case ended on the picture, which has no links, so the page is loaded again
        // before each tap.
        loadAndWait(pageAddress);
        delegate = {};

        // The link is found by its whole visible text, joined across the italic tag, or by the
        // address as written in the page.
        ASSERT_TRUE(webView->tapLink(c.textOrHref));
        waitForEnds(1);

        EXPECT_EQ(delegate.events, loaded);
        EXPECT_EQ(delegate.navigationTypes, std::vector { WebViewNavigationType::LinkClicked });
        EXPECT_EQ(delegate.askedAddresses, std::vector { pictureAddress }); // resolved against the page
        EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
        EXPECT_EQ(webView->pictureSize(), (kit::Size { 64, 48 }));
    }
}

TEST_F(WebViewLinkTest, AClickedLinkLoadsLikeATappedOne)
{
    ASSERT_TRUE(browser());
    // Raises the browser's own click signal with the address as the page writes it, so the view
    // must resolve it exactly as it does for tapLink.
    emit browser()->anchorClicked(QUrl("pictures/atom.png"));
    waitForEnds(1);

    EXPECT_EQ(delegate.navigationTypes, std::vector { WebViewNavigationType::LinkClicked });
    EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
}

TEST_F(WebViewLinkTest, ALinkTheDelegateRefusesLoadsNothing)
{
    delegate.answer = false;
    int requestsBefore = server.requestCount();

    // True means that the link exists on the page, not that it will load: the delegate is asked on
    // a later turn and says no.
    ASSERT_TRUE(webView->tapLink("elsewhere"));
    settle();

    EXPECT_EQ(delegate.events, Events { "shouldStart" });
    // The delegate sees the full address before anything is sent, so it can turn away a foreign
    // host with no request made.
    EXPECT_EQ(delegate.askedAddresses, std::vector<std::string> { "https://example.org/other" });
    EXPECT_EQ(server.requestCount(), requestsBefore);
    EXPECT_EQ(webView->content(), kit::WebView::Content::Page);
}

TEST_F(WebViewLinkTest, LinksThatAreNotThereOrStayOnThePageLoadNothing)
{
    EXPECT_FALSE(webView->tapLink("no such link"));
    // A link within the page counts as found but is no load, so the delegate isn't even asked.
    EXPECT_TRUE(webView->tapLink("top"));
    settle();

    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(webView->content(), kit::WebView::Content::Page);
}

TEST_F(WebViewTest, LinksResolveAgainstThePageAfterItsRedirects)
{
    std::string picture = serve("b/atom.png", { 200, "image/png", testing_support::samplePng(), {} });
    // The link is relative. From a/old.html it would lead to a/atom.png, which isn't served; from
    // the redirect's target it leads to b/atom.png.
    std::string page = serve("b/page.html", { 200, "text/html", "<a href=\"atom.png\">atom</a>", {} });
    loadAndWait(serve("a/old.html", { 301, "text/plain", "", { { "Location", page } } }));
    ASSERT_EQ(webView->content(), kit::WebView::Content::Page);

    ASSERT_TRUE(webView->tapLink("atom"));
    // The page load was the first end, and the tapped link's load is the second.
    waitForEnds(2);

    EXPECT_EQ(delegate.askedAddresses.back(), picture);
    EXPECT_EQ(webView->content(), kit::WebView::Content::Picture);
}

TEST_F(WebViewTest, PicturesHaveNoLinksToTap)
{
    // A picture has no page text or addresses to search, so whatever is asked for, tapLink reports
    // that nothing was found.
    loadAndWait(serve("picture.png", { 200, "image/png", testing_support::samplePng(), {} }));
    EXPECT_FALSE(webView->tapLink("anything"));
}

// The scroll view on its own: the zoom within its range, the offset within the zoomed content.
TEST(ScrollViewTest, KeepsZoomAndOffsetInRange)
{
    struct Case {
        const char* name;
        double minimum, maximum, asked, zoom;
    };
    // A zoom outside the range goes to the nearer limit: 0.1 becomes 0.5 and 9 becomes 4. A range
    // from 1 to 1 allows no zoom at all.
    const Case cases[] = {
        { "InRange", 0.5, 4, 2, 2 },
        { "BelowTheMinimum", 0.5, 4, 0.1, 0.5 },
        { "AboveTheMaximum", 0.5, 4, 9, 4 },
        { "DefaultRangeIsOne", 1, 1, 3, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::ScrollView scroll(kit::Rect::make(0, 0, 100, 50));
        // The range is set before the zoom is asked for, since the zoom is held to the range in
        // force at that moment.
        scroll.setMinimumZoomScale(c.minimum);
        scroll.setMaximumZoomScale(c.maximum);
        scroll.setZoomScale(c.asked, true);
        EXPECT_EQ(scroll.zoomScale(), c.zoom);
        // The flag records how the change was asked for, even where the limit leaves the zoom at
        // 1.
        EXPECT_TRUE(scroll.lastChangeAnimated());
    }

    kit::ScrollView scroll(kit::Rect::make(0, 0, 100, 50));
    scroll.setContentSize({ 300, 80 });
    // Content of 300 by 80 in a 100 by 50 view can move by at most 200 and 30, so 500 becomes 200
    // and the negative -5 becomes 0.
    scroll.setContentOffset({ 500, -5 }, false);
    EXPECT_EQ(scroll.contentOffset(), (kit::Point { 200, 0 }));
    EXPECT_FALSE(scroll.lastChangeAnimated());
    scroll.setMaximumZoomScale(2);
    scroll.setZoomScale(2, true);
    // At zoom 2 the content measures 600 by 160, which leaves 500 across and 110 down.
    scroll.setContentOffset({ 1000, 1000 }, true);
    EXPECT_EQ(scroll.contentOffset(), (kit::Point { 500, 110 }));
    // Smaller content pulls the offset back without counting as a change of its own.
    scroll.setContentSize({ 60, 20 });
    // At zoom 2 the new content is 120 by 40. It can still move 20 across, but it is shorter than
    // the view, so the vertical offset becomes 0 and not a negative number.
    EXPECT_EQ(scroll.contentOffset(), (kit::Point { 20, 0 }));
    EXPECT_TRUE(scroll.lastChangeAnimated());
}

// A property that is absent takes its default without a word. One with an unknown name or the
// wrong JSON type takes the default too, but reports one problem, so a mistake in a storyboard
// doesn't stop the view from being built.
TEST(WebViewBuilderTest, ReadsItsProperties)
{
    struct Case {
        const char* name;
        const char* json;
        bool scalesPageToFit;
        kit::ViewContentMode mode;
        int problems;
    };
    const Case cases[] = {
        { "Defaults", "{}", false, kit::ViewContentMode::ScaleToFill, 0 },
        { "FitBoth", R"({"scalesPageToFit": true, "contentMode": "scaleAspectFit"})", true,
            kit::ViewContentMode::ScaleAspectFit, 0 },
        { "Fill", R"({"contentMode": "scaleAspectFill"})", false, kit::ViewContentMode::ScaleAspectFill, 0 },
        { "Center", R"({"contentMode": "center"})", false, kit::ViewContentMode::Center, 0 },
        { "UnknownMode", R"({"contentMode": "stretch"})", false, kit::ViewContentMode::ScaleToFill, 1 },
        { "FitAsText", R"({"scalesPageToFit": "yes"})", false, kit::ViewContentMode::ScaleToFill, 1 },
    };
    const kit::qt::StoryboardViewBuilder* builder = kit::qt::storyboardViewBuilder("WebView");
    ASSERT_TRUE(builder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        // The callback gathers each problem found while the properties are read, so it refers to a
        // list that must exist before the builder runs.
        kit::qt::StoryboardProperties properties(QJsonDocument::fromJson(c.json).object(),
            [&](const std::string& problem) { problems.push_back(problem); });

        std::unique_ptr<kit::View> view = (*builder)(properties);
        // The builder returns a plain view, and `view` stays its owner; the cast checks that the
        // name led to the right type before its properties are read.
        auto* webView = dynamic_cast<kit::WebView*>(view.get());
        ASSERT_TRUE(webView);
        EXPECT_EQ(webView->scalesPageToFit(), c.scalesPageToFit);
        EXPECT_EQ(webView->contentMode(), c.mode);
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
    }
}

} // namespace
