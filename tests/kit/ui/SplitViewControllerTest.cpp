// The split view container: two columns in a regular width, one below the compact width, collapse and
// expansion with and without a delegate, the primary column's width limits and the display-mode button.
#include "kit/ui/SplitViewController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Puts two navigation stacks in a split view, each with a screen that records its appearance
// steps, and checks what the columns do as the window's width changes. At 1024 both columns show;
// at 375 the split view collapses into the list's stack. A delegate that answers true keeps the
// detail off that stack, without a delegate the detail is pushed on it, and widening gives the
// detail its own column again. What must count for the first layout, such as the delegate, is set
// before show puts the window on screen.
class RecordingScreen : public kit::ViewController {
public:
    std::vector<std::string> events;
    void viewDidLoad() override { events.push_back("didLoad"); }
    void viewWillAppear(bool) override { events.push_back("willAppear"); }
    void viewDidAppear(bool) override { events.push_back("didAppear"); }
    void viewWillDisappear(bool) override { events.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { events.push_back("didDisappear"); }
};

class KeepPrimary : public kit::SplitViewControllerDelegate {
public:
    int asked = 0;
    // Answering true leaves the list in front and the detail off its stack. The count lets a test
    // check that one collapse asks once.
    bool collapseSecondaryViewController(kit::SplitViewController&, kit::ViewController&, kit::ViewController&) override
    {
        ++asked;
        return true;
    }
};

// The fixture keeps its own references to both stacks and screens, so a test can still look at a
// column that the split view dropped on collapsing. The window is declared last and so destroyed
// first.
struct SplitFixture : testing::Test {
    std::shared_ptr<RecordingScreen> list = std::make_shared<RecordingScreen>();
    std::shared_ptr<RecordingScreen> detail = std::make_shared<RecordingScreen>();
    std::shared_ptr<kit::NavigationController> listStack = std::make_shared<kit::NavigationController>(list);
    std::shared_ptr<kit::NavigationController> detailStack = std::make_shared<kit::NavigationController>(detail);
    std::shared_ptr<kit::SplitViewController> split = std::make_shared<kit::SplitViewController>();
    std::unique_ptr<kit::Window> window;

