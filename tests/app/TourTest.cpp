// A new user's tour of the app on each family, on the user's path: the app started as main starts it (the
// shipped storyboard and resources, the glossary's pictures on a local server that holds each answer back until
// the tour lets it go) and driven only with clicks, keys and typed text on the drawn widgets. Each tour checks
// what is on screen and draws the screenshots that people look at.
#include "common/PictureSaving.h"
#include "extras/AboutViewController.h"
#include "extras/DarbaraYakaViewController.h"
#include "extras/HelpViewController.h"
#include "extras/HomeViewController.h"
#include "glossary/MistakeReports.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/network/NetworkReachability.h"
#include "kit/social/ComposeViewController.h"
#include "kit/store/StoreProductViewController.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/PhotoAlbum.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SearchController.h"
#include "pictures/ImageDetailViewController.h"
#include "pictures/ImageiPadDetailViewController.h"
#include "tests/app/UserPathFixture.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class TourTest : public testing_support::UserPathFixture {
protected:
    void SetUp() override
    {
        UserPathFixture::SetUp();
        // One element the glossary cannot take, so that each read of it leaves one line on the platform log.
        useGlossary({ kit::PlistValue(kit::PlistValue::Dictionary {
            { "english", "Broken" }, { "textDetail", "no Kurdish term" }, { "webImage", "x" } }) });
        album = fs::path(testing_support::temporaryHome()) / ("tour-album-" + std::to_string(++tours));
        kit::PhotoAlbum::setAlbumPathForTesting(album.string());
        kit::NetworkReachability::setFlagsProviderForTesting([](const kit::SocketAddressIPv4&) {
            return std::optional<std::uint32_t>(2u);
        });
    }
    void TearDown() override
    {
        kit::NetworkReachability::setFlagsProviderForTesting({});
        kit::PhotoAlbum::setAlbumPathForTesting({});
        UserPathFixture::TearDown();
    }

    // Lines about the glossary resource on the platform log: one per read of it.
    int glossaryLines() const
    {
        const auto& lines = log.platformLog();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.find("Defs-Ku.plist: ") != std::string::npos; }));
    }
    // Interstitial ads that have arrived, by their log line.
    int adsArrived() const
    {
        const auto& lines = log.standardOutput();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.rfind("Interstitial adapter class name: ", 0) == 0; }));
    }
    std::size_t albumFiles() const
    {
        std::error_code ignored;
        return fs::exists(album, ignored)
            ? static_cast<std::size_t>(std::distance(fs::directory_iterator(album), fs::directory_iterator()))
            : 0u;
    }
    static bool isAlertTitled(kit::ViewController* shown, const char* title)
    {
        auto* alert = dynamic_cast<kit::AlertController*>(shown);
        return alert && alert->alertTitle() == std::optional<std::string>(title);
    }
    static std::string titleOf(const kit::BarButtonItem* item) { return item ? item->title().value_or("") : ""; }

    // The save control, yes, and the download held by the server: the road now waits for the picture.
    void startSaving(const std::string& saveTitle, kit::ViewController& screen, const kit::View* bar, int request)
    {
        ASSERT_TRUE(clickButton(saveTitle, bar));
        ASSERT_NE(screen.presentedViewController(), nullptr);
        ASSERT_TRUE(clickButton(pictureSaving::yesTitle, screen.presentedViewController()->view()));
        ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount(picturePath) == request; }));
    }
    // The saved-picture alert is up over the presenter; it closes itself two seconds later.
    void expectSavedAlertThatClosesItself(kit::ViewController& presenter, const std::string& screenshot)
    {
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            return isAlertTitled(presenter.presentedViewController(), pictureSaving::savedText);
        }));
        snapshot(screenshot);
        testing_support::pumpEvents();
        kit::MainQueue::main().advance(pictureSaving::dismissDelay);
        EXPECT_TRUE(testing_support::pumpUntil([&] { return presenter.presentedViewController() == nullptr; }));
    }

    // A screen is on screen: its view is drawn in the app's window.
    void expectOnScreen(kit::ViewController* screen, const char* what) const
    {
        ASSERT_NE(screen, nullptr) << what;
        testing_support::pumpEvents();
        QWidget* drawn = screen->view()->widget();
        EXPECT_TRUE(drawn->isVisible()) << what;
        ASSERT_EQ(drawn->window(), windowWidget()) << what;
        QRect placed(drawn->mapTo(windowWidget(), QPoint(0, 0)), drawn->size());
        EXPECT_FALSE(placed.isEmpty()) << what;
        EXPECT_TRUE(windowWidget()->rect().contains(placed)) << what;
    }

    // The definition's mistake report, by the way the report alert offers on this device (a text message on
    // the phone, a mail on the tablet): the composer it presents, drawn into the screenshot.
    template<typename Composer>
    Composer* openReport(DetailViewController& detail, const kit::View* bar, const char* way, const std::string& shot)
    {
        EXPECT_TRUE(clickButton(titleOf(detail.mistakeBarButton), bar));
        if (!detail.presentedViewController())
            return nullptr;
        EXPECT_TRUE(clickButton(way, detail.presentedViewController()->view()));
        auto* composer = dynamic_cast<Composer*>(detail.presentedViewController());
        if (composer) {
            expectOnScreen(composer, shot.c_str());
            snapshot(shot);
        }
        return composer;
    }
    // A composer closed with its own Cancel button: the app logs the line and the sheet is gone.
    void cancelComposer(kit::ViewController& presenter, const char* line)
    {
        ASSERT_NE(presenter.presentedViewController(), nullptr);
        int before = log.standardOutputCount(line);
        ASSERT_TRUE(clickButton(QStringLiteral("cancelButton"), presenter.presentedViewController()->view()));
        EXPECT_TRUE(testing_support::pumpUntil([&] { return log.standardOutputCount(line) == before + 1; })) << line;
        EXPECT_TRUE(testing_support::pumpUntil([&] { return presenter.presentedViewController() == nullptr; }));
    }

    // A search typed into the term list's search field: the list shows the matching terms only.
    void searchTheList(const std::string& shot)
    {
        auto* field = list()->searchController->searchBar()->widget()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // The window a user types into is the active one; a click in the field then gives it the focus.
        windowWidget()->activateWindow();
        ASSERT_TRUE(testing_support::pumpUntil([&] { return QApplication::activeWindow() == windowWidget(); }));
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return list()->searchController->isActive(); }));
        // Qt's keyClicks takes Latin letters only; a Kurdish letter is one key event with its text.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUtf8("\u0647"), Qt::NoModifier);
        testing_support::pumpEvents();
        EXPECT_LT(list()->filtteredDefs.size(), list()->defsArray.size());
        EXPECT_FALSE(list()->filtteredDefs.empty());
        EXPECT_TRUE(testing_support::pumpUntil([&] {
            return list()->tableView()->numberOfRowsInSection(0) == static_cast<long>(list()->filtteredDefs.size());
        }));
        EXPECT_EQ(field->text(), QString::fromUtf8("\u0647"));
        snapshot(shot);
    }

    // The home screen, opened with the term list's "☰".
    HomeViewController* openHome(kit::NavigationController& masterStack, const std::string& prefix)
    {
        EXPECT_TRUE(clickButton(titleOf(list()->navigationItem().leftBarButtonItem().get())));
        auto* home = dynamic_cast<HomeViewController*>(masterStack.topViewController());
        if (home) {
            expectOnScreen(home, "home");
            snapshot(prefix + "home");
        }
        return home;
    }

    // Help and its store page: the keyboard row's alert, then its store button.
    struct HelpAndStore {
        kit::NavigationController* stack = nullptr;
        HelpViewController* help = nullptr;
        kit::StoreProductViewController* store = nullptr;
    };
    HelpAndStore openStorePageFromHelp(kit::ViewController& home, const kit::View* bar, const std::string& prefix)
    {
        HelpAndStore shown;
        EXPECT_TRUE(clickButton(QStringLiteral("?"), bar));
        shown.stack = dynamic_cast<kit::NavigationController*>(home.presentedViewController());
        if (!shown.stack)
            return shown;
        shown.help = dynamic_cast<HelpViewController*>(shown.stack->topViewController());
        if (!shown.help)
            return shown;
        expectOnScreen(shown.help, "help");
        EXPECT_EQ(shown.help->tableView->numberOfRowsInSection(0), 1);
        snapshot(prefix + "help");
        clickRow(0, shown.help->tableView);
        auto* alert = dynamic_cast<kit::AlertController*>(shown.help->presentedViewController());
        if (!alert) {
            ADD_FAILURE() << "no keyboard alert";
            return shown;
        }
        EXPECT_EQ(alert->message(), std::optional<std::string>(helpTexts::keySetupMessage));
        snapshot(prefix + "help-keyboard-alert");
        EXPECT_TRUE(clickButton(helpTexts::dizuvarTitle, alert->view()));
        shown.store = dynamic_cast<kit::StoreProductViewController*>(shown.help->presentedViewController());
        if (shown.store) {
            expectOnScreen(shown.store, "store page");
            EXPECT_NE(findButton(QStringLiteral("openButton"), shown.store->view()), nullptr);
            EXPECT_EQ(log.standardOutputCount(helpTexts::storePageLine), 1);
            snapshot(prefix + "store-page");
        }
        return shown;
    }

    // The share menu's Twitter and Facebook sheets and its text-message and mail composers, each cancelled with
    // its own button, then the menu closed with its "✕".
    void visitShareSheets(HomeViewController& home, const kit::View* bar, const std::string& prefix)
    {
        struct Service {
            const char* action;
            const char* serviceType;
            const char* post;
            const char* shot;
        };
        const Service services[] = {
            { homeTexts::twitterTitle, kit::ServiceTypeTwitter, homeTexts::twitterPost, "twitter-sheet" },
            { homeTexts::facebookTitle, kit::ServiceTypeFacebook, homeTexts::facebookPost, "facebook-sheet" },
        };
        for (const Service& service : services) {
            ASSERT_TRUE(clickButton(QStringLiteral("\u2934"), bar));
            auto* menu = dynamic_cast<kit::AlertController*>(home.presentedViewController());
            ASSERT_NE(menu, nullptr) << service.shot;
            EXPECT_EQ(menu->message(), std::optional<std::string>(homeTexts::shareMessage));
            ASSERT_TRUE(clickButton(service.action, menu->view())) << service.shot;
            auto* sheet = dynamic_cast<kit::ComposeViewController*>(home.presentedViewController());
            ASSERT_NE(sheet, nullptr) << service.shot;
            expectOnScreen(sheet, service.shot);
            EXPECT_EQ(sheet->serviceType(), service.serviceType);
            EXPECT_EQ(sheet->text(), service.post);
            snapshot(prefix + service.shot);
            ASSERT_TRUE(clickButton(QStringLiteral("cancelButton"), sheet->view())) << service.shot;
            EXPECT_TRUE(testing_support::pumpUntil([&] { return home.presentedViewController() == nullptr; }))
                << service.shot;
        }
        struct Composer {
            const char* action;
            const char* cancelledLine;
            const char* shot;
        };
        const Composer composers[] = {
            { homeTexts::messageTitle, "Message Sending Cancelled!", "share-message-composer" },
            { homeTexts::mailTitle, "Mail Cancelled", "share-mail-composer" },
        };
        for (const Composer& composer : composers) {
            ASSERT_TRUE(clickButton(QStringLiteral("\u2934"), bar));
            ASSERT_NE(home.presentedViewController(), nullptr) << composer.shot;
            ASSERT_TRUE(clickButton(composer.action, home.presentedViewController()->view())) << composer.shot;
            kit::ViewController* shown = home.presentedViewController();
            EXPECT_TRUE(dynamic_cast<kit::MessageComposeViewController*>(shown)
                || dynamic_cast<kit::MailComposeViewController*>(shown))
                << composer.shot;
            expectOnScreen(shown, composer.shot);
            snapshot(prefix + composer.shot);
            cancelComposer(home, composer.cancelledLine);
        }
        ASSERT_TRUE(clickButton(QStringLiteral("\u2934"), bar));
        ASSERT_NE(dynamic_cast<kit::AlertController*>(home.presentedViewController()), nullptr);
        snapshot(prefix + "share-alert");
        ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), home.presentedViewController()->view()));
        EXPECT_EQ(home.presentedViewController(), nullptr);
    }

    // About and its contact alert, each closed with its "✕".
    void visitAbout(HomeViewController& home, const kit::View* bar, const std::string& prefix)
    {
        ASSERT_TRUE(clickButton(QStringLiteral("i"), bar));
        auto* aboutStack = dynamic_cast<kit::NavigationController*>(home.presentedViewController());
        ASSERT_NE(aboutStack, nullptr);
        auto* about = dynamic_cast<AboutViewController*>(aboutStack->topViewController());
        expectOnScreen(about, "about");
        snapshot(prefix + "about");
        ASSERT_TRUE(clickButton(QStringLiteral("@"), aboutStack->view()));
        auto* contact = dynamic_cast<kit::AlertController*>(about->presentedViewController());
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->alertTitle(), std::optional<std::string>(aboutTexts::contactTitle));
        snapshot(prefix + "about-contact");
        ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), contact->view()));
        ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), aboutStack->view()));
        EXPECT_EQ(home.presentedViewController(), nullptr);
    }

    // The units screen, pushed with the home screen's "≡", its "i" alert closed with its button, and back.
    void visitUnits(kit::NavigationController& masterStack, HomeViewController& home, const std::string& prefix)
    {
        ASSERT_TRUE(clickButton(QStringLiteral("\u2261"), masterStack.view()));
        auto* units = dynamic_cast<DarbaraYakaViewController*>(masterStack.topViewController());
        expectOnScreen(units, "units");
        EXPECT_GT(units->tableView()->numberOfRowsInSection(0), 0);
        snapshot(prefix + "units");
        ASSERT_TRUE(clickButton(QStringLiteral("i"), masterStack.view()));
        auto* notYet = dynamic_cast<kit::AlertController*>(units->presentedViewController());
        ASSERT_NE(notYet, nullptr);
        EXPECT_EQ(notYet->message(), std::optional<std::string>(unitsTexts::notYetMessage));
        snapshot(prefix + "units-alert");
        ASSERT_TRUE(clickButton(unitsTexts::okTitle, notYet->view()));
        EXPECT_EQ(units->presentedViewController(), nullptr);
        ASSERT_TRUE(clickBack(masterStack));
        EXPECT_EQ(masterStack.topViewController(), &home);
    }

    // The end of each tour: the share menu with its sheets and composers, About with its contact alert, the
    // units screen; then back to the list, a search typed into its field, and the glossary read only once, when
    // the list's view loaded.
    void visitTheRestOfHomeAndSearch(kit::NavigationController& masterStack, HomeViewController& home,
        const std::string& prefix)
    {
        visitShareSheets(home, masterStack.view(), prefix);
        visitAbout(home, masterStack.view(), prefix);
        visitUnits(masterStack, home, prefix);
        ASSERT_TRUE(clickBack(masterStack));
        ASSERT_EQ(masterStack.topViewController(), list());
        searchTheList(prefix + "search");
        EXPECT_EQ(glossaryLines(), 1);
    }

    static inline int tours = 0;
    fs::path album;
    testing_support::LogCapture log;
};

