// Links handed to the desktop, on the user's path: the shipped app started as main does, the share sheet and
// the store page reached from the home screen, and their buttons clicked on screen while the desktop has no
// browser, then while it has one. A hand-over that fails keeps its sheet up and says so.
#include "extras/HelpViewController.h"
#include "extras/HomeViewController.h"
#include "kit/social/ComposeViewController.h"
#include "kit/store/StoreProductViewController.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"
#include "tests/app/UserPathFixture.h"
#include "tests/support/LinkCapture.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class HandOverTest : public testing_support::UserPathFixture,
                     public testing::WithParamInterface<kit::UserInterfaceIdiom> {
protected:
    // Starts the app and opens the home screen with a click on the term list's bar button.
    HomeViewController* openHome()
    {
        launch(GetParam());
        auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        if (!stack)
            return nullptr;
        EXPECT_TRUE(
            clickButton(stack->topViewController()->navigationItem().leftBarButtonItem()->title().value_or("")));
        return dynamic_cast<HomeViewController*>(stack->topViewController());
    }
    // The sheet's line about a failed hand-over, when it shows.
    static std::optional<std::string> failureShown(kit::ViewController& sheet)
    {
        QWidget* view = sheet.view()->widget();
        auto* label = view->findChild<QLabel*>(QStringLiteral("handOverFailure"));
        if (!label || !label->isVisibleTo(view))
            return std::nullopt;
        return label->text().toStdString();
    }
    // A click on a button of a sheet by its name (its title is in the user's language), and what it sets off.
    bool clickSheetButton(kit::ViewController& sheet, const char* name)
    {
        bool clicked = clickButton(name, sheet.view());
        testing_support::pumpEvents();
        return clicked;
    }
    void snapshot(const std::string& name)
    {
        UserPathFixture::snapshot(name,
            std::string("handover-") + (GetParam() == kit::UserInterfaceIdiom::Pad ? "pad" : "phone") + "-");
    }
};

TEST_P(HandOverTest, ASharePostThatNoBrowserTakesKeepsTheSheetUpAndSaysSo)
{
    testing_support::LinkCapture browser;
    browser.refuse(true);
    HomeViewController* home = openHome();
    ASSERT_NE(home, nullptr);
    auto share = rightItem(*home, "\u2934");
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(clickButton(share->title().value_or("")));
    auto* menu = dynamic_cast<kit::AlertController*>(home->presentedViewController());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(clickButton(homeTexts::twitterTitle, menu->view()));
    auto* sheet = dynamic_cast<kit::ComposeViewController*>(home->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(findButton(QStringLiteral("postButton"), sheet->view()), nullptr);
    EXPECT_EQ(failureShown(*sheet), std::nullopt);

    ASSERT_TRUE(clickSheetButton(*sheet, "postButton"));
    EXPECT_EQ(home->presentedViewController(), sheet) << "the sheet stays up";
    EXPECT_EQ(failureShown(*sheet), std::optional<std::string>("لم يستلم أي متصفح المنشور."));
    EXPECT_TRUE(browser.links.empty());
    snapshot("share-refused");

    // With a browser the same button posts and the sheet closes.
    browser.refuse(false);
    ASSERT_TRUE(clickSheetButton(*sheet, "postButton"));
    EXPECT_TRUE(testing_support::pumpUntil([&] { return home->presentedViewController() == nullptr; }));
    ASSERT_EQ(browser.links.size(), 1u);
    EXPECT_EQ(browser.links[0].rfind("https://twitter.com/intent/tweet?text=", 0), 0u) << browser.links[0];
}

TEST_P(HandOverTest, AStorePageThatNoBrowserTakesSaysSo)
{
    testing_support::LinkCapture browser;
    browser.refuse(true);
    HomeViewController* home = openHome();
    ASSERT_NE(home, nullptr);
    auto help = rightItem(*home, "?");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(clickButton(help->title().value_or("")));
    auto* helpStack = dynamic_cast<kit::NavigationController*>(home->presentedViewController());
    ASSERT_NE(helpStack, nullptr);
    auto* helpScreen = dynamic_cast<HelpViewController*>(helpStack->topViewController());
    ASSERT_NE(helpScreen, nullptr);
    clickRow(0, helpScreen->tableView);
    auto* alert = dynamic_cast<kit::AlertController*>(helpScreen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(clickButton(helpTexts::dizuvarTitle, alert->view()));
    auto* page = dynamic_cast<kit::StoreProductViewController*>(helpScreen->presentedViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return page->isLoaded(); }));
    ASSERT_NE(findButton(QStringLiteral("openButton"), page->view()), nullptr);
    EXPECT_EQ(failureShown(*page), std::nullopt);

    ASSERT_TRUE(clickSheetButton(*page, "openButton"));
    EXPECT_EQ(helpScreen->presentedViewController(), page);
    EXPECT_EQ(failureShown(*page), std::optional<std::string>("لم يستلم أي متصفح صفحة App Store."));
    snapshot("store-refused");

    browser.refuse(false);
    ASSERT_TRUE(clickSheetButton(*page, "openButton"));
    EXPECT_EQ(failureShown(*page), std::nullopt);
    EXPECT_EQ(browser.links, std::vector<std::string> { page->storeWebPageLink().value_or("") });
}

INSTANTIATE_TEST_SUITE_P(Families, HandOverTest,
    testing::Values(kit::UserInterfaceIdiom::Pad, kit::UserInterfaceIdiom::Phone),
    [](const testing::TestParamInfo<kit::UserInterfaceIdiom>& row) {
        return std::string(row.param == kit::UserInterfaceIdiom::Pad ? "Tablet" : "Phone");
    });

} // namespace