    void show(double width, double height = 700)
    {
        // Order matters: the first is the primary column, the second the secondary. They are set
        // before the window exists, so a first layout at 375 can collapse at once, before the
        // detail has loaded.
        split->setViewControllers({ listStack, detailStack });
        window = std::make_unique<kit::Window>(kit::Rect::make(0, 0, width, height));
        window->setRootViewController(split);
        window->makeKeyAndVisible();
    }
    // The column a screen's view is shown in, by the screen's view frame inside the split view.
    static bool shown(kit::ViewController& screen)
    {
        // The loaded check comes first and cuts the rest short, so a screen without a view is
        // never asked for one. View and screen must agree: the view is visible and the screen has
        // had its appearance steps.
        return screen.isViewLoaded() && screen.view()->isVisibleOnScreen() && screen.isAppeared();
    }
};

TEST_F(SplitFixture, RegularWidthShowsBothColumnsWithThePrimaryAtTheLeadingEdge)
{
    // Set before show so that the first layout already runs right to left.
    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    split->setMaximumPrimaryColumnWidth(300);
    show(1024);
    EXPECT_FALSE(split->isCollapsed());
    EXPECT_TRUE(shown(*list));
    EXPECT_TRUE(shown(*detail));
    EXPECT_EQ(split->primaryColumnWidth(), 300);
    EXPECT_EQ(split->viewControllers().size(), 2u);
    // Right to left: the primary column sits at the right edge.
    QRect primary = listStack->view()->widget()->geometry();
    // QRect::right() is left + width - 1: a column 300 wide that starts at 724 answers 1023, and
    // adding one gives the window's edge, 1024.
    EXPECT_EQ(primary.right() + 1, 1024);
    EXPECT_EQ(primary.width(), 300);
    EXPECT_LT(detailStack->view()->widget()->geometry().left(), 10);
    // The appearance is shared beyond this test, so later layouts would run right to left without
    // this. The checks above are EXPECT ones, which do not end the test, so a failed check still
    // gets here.
    kit::View::appearance() = {};
}

TEST_F(SplitFixture, PrimaryWidthStaysWithinItsLimits)
{
    struct Case {
        // A value of -1 leaves that setting at its default. In the last two rows 0.5 of 700 is
        // 350, which lies between 200 and 400, while 0.9 of 2000 is 1800 and is cut to 400.
        double minimum, maximum, fraction, windowWidth, expected;
    };
    const Case cases[] = {
        { -1, -1, -1, 1024, 320 },    // the platform's default width
        { -1, 300, -1, 1024, 300 },   // the maximum wins over the default minimum
        { 200, 400, 0.5, 700, 350 },  // the fraction of the width, within the limits
        { 200, 400, 0.9, 2000, 400 }, // the fraction capped by the maximum
    };
    show(1024);
    for (const Case& c : cases) {
        // The cases share one split view, so each writes the three settings anew; otherwise one
        // would carry over from the row before.
        split->setMinimumPrimaryColumnWidth(c.minimum);
        split->setMaximumPrimaryColumnWidth(c.maximum);
        split->setPreferredPrimaryColumnWidthFraction(c.fraction);
        window->setSize({ c.windowWidth, 700 });
        EXPECT_EQ(split->primaryColumnWidth(), c.expected) << c.windowWidth << " " << c.fraction;
    }
}

TEST_F(SplitFixture, ShownFirstInACompactWidthTheDelegateKeepsThePrimary)
{
    KeepPrimary keep;
    // Set before show, because the first layout at 375 is what asks the delegate.
    split->setDelegate(&keep);
    show(375);
    EXPECT_TRUE(split->isCollapsed());
    EXPECT_EQ(keep.asked, 1);
    EXPECT_TRUE(shown(*list));
    EXPECT_FALSE(detail->isViewLoaded()); // the discarded column never loaded
    EXPECT_EQ(split->viewControllers().size(), 1u);
    EXPECT_EQ(listStack->topViewController(), list.get());
}

TEST_F(SplitFixture, WithoutADelegateTheSecondaryJoinsThePrimaryStack)
{
    show(375);
    EXPECT_TRUE(split->isCollapsed());
    // The stack now holds the list and the detail screen itself, not the detail's navigation
    // controller.
    ASSERT_EQ(listStack->viewControllers().size(), 2u);
    EXPECT_EQ(listStack->topViewController(), detail.get());
    // Expanding gives the detail back to its own column.
    window->setSize({ 1024, 768 });
    EXPECT_FALSE(split->isCollapsed());
    EXPECT_EQ(listStack->viewControllers().size(), 1u);
    ASSERT_EQ(split->viewControllers().size(), 2u);
    // The same navigation controller comes back, not a new one made for the column.
    EXPECT_EQ(split->viewControllers()[1], detailStack);
    EXPECT_EQ(detailStack->topViewController(), detail.get());
    EXPECT_TRUE(detail->isAppeared());
    EXPECT_TRUE(detail->view()->isVisibleOnScreen());
    EXPECT_TRUE(detailStack->isAppeared());
    // Having appeared is not enough: this fails if the detail's view is still attached under the
    // list's stack, where the collapse had put it.
    EXPECT_EQ(detail->view()->superview(), detailStack->view());
    EXPECT_EQ(detailStack->view()->superview(), split->view());
}

TEST_F(SplitFixture, CollapseWhileADetailIsShownLeavesThePrimaryInFrontAndExpansionRestoresIt)
{
    KeepPrimary keep;
    split->setDelegate(&keep);
    show(1024);
    ASSERT_TRUE(shown(*detail));
    // Drops the steps of the first showing, so the comparison below sees just what the collapse
    // caused.
    detail->events.clear();
    window->setSize({ 375, 667 });
    EXPECT_TRUE(split->isCollapsed());
    EXPECT_EQ(keep.asked, 1);
    EXPECT_TRUE(shown(*list));
    EXPECT_FALSE(shown(*detail));
    EXPECT_EQ(detail->events, (std::vector<std::string> { "willDisappear", "didDisappear" }));
    window->setSize({ 1024, 768 });
    EXPECT_FALSE(split->isCollapsed());
    EXPECT_TRUE(shown(*detail));
}

TEST_F(SplitFixture, ShowDetailReplacesTheSecondaryOrIsPushedWhenCollapsed)
{
    show(1024);
    auto other = std::make_shared<RecordingScreen>();
    split->showDetailViewController(std::make_shared<kit::NavigationController>(other), nullptr);
    EXPECT_TRUE(shown(*other));
    EXPECT_FALSE(shown(*detail));

    KeepPrimary keep;
    split->setDelegate(&keep);
    window->setSize({ 375, 667 });
    auto third = std::make_shared<RecordingScreen>();
    split->showDetailViewController(std::make_shared<kit::NavigationController>(third), nullptr);
    // While collapsed, the new detail goes on the list's stack as its inner screen, although it
    // was handed over inside a navigation controller.
    EXPECT_EQ(listStack->topViewController(), third.get());
    EXPECT_TRUE(shown(*third));
    // Back to the list, then to two columns: the detail shown last comes back in its column.
    window->setSize({ 1024, 768 });
    ASSERT_EQ(split->viewControllers().size(), 2u);
    EXPECT_TRUE(shown(*third));
    // The third screen has left the list's stack for its own column, so it is not held in two
    // stacks at once.
    EXPECT_EQ(listStack->viewControllers().size(), 1u);
}

TEST_F(SplitFixture, DisplayModeButtonIsHiddenWhileBothColumnsAlwaysShow)
{
    show(1024);
    auto button = split->displayModeButtonItem();
    EXPECT_FALSE(button->isHidden());
    // With both columns fixed on screen there is nothing to toggle. The button was fetched before
    // this change, so the item already handed out must be updated, not replaced.
    split->setPreferredDisplayMode(kit::SplitViewControllerDisplayMode::AllVisible);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(split->displayMode(), kit::SplitViewControllerDisplayMode::AllVisible);
    split->setPreferredDisplayMode(kit::SplitViewControllerDisplayMode::Automatic);
    // From automatic at this width, where both columns show, the tap hides the primary. Its width
    // then reads 0, not the last width it had.
    button->tap();
    EXPECT_EQ(split->displayMode(), kit::SplitViewControllerDisplayMode::PrimaryHidden);
    EXPECT_EQ(split->primaryColumnWidth(), 0);
}

TEST_F(SplitFixture, AppearanceStepsRunOnceEach)
{
    show(1024);
    // The whole list is compared in order, so a step that runs twice, or an appearance before the
    // load, fails here.
    EXPECT_EQ(list->events, (std::vector<std::string> { "didLoad", "willAppear", "didAppear" }));
    EXPECT_EQ(detail->events, (std::vector<std::string> { "didLoad", "willAppear", "didAppear" }));
}

} // namespace