TEST_F(TourTest, Tablet)
{
    launch(kit::UserInterfaceIdiom::Pad);
    snapshot("pad-start");

    // A term: the list beside the definition is on screen, so its ad is shown and closed with its own button.
    clickRow(2);
    DetailViewController* detail = definition();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(closeInterstitialIfShown());
    expectIndicatorDuringFirstLoad(detail->webView, detail->activirtIndicator, 1);
    snapshot("pad-term");

    // Saving while the mistake mail is written: the sheet is up when the download ends.
    const kit::View* detailBar = detail->navigationController()->view();
    startSaving(titleOf(detail->saveMedia), *detail, detailBar, 2);
    auto* composer = openReport<kit::MailComposeViewController>(*detail, detailBar, mistakeReports::sendMailTitle,
        "pad-mail-composer");
    ASSERT_NE(composer, nullptr);

    // Nothing behind the sheet reacts: the list's home item, a row, the definition's picture item, keys.
    auto* masterStack = list()->navigationController();
    ASSERT_TRUE(clickButton(titleOf(list()->navigationItem().leftBarButtonItem().get())));
    clickRow(4);
    ASSERT_TRUE(clickButton(titleOf(detail->showImageBarButton), detailBar));
    QTest::keyClicks(windowWidget(), "behind");
    testing_support::pumpEvents();
    EXPECT_EQ(masterStack->topViewController(), list());
    EXPECT_EQ(definition(), detail);
    EXPECT_EQ(detail->presentedViewController(), composer);
    EXPECT_EQ(list()->presentedViewController(), nullptr);

    // The picture is saved while the sheet is up; the saved alert waits and comes once the sheet is closed.
    server.releaseHeld();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return albumFiles() == 1u; }));
    testing_support::pumpEvents();
    EXPECT_EQ(detail->presentedViewController(), composer);
    ASSERT_TRUE(clickButton(QStringLiteral("cancelButton"), composer->view()));
    EXPECT_TRUE(testing_support::pumpUntil([&] { return log.standardOutputCount("Mail Cancelled") == 1; }));
    expectSavedAlertThatClosesItself(*detail, "pad-saved-after-sheet");

    // The picture screen: its indicator spins through the first load.
    ASSERT_TRUE(clickButton(titleOf(detail->showImageBarButton), detailBar));
    auto* picture = dynamic_cast<ImageiPadDetailViewController*>(detail->presentedViewController());
    ASSERT_NE(picture, nullptr);
    expectIndicatorDuringFirstLoad(picture->webView, picture->activirtIndicator, 3);
    snapshot("pad-picture");

    // Saving, then closing the screen before the download ends: the alert shows over what is on top.
    startSaving(titleOf(detail->saveMedia), *picture, picture->view(), 4);
    ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), picture->view()));
    EXPECT_EQ(detail->presentedViewController(), nullptr);
    server.releaseHeld();
    expectSavedAlertThatClosesItself(*split(), "pad-saved-after-close");
    EXPECT_EQ(albumFiles(), 2u);

    // Help's store page is a sheet too: Help's "✕" behind it does nothing; the page closes with its own button.
    HomeViewController* home = openHome(*masterStack, "pad-");
    ASSERT_NE(home, nullptr);
    HelpAndStore shown = openStorePageFromHelp(*home, masterStack->view(), "pad-");
    ASSERT_NE(shown.store, nullptr);
    ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), shown.stack->view()));
    EXPECT_EQ(home->presentedViewController(), shown.stack);
    EXPECT_EQ(shown.help->presentedViewController(), shown.store);
    ASSERT_TRUE(clickButton(QStringLiteral("doneButton"), shown.store->view()));
    EXPECT_EQ(shown.help->presentedViewController(), nullptr);
    EXPECT_EQ(home->presentedViewController(), shown.stack);
    ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), shown.stack->view()));
    EXPECT_EQ(home->presentedViewController(), nullptr);

    visitTheRestOfHomeAndSearch(*masterStack, *home, "pad-");
}

