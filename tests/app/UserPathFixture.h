#pragma once

// The app as a user meets it: started as main starts it, with the shipped bundle whose glossary pictures all
// come from a local server, and driven with clicks and keys on the drawn widgets.
#include "glossary/DetailViewController.h"
#include "glossary/MasterTableViewController.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/PropertyList.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTest>

#include <filesystem>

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
    void TearDown() override
    {
        LaunchFixture::TearDown();
        kit::Bundle::setMainBundlePath(bundleDir());
    }

    // The shipped bundle with its glossary's pictures on the local server, and the extra elements after its own.
    void useGlossary(const kit::PlistValue::Array& extra)
    {
        namespace fs = std::filesystem;
        fs::path bundle = fs::path(temporaryHome()) / "user-path-bundle";
        fs::remove_all(bundle);
        fs::copy(bundleDir(), bundle, fs::copy_options::recursive);
        auto read = kit::readPropertyListFile((bundle / "Defs-Ku.plist").string());
        ASSERT_TRUE(read.value);
        kit::PlistValue glossary = *read.value;
        for (auto& entry : *glossary.array())
            (*entry.dictionary())["webImage"] = server.url(picturePath);
        glossary.array()->insert(glossary.array()->end(), extra.begin(), extra.end());
        ASSERT_TRUE(kit::writePropertyListFile(glossary, (bundle / "Defs-Ku.plist").string(),
            kit::PlistFormat::Binary));
        kit::Bundle::setMainBundlePath(bundle.string());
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

    // The visible, enabled button inside the view (the whole window when none is given) with that text,
    // accessible name or object name; none when there is no such button.
    QAbstractButton* findButton(const QString& name, const kit::View* inside = nullptr) const
    {
        QWidget* scope = inside ? inside->widget() : windowWidget();
        for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled()
                && (button->text() == name || button->accessibleName() == name || button->objectName() == name))
                return button;
        }
        return nullptr;
    }
    // A click on that button; false when there is none.
    bool clickButton(const QString& name, const kit::View* inside = nullptr)
    {
        pumpEvents();
        QAbstractButton* button = findButton(name, inside);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button != nullptr;
    }
    bool clickButton(const std::string& name, const kit::View* inside = nullptr)
    {
        return clickButton(QString::fromStdString(name), inside);
    }
    bool clickButton(const char* name, const kit::View* inside = nullptr)
    {
        return clickButton(QString::fromUtf8(name), inside);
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

    // An interstitial that a step asked for is closed with its own button once it is up.
    bool closeInterstitialIfShown()
    {
        return pumpUntil([&] { return clickButton(QStringLiteral("Close Advertisement")); }, 500);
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

    // Draws the window as it is now into the screenshots folder.
    void snapshot(const std::string& name)
    {
        pumpEvents();
        EXPECT_TRUE(delegate()->window->snapshotToFile(screenshotDir() + "/tour-" + name + ".png")) << name;
    }

    LocalHttpServer server;
};

} // namespace testing_support
