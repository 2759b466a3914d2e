// Pictures as a user meets them, on both families: the app started as main starts it, a term picked and the
// picture screen opened with clicks, and every picture served slowly from a local server. On the definition
// screen and on the picture screen the activity indicator spins from the first load until the picture is
// there, then hides; "↻" asks the server again.
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "pictures/PictureScreen.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class PictureLoadingTest : public testing_support::LaunchFixture {
protected:
    void SetUp() override
    {
        testing_support::LaunchFixture::SetUp();
        // Held back until the test lets it go, and never kept, so that each load asks the server.
        server.serve("/slow.png", { 200, "image/png", testing_support::samplePng(320, 200),
                                      { { "Cache-Control", "no-store" } }, false, true });
        // The shipped glossary with every picture on the local server.
        fs::path bundle = fs::path(testing_support::temporaryHome()) / "picture-loading-bundle";
        fs::remove_all(bundle);
        fs::copy(testing_support::bundleDir(), bundle, fs::copy_options::recursive);
        auto read = kit::readPropertyListFile((bundle / "Defs-Ku.plist").string());
        ASSERT_TRUE(read.value);
        kit::PlistValue glossary = *read.value;
        for (auto& entry : *glossary.array())
            (*entry.dictionary())["webImage"] = server.url("/slow.png");
        ASSERT_TRUE(kit::writePropertyListFile(glossary, (bundle / "Defs-Ku.plist").string(),
            kit::PlistFormat::Binary));
        kit::Bundle::setMainBundlePath(bundle.string());
    }
    void TearDown() override
    {
        testing_support::LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    }

    QWidget* windowWidget() const { return delegate()->window->widget(); }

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

    // A click on the visible button with that text or accessible name; false when there is none.
    bool clickButton(const QString& name)
    {
        testing_support::pumpEvents();
        for (QAbstractButton* button : windowWidget()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled()
                && (button->text() == name || button->accessibleName() == name)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // A click on a row of the term list.
    void clickRow(long row)
    {
        kit::TableView* table = list()->tableView();
        auto* area = dynamic_cast<QAbstractScrollArea*>(table->widget());
        ASSERT_NE(area, nullptr);
        kit::Rect rect = table->rectForRowAtIndexPath({ 0, row });
        QPoint centre(int(rect.origin.x + rect.size.width / 2),
            int(rect.origin.y + rect.size.height / 2 - table->contentOffset().y));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, centre);
    }

    // An interstitial that the step asked for is closed with its own button once it is up.
    void closeInterstitialIfShown()
    {
        testing_support::pumpUntil([&] { return clickButton(QStringLiteral("Close Advertisement")); }, 500);
    }

    // The first load of a screen's picture: the indicator spins while the server holds the picture back and
    // hides once it is shown.
    void expectIndicatorDuringFirstLoad(kit::WebView* webView, kit::ActivityIndicatorView* indicator, int request)
    {
        ASSERT_TRUE(testing_support::pumpUntil([&] { return server.requestCount("/slow.png") == request; }));
        kit::MainQueue::main().runPending();
        testing_support::pumpEvents();
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_FALSE(indicator->isHidden());
        EXPECT_TRUE(webView->isLoading());

        server.releaseHeld();
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            return webView->content() == kit::WebView::Content::Picture && !webView->isLoading();
        }));
        testing_support::pumpEvents();
        EXPECT_FALSE(indicator->isAnimating());
        EXPECT_TRUE(indicator->isHidden());
    }

    void pickTermAndOpenItsPicture(long row)
    {
        clickRow(row);
        DetailViewController* detail = definition();
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(detail->isViewLoaded());
        closeInterstitialIfShown();
        expectIndicatorDuringFirstLoad(detail->webView, detail->activirtIndicator, 1);

        // "↻" loads the picture again: the server is asked once more, with the indicator spinning meanwhile.
        ASSERT_TRUE(clickButton(QStringLiteral("\u21bb")));
        expectIndicatorDuringFirstLoad(detail->webView, detail->activirtIndicator, 2);

        ASSERT_TRUE(clickButton(QString::fromUtf8(detail->showImageBarButton->title().value_or("").c_str())));
        auto* picture = dynamic_cast<PictureScreen*>(detail->presentedViewController());
        ASSERT_NE(picture, nullptr);
        closeInterstitialIfShown();
        expectIndicatorDuringFirstLoad(picture->webView, picture->activirtIndicator, 3);
    }

    testing_support::LocalHttpServer server;
};

TEST_F(PictureLoadingTest, Tablet)
{
    launch(kit::UserInterfaceIdiom::Pad);
    pickTermAndOpenItsPicture(2);
}

TEST_F(PictureLoadingTest, Phone)
{
    launch(kit::UserInterfaceIdiom::Phone);
    pickTermAndOpenItsPicture(0);
}

} // namespace