TEST_F(TourTest, Phone)
{
    launch(kit::UserInterfaceIdiom::Phone);
    snapshot("phone-start");
    auto* masterStack = list()->navigationController();

    // A term: the definition covers the list before the list's ad arrives, so that ad is not shown and leaves
    // nothing behind on the list.
    clickRow(0);
    DetailViewController* detail = definition();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(masterStack->topViewController(), detail);
    expectIndicatorDuringFirstLoad(detail->webView, detail->activirtIndicator, 1);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return adsArrived() == 1; }));
    EXPECT_EQ(list()->presentedViewController(), nullptr);
    EXPECT_EQ(findButton(QStringLiteral("closeAdvertisement")), nullptr);
    snapshot("phone-term");

    // The next ad, the picture screen's own, is shown and closed with its button.
    ASSERT_TRUE(clickButton(titleOf(detail->showImageBarButton), masterStack->view()));
    auto* picture = dynamic_cast<ImageDetailViewController*>(detail->presentedViewController());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return findButton(QStringLiteral("closeAdvertisement")); }));
    snapshot("phone-picture-ad");
    ASSERT_TRUE(clickButton(QStringLiteral("closeAdvertisement")));
    expectIndicatorDuringFirstLoad(picture->webView, picture->activirtIndicator, 2);
    snapshot("phone-picture");
    ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), picture->view()));
    EXPECT_EQ(detail->presentedViewController(), nullptr);

    // The mistake report by text message, cancelled.
    ASSERT_NE(openReport<kit::MessageComposeViewController>(*detail, masterStack->view(),
                  mistakeReports::sendMessageTitle, "phone-message-composer"),
        nullptr);
    cancelComposer(*detail, "Message Sending Cancelled!");

    // Back, and terms picked again and again: the list never keeps an ad it could not show.
    for (long row : { 1L, 2L }) {
        ASSERT_TRUE(clickBack(*masterStack));
        ASSERT_EQ(masterStack->topViewController(), list());
        int arrived = adsArrived();
        clickRow(row);
        ASSERT_NE(definition(), nullptr);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return adsArrived() == arrived + 1; }));
        EXPECT_EQ(list()->presentedViewController(), nullptr) << row;
    }
    ASSERT_TRUE(clickBack(*masterStack));

    // The home screen: Help and its store page, the share menu with its two sheets, About, the units screen.
    HomeViewController* home = openHome(*masterStack, "phone-");
    ASSERT_NE(home, nullptr);
    HelpAndStore shown = openStorePageFromHelp(*home, masterStack->view(), "phone-");
    ASSERT_NE(shown.store, nullptr);
    ASSERT_TRUE(clickButton(QStringLiteral("doneButton"), shown.store->view()));
    EXPECT_EQ(shown.help->presentedViewController(), nullptr);
    ASSERT_TRUE(clickButton(QStringLiteral("\u2715"), shown.stack->view()));
    EXPECT_EQ(home->presentedViewController(), nullptr);
    visitTheRestOfHomeAndSearch(*masterStack, *home, "phone-");
}

// Each launch reads the glossary once: a missing resource is told once, not once more by a check of the
// storyboard.
TEST_F(TourTest, EachLaunchReadsTheGlossaryOnce)
{
    fs::remove(fs::path(kit::Bundle::mainBundle().resourcePath()) / "Defs-Ku.plist");
    for (auto idiom : { kit::UserInterfaceIdiom::Phone, kit::UserInterfaceIdiom::Pad }) {
        std::size_t before = log.platformLog().size();
        launch(idiom);
        testing_support::pumpEvents();
        const auto& lines = log.platformLog();
        EXPECT_EQ(std::count_if(lines.begin() + static_cast<long>(before), lines.end(),
                      [](const std::string& line) {
                          return line.find("Defs-Ku.plist: not found") != std::string::npos;
                      }),
            1);
        EXPECT_TRUE(list()->defsArray.empty());
    }
}

} // namespace
