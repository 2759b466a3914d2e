// Pictures as a user meets them, on both families: the app started as main starts it, a term picked and the
// picture screen opened with clicks, and every picture served slowly from a local server. On the definition
// screen and on the picture screen the activity indicator spins from the first load until the picture is
// there, then hides; "↻" asks the server again.
#include "kit/ui/BarButtonItem.h"
#include "pictures/PictureScreen.h"
#include "tests/app/UserPathFixture.h"

#include <gtest/gtest.h>

namespace {

class PictureLoadingTest : public testing_support::UserPathFixture {
protected:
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
