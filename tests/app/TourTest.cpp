// A user's tour of the app, drawn into the screenshots folder for people to look at: the list and a chosen
// term with its picture on both families, the picture screen, the mistake alert and the home screen. The
// pictures come from a local server; the checks are only that each step reached its screen.
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "pictures/ImageiPadDetailViewController.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class TourTest : public testing_support::LaunchFixture {
protected:
    void SetUp() override
    {
        testing_support::LaunchFixture::SetUp();
        server.serve("/picture.png", { 200, "image/png", testing_support::samplePng(320, 200), {}, false });
        // The shipped glossary with every picture served locally.
        fs::path bundle = fs::path(testing_support::temporaryHome()) / "tour-bundle";
        fs::remove_all(bundle);
        fs::copy(testing_support::bundleDir(), bundle, fs::copy_options::recursive);
        auto read = kit::readPropertyListFile((bundle / "Defs-Ku.plist").string());
        ASSERT_TRUE(read.value);
        kit::PlistValue glossary = *read.value;
        for (auto& entry : *glossary.array())
            (*entry.dictionary())["webImage"] = server.url("/picture.png");
        ASSERT_TRUE(kit::writePropertyListFile(glossary, (bundle / "Defs-Ku.plist").string(),
            kit::PlistFormat::Binary));
        kit::Bundle::setMainBundlePath(bundle.string());
    }
    void TearDown() override
    {
        testing_support::LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    }

    void snapshot(const std::string& name)
    {
        testing_support::pumpEvents();
        EXPECT_TRUE(delegate()->window->snapshotToFile(testing_support::screenshotDir() + "/tour-" + name + ".png"));
    }
    MasterTableViewController* list() const
    {
        auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
        return dynamic_cast<MasterTableViewController*>(stack->viewControllers().front().get());
    }
    DetailViewController* definition() const
    {
        for (auto it = split()->viewControllers().rbegin(); it != split()->viewControllers().rend(); ++it) {
            auto* stack = dynamic_cast<kit::NavigationController*>(it->get());
            if (auto* detail = stack ? dynamic_cast<DetailViewController*>(stack->topViewController()) : nullptr)
                return detail;
        }
        return nullptr;
    }
    // Picks a term and waits for its picture; the interstitial that the pick asks for is closed again.
    DetailViewController* pick(long row)
    {
        list()->tableView()->tapRowAtIndexPath({ 0, row });
        DetailViewController* detail = definition();
        EXPECT_NE(detail, nullptr);
        if (!detail)
            return nullptr;
        EXPECT_TRUE(testing_support::pumpUntil([&] { return list()->presentedViewController() != nullptr; }));
        list()->dismissViewControllerAnimated(false);
        EXPECT_TRUE(testing_support::pumpUntil([&] {
            return detail->webView->content() == kit::WebView::Content::Picture && !detail->webView->isLoading();
        }));
        return detail;
    }

    testing_support::LocalHttpServer server;
};

TEST_F(TourTest, Tablet)
{
    launch(kit::UserInterfaceIdiom::Pad);
    snapshot("pad-start");
    DetailViewController* detail = pick(2);
    ASSERT_NE(detail, nullptr);
    snapshot("pad-term");
    detail->showImageBarButton->tap();
    ASSERT_NE(detail->presentedViewController(), nullptr);
    auto* picture = dynamic_cast<ImageiPadDetailViewController*>(detail->presentedViewController());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(testing_support::pumpUntil([&] {
        return picture->webView->content() == kit::WebView::Content::Picture && !picture->webView->isLoading();
    }));
    snapshot("pad-picture");
    detail->dismissViewControllerAnimated(false);
    detail->mistakeBarButton->tap();
    ASSERT_NE(dynamic_cast<kit::AlertController*>(detail->presentedViewController()), nullptr);
    snapshot("pad-mistake");
    detail->dismissViewControllerAnimated(false);
    list()->navigationItem().leftBarButtonItem()->tap();
    snapshot("pad-home");
}

TEST_F(TourTest, Phone)
{
    launch(kit::UserInterfaceIdiom::Phone);
    snapshot("phone-start");
    DetailViewController* detail = pick(0);
    ASSERT_NE(detail, nullptr);
    snapshot("phone-term");
    list()->searchController->searchBar()->beginEditing();
    auto* stack = dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
    stack->popViewControllerAnimated(false);
    list()->searchController->searchBar()->typeText("\u0647");
    snapshot("phone-search");
}

} // namespace
