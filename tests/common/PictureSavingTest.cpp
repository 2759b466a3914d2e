// The picture-saving road on a screen in a window: the question, the reachability check, the download from a
// local server, the photo album and the alerts with their texts, styles, order and self-closing delay.
#include "common/PictureSaving.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Text.h"
#include "kit/network/NetworkReachability.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/PhotoAlbum.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/Clicks.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace pictureSaving;

// Drives the saving road through its visible surface: save() puts up the question, answerYes()
// clicks it away, and the tests then look at what the screen presents, what the server was asked
// and how many files the album holds. Downloads take real time and are awaited with pumpUntil,
// while the alert's delay runs on the main queue's own clock, moved by hand with advance(). The
// reachability answer and the album path are set through static calls, so SetUp installs them and
// TearDown takes them back. A test that reuses the screen must clear the last alert first.
class PictureSavingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The directory name is new for every test in the process (album-1, album-2 and so on), so
        // file counts never include another test's pictures.
        album = fs::path(testing_support::temporaryHome()) / ("album-" + std::to_string(++counter));
        kit::PhotoAlbum::setAlbumPathForTesting(album.string());
        connected(true);
        server.serve("/picture.png", { 200, "image/png", testing_support::samplePng(), {}, false });
        server.serve("/missing.png", { 404, "text/html", "<h1>Not found</h1>", {}, false });
        // Status and content type both claim a picture here, so only the body itself can make this
        // download fail.
        server.serve("/text.png", { 200, "image/png", "this is not a picture", {}, false });
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Both overrides outlive the fixture object; left in place, they would reach later tests
        // in the same process.
        kit::NetworkReachability::setFlagsProviderForTesting({});
        kit::PhotoAlbum::setAlbumPathForTesting({});
    }

    void connected(bool yes) { answerFlags(yes ? kit::ReachabilityFlags::Reachable : 0u); }
    void answerFlags(std::uint32_t flags)
    {
        // The flags are captured by value because the provider is called long after this function
        // has returned. The address asked about is ignored, so every host gets the same answer.
        kit::NetworkReachability::setFlagsProviderForTesting([flags](const kit::SocketAddressIPv4&) {
            return std::optional<std::uint32_t>(flags);
        });
    }
    kit::AlertController* shownAlert() const
    {
        // Null both when nothing is presented and when the presented controller is not an alert.
        // The pointer does not own the alert, so ask again after each step that may change what is
        // shown.
        return dynamic_cast<kit::AlertController*>(screen->presentedViewController());
    }
    bool alertTitled(const char* title) const
    {
        // An alert without a title never matches, and neither does an empty screen, which lets
        // this serve as a pumpUntil condition before any alert is up.
        return shownAlert() && shownAlert()->alertTitle() == std::optional<std::string>(title);
    }
    std::size_t albumFiles() const
    {
        // The error_code overload keeps a missing album from throwing; it counts as zero files.
        // Iterating over a missing directory would throw.
        std::error_code ignored;
        if (!fs::exists(album, ignored))
            return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(album), fs::directory_iterator()));
    }
    // The save action, with the address the road reads when the user answers yes.
    void save(std::optional<std::string> address)
    {
        // The callback runs after save() has returned, so it holds its own copy of the address;
        // addressReads shows whether and how often the road called it.
        saveImage(screen, [this, address] {
            ++addressReads;
            return address;
        });
    }
    void answerYes()
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_NE(shownAlert(), nullptr);
        ASSERT_TRUE(testing_support::clickButton(*shownAlert(), yesTitle));
    }

    // Static because googletest builds a new fixture object for each test; an ordinary member
    // would start at 0 every time and repeat the name.
    static inline int counter = 0;
    fs::path album;
    testing_support::LocalHttpServer server;
    // Declared before the window, so it is destroyed after it.
    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    kit::Window window { kit::Rect::make(0, 0, 375, 667) };
    int addressReads = 0;
};

TEST_F(PictureSavingTest, TheQuestionOffersNoThenYesAndNoDoesNothing)
{
    save(server.url("/picture.png"));
    kit::AlertController* question = shownAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->alertTitle(), std::nullopt);
    EXPECT_EQ(question->message(), std::optional<std::string>(saveQuestion));
    EXPECT_EQ(question->preferredStyle(), kit::AlertControllerStyle::Alert);
    ASSERT_EQ(question->actions().size(), 2u);
    EXPECT_EQ(question->actions()[0]->title(), std::optional<std::string>(noTitle));
    EXPECT_EQ(question->actions()[0]->style(), kit::AlertActionStyle::Destructive);
    EXPECT_FALSE(question->actions()[0]->hasHandler());
    EXPECT_EQ(question->actions()[1]->title(), std::optional<std::string>(yesTitle));
    EXPECT_EQ(question->actions()[1]->style(), kit::AlertActionStyle::Default);
    EXPECT_EQ(addressReads, 0); // the address is read only on yes

    ASSERT_TRUE(testing_support::clickButton(*question, noTitle));
    // Runs whatever is still queued, so a request started late by the no button would show up in
    // the checks below.
    testing_support::pumpEvents();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(addressReads, 0);
}

