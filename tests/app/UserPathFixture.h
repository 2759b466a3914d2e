#pragma once

// The app as a user meets it: started as main starts it, with the shipped bundle whose glossary pictures all
// come from a local server, and driven with clicks and keys on the drawn widgets.
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/Clicks.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_support {

class UserPathFixture : public LaunchFixture {
protected:
    static constexpr const char* picturePath = "/slow.png";

    void SetUp() override
    {
        LaunchFixture::SetUp();
        // Held back until the test lets it go, and never kept, so that each load asks the server.
        server.serve(picturePath,
            { 200, "image/png", samplePng(320, 200), { { "Cache-Control", "no-store" } }, false, true });
        useGlossary({});
    }
    // The shipped glossary's pictures on the local server, and the extra elements after its own entries.
    void useGlossary(const kit::PlistValue::Array& extra) { usePicturesAt(server.url(picturePath), extra); }

    QWidget* windowWidget() const { return delegate()->window->widget(); }

    // The visible, enabled button inside the view (the whole window when none is given) with that text,
    // accessible name or object name; none when there is no such button.
    QAbstractButton* findButton(const QString& name, const kit::View* inside = nullptr) const
    {
        return testing_support::findButton(inside ? inside->widget() : windowWidget(), name);
    }
    // A click on that button; false when there is none.
    bool clickButton(const QString& name, const kit::View* inside = nullptr)
    {
        return testing_support::clickButton(inside ? inside->widget() : windowWidget(), name);
    }
    bool clickButton(const std::string& name, const kit::View* inside = nullptr)
    {
        return clickButton(QString::fromStdString(name), inside);
    }
    bool clickButton(const char* name, const kit::View* inside = nullptr)
    {
        return clickButton(QString::fromUtf8(name), inside);
    }

    // The screen's right bar item with that title; none when it has no such item.
    static std::shared_ptr<kit::BarButtonItem> rightItem(kit::ViewController& screen, const std::string& title)
    {
        for (const auto& candidate : screen.navigationItem().rightBarButtonItems()) {
            if (candidate->title() == title)
                return candidate;
        }
        return nullptr;
    }

    // A click on the back button of a navigation controller's bar; false when it shows none.
    bool clickBack(kit::NavigationController& stack)
    {
        std::string title = stack.navigationBar()->backButtonTitle();
        if (title.empty())
            return false;
        pumpEvents();
        for (QAbstractButton* button : stack.view()->widget()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text().endsWith(QString::fromStdString(title))) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // A click on a row of a table, the term list's unless another is given.
    void clickRow(long row, kit::TableView* table = nullptr)
    {
        if (!table)
            table = list()->tableView();
        auto* area = dynamic_cast<QAbstractScrollArea*>(table->widget());
        ASSERT_NE(area, nullptr);
        kit::Rect rect = table->rectForRowAtIndexPath({ 0, row });
        QPoint centre(int(rect.origin.x + rect.size.width / 2),
            int(rect.origin.y + rect.size.height / 2 - table->contentOffset().y));
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, centre);
    }

    // An interstitial that a step asked for arrives a main-queue turn later; it is closed with its own button.
    // Answers whether one was there to close.
    bool closeInterstitialIfShown()
    {
        kit::MainQueue::main().runPending();
        return clickButton(QStringLiteral("closeAdvertisement"));
    }

    // The first load of a screen's picture: the indicator spins while the server holds the picture back and
    // hides once it is shown.
    void expectIndicatorDuringFirstLoad(kit::WebView* webView, kit::ActivityIndicatorView* indicator, int request)
    {
        ASSERT_TRUE(pumpUntil([&] { return server.requestCount(picturePath) == request; }));
        kit::MainQueue::main().runPending();
        pumpEvents();
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_FALSE(indicator->isHidden());
        EXPECT_TRUE(webView->isLoading());

        server.releaseHeld();
        ASSERT_TRUE(pumpUntil([&] {
            return webView->content() == kit::WebView::Content::Picture && !webView->isLoading();
        }));
        pumpEvents();
        EXPECT_FALSE(indicator->isAnimating());
        EXPECT_TRUE(indicator->isHidden());
    }

    // Draws the window as it is now into the screenshots folder, its file name the stem and then the name.
    void snapshot(const std::string& name, const std::string& stem = "tour-")
    {
        pumpEvents();
        EXPECT_TRUE(delegate()->window->snapshotToFile(screenshotDir() + "/" + stem + name + ".png")) << name;
    }

    LocalHttpServer server;
};

} // namespace testing_support