TEST_F(PictureSavingTest, WithoutANetworkOnlyTheNoInternetAlertShows)
{
    connected(false);
    save(server.url("/picture.png"));
    answerYes();
    // No pumpUntil: the alert must already be up when the click returns, since no download comes
    // before it.
    ASSERT_TRUE(alertTitled(noInternetText));
    EXPECT_EQ(shownAlert()->message(), std::nullopt);
    ASSERT_EQ(shownAlert()->actions().size(), 1u);
    EXPECT_EQ(shownAlert()->actions()[0]->title(), std::optional<std::string>(closeTitle));
    EXPECT_EQ(shownAlert()->actions()[0]->style(), kit::AlertActionStyle::Destructive);
    EXPECT_EQ(addressReads, 0); // the check comes before the entry is read
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(albumFiles(), 0u);
    ASSERT_TRUE(testing_support::clickButton(*shownAlert(), closeTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// A device online over a cellular link saves; one whose connection must first be set up is told there is none.
TEST_F(PictureSavingTest, ACellularLinkIsAConnectionAndOneStillToSetUpIsNot)
{
    namespace Flags = kit::ReachabilityFlags;
    const struct {
        const char* name;
        std::uint32_t flags;
        bool saved;
    } cases[] = {
        { "cellular", Flags::Reachable | Flags::IsWWAN, true },
        { "cellular, connection required", Flags::Reachable | Flags::IsWWAN | Flags::ConnectionRequired, false },
        { "connection required", Flags::Reachable | Flags::ConnectionRequired, false },
    };
    // The rows share one album, so the count carries over: 1 after the cellular row, and still 1
    // after both refused rows.
    std::size_t savedSoFar = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        answerFlags(row.flags);
        save(server.url("/picture.png"));
        answerYes();
        if (row.saved) {
            ASSERT_TRUE(testing_support::pumpUntil([&] { return alertTitled(savedText); }));
            EXPECT_EQ(albumFiles(), ++savedSoFar);
            // Lets the saved alert close itself, leaving the screen free for the next row's
            // question.
            kit::MainQueue::main().advance(2.0);
        } else {
            ASSERT_TRUE(alertTitled(noInternetText));
            EXPECT_EQ(albumFiles(), savedSoFar);
            ASSERT_TRUE(testing_support::clickButton(*shownAlert(), closeTitle));
        }
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
}

TEST_F(PictureSavingTest, ASavedPictureIsAnnouncedAndTheAlertClosesTwoSecondsLater)
{
    save(server.url("/picture.png"));
    answerYes();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return alertTitled(savedText); }));
    EXPECT_EQ(server.requestCount("/picture.png"), 1);
    EXPECT_EQ(albumFiles(), 1u);
    // With no button to click, this alert can go away only through its delayed dismissal.
    EXPECT_TRUE(shownAlert()->actions().empty());
    EXPECT_EQ(shownAlert()->message(), std::nullopt);

    // pumpUntil ran the hop, which set the dismissal 2.0 seconds ahead.
    kit::MainQueue::main().advance(1.999);
    EXPECT_TRUE(alertTitled(savedText));
    kit::MainQueue::main().advance(0.001);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PictureSavingTest, TheHopComesBeforeTheDelayedDismissal)
{
    alertImageSaved(*screen);
    ASSERT_TRUE(alertTitled(savedText));
    EXPECT_EQ(kit::MainQueue::main().pendingCount(), 1u); // only the hop; the delay starts when it runs
    kit::MainQueue::main().runPending();
    // Again one entry, but a different one: the hop has run and queued the dismissal in its place.
    EXPECT_EQ(kit::MainQueue::main().pendingCount(), 1u);
    kit::MainQueue::main().advance(2.0);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// The download ends while another alert is up: the result is not dropped but shown once that alert has been
// dismissed, and its hop and delayed dismissal follow its own presentation.
TEST_F(PictureSavingTest, AResultWaitsForWhatIsPresentedNow)
{
    save(server.url("/picture.png"));
    answerYes();
    auto other = kit::AlertController::alertControllerWithTitle(std::string("other"), std::nullopt,
        kit::AlertControllerStyle::Alert);
    other->addAction(kit::AlertAction::actionWithTitle(closeTitle, kit::AlertActionStyle::Destructive));
    screen->presentViewController(other, true);
    // Waits on the album rather than on an alert, because the saved alert must not appear while
    // the other one is up.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return albumFiles() == 1u; }));
    testing_support::pumpEvents();
    // Longer than the 2.0 second delay, so a dismissal queued too early would fire here and close
    // the wrong alert.
    kit::MainQueue::main().advance(5);
    EXPECT_EQ(screen->presentedViewController(), other.get());

    ASSERT_TRUE(testing_support::clickButton(*other, closeTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr); // later, after the action's own steps
    ASSERT_TRUE(testing_support::pumpUntil([&] { return alertTitled(savedText); }));
    // The 5 seconds already passed do not count: the delay starts with the saved alert's own
    // presentation, so it is still up at 1.999 and gone at 2.0.
    kit::MainQueue::main().advance(1.999);
    EXPECT_TRUE(alertTitled(savedText));
    kit::MainQueue::main().advance(0.001);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// One way for a save to fail. The address is a function because the server belongs to the fixture
// and does not exist yet when the cases are listed; an empty optional stands for an entry without
// an address. The name becomes part of the test's name, so it must be unique and alphanumeric.
struct FailureCase {
    const char* name;
    std::function<std::optional<std::string>(testing_support::LocalHttpServer&)> address;
    bool albumWritable;
};

class PictureSavingFailureTest : public PictureSavingTest, public testing::WithParamInterface<FailureCase> { };

TEST_P(PictureSavingFailureTest, APictureThatCannotBeSavedIsToldAndNothingIsWritten)
{
    const FailureCase& c = GetParam();
    if (!c.albumWritable) {
        // An album path below a regular file cannot be made, not even by root.
        fs::path blocker = album.string() + "-file";
        // The temporary stream closes at the end of the statement, so the file is in place before
        // the album path below it is used.
        std::ofstream(blocker) << "x";
        // The member changes along with the setting, so that albumFiles() looks where the save is
        // attempted.
        album = blocker / "album";
        kit::PhotoAlbum::setAlbumPathForTesting(album.string());
    }
    save(c.address(server));
    answerYes();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return alertTitled(notSavedText); })) << c.name;
    ASSERT_EQ(shownAlert()->actions().size(), 1u);
    EXPECT_EQ(shownAlert()->actions()[0]->title(), std::optional<std::string>(closeTitle));
    EXPECT_EQ(shownAlert()->actions()[0]->style(), kit::AlertActionStyle::Destructive);
    EXPECT_EQ(albumFiles(), 0u);
    ASSERT_TRUE(testing_support::clickButton(*shownAlert(), closeTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Goes past the 2.0 seconds of the success alert, to show that a failure leaves no delayed
    // step behind.
    kit::MainQueue::main().advance(3);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// The cases stop the road at different points, from a missing entry to an album that cannot be
// written, and all must end in the same alert.
INSTANTIATE_TEST_SUITE_P(Cases, PictureSavingFailureTest,
    testing::Values(FailureCase { "AlbumNotWritable", [](auto& s) { return s.url("/picture.png"); }, false },
        FailureCase { "NotFound", [](auto& s) { return s.url("/missing.png"); }, true },
        FailureCase { "NotAPicture", [](auto& s) { return s.url("/text.png"); }, true },
        FailureCase { "RefusedConnection",
            [](auto&) {
                // A well-formed address, so this case gets beyond parsing and fails at the
                // connection.
                return "http://127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::closedPort()) + "/a.png";
            },
            true },
        FailureCase { "AddressIsNoURL", [](auto&) { return std::string("not a picture address"); }, true },
        FailureCase { "NoEntry", [](auto&) { return std::optional<std::string>(); }, true }),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST_F(PictureSavingTest, SavingTwiceRunsTheRoadTwice)
{
    for (int round = 1; round <= 2; ++round) {
        save(server.url("/picture.png"));
        answerYes();
        ASSERT_TRUE(testing_support::pumpUntil([&] { return alertTitled(savedText); }));
        kit::MainQueue::main().advance(2.0);
        ASSERT_EQ(screen->presentedViewController(), nullptr);
        // The second round must ask the server again and add a second file, neither reusing the
        // first download nor overwriting its picture.
        EXPECT_EQ(server.requestCount("/picture.png"), round);
        EXPECT_EQ(albumFiles(), static_cast<std::size_t>(round));
    }
    EXPECT_EQ(addressReads, 2);
}

// Pins the texts by length in UTF-16 units, not bytes, which catches the loss of characters that
// cannot be seen in an editor.
TEST(PictureSavingTexts, HaveTheirLengths)
{
    const std::pair<const char*, std::size_t> texts[] = {
        { saveQuestion, 66 },
        { noTitle, 6 },
        { yesTitle, 6 },
        { noInternetText, 46 },
        { closeTitle, 1 },
        { savedText, 45 },
        { notSavedText, 22 },
    };
    for (const auto& [text, length] : texts)
        EXPECT_EQ(kit::utf16Length(text), length) << text;
    // The yes title ends in a zero-width non-joiner, invisible on screen. It takes three bytes in
    // UTF-8, hence the 3, but counts as one of the 6 units above.
    EXPECT_EQ(std::string(yesTitle).substr(std::string(yesTitle).size() - 3), "\u200c");
}

} // namespace
