// The navigation controller and its bar: the stack's appearance steps, the back button's title, the items
// and the bar's colours from the appearance proxy.
#include "kit/ui/NavigationController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Writes each appearance step, prefixed with the screen's name, to a log shared between screens,
// so one vector shows how the steps of two screens interleave.
class LoggingScreen : public kit::ViewController {
public:
    LoggingScreen(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void viewDidLoad() override { m_log.push_back(m_name + ".didLoad"); }
    void viewWillAppear(bool) override { m_log.push_back(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + ".didDisappear"); }

private:
    std::string m_name;
    // A reference, not a copy: the vector must outlive every screen that writes to it, including
    // during destruction of the stack.
    std::vector<std::string>& m_log;
};

// The member order is part of the design: members are destroyed in reverse, so the window goes
// first, then the stack and the screen, and the log last, while late appearance steps can still
// write to it.
struct NavigationFixture : testing::Test {
    std::vector<std::string> log;
    std::shared_ptr<LoggingScreen> first = std::make_shared<LoggingScreen>("first", log);
    std::shared_ptr<kit::NavigationController> stack = std::make_shared<kit::NavigationController>(first);
    kit::Window window { kit::Rect::make(0, 0, 375, 667) };

    // Showing the window may already log steps of the first screen. Clearing the log here lets a
    // test compare the whole vector with its own steps.
    void SetUp() override
    {
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
        log.clear();
    }
    // The appearance proxy is shared by all bars in the process, so colours left in it would
    // change the bars of later tests.
    void TearDown() override { kit::NavigationBar::appearance() = {}; }
};

TEST_F(NavigationFixture, PushAndPopRunTheAppearanceStepsInOrder)
{
    auto second = std::make_shared<LoggingScreen>("second", log);
    // The log is read right after the call, without pumping events, so the steps have to be
    // complete on return even for an animated push.
    stack->pushViewController(second, true);
    // The new view is loaded inside the push, after the old screen was told it will disappear.
    // Both "will" steps come before both "did" steps, and the leaving screen is first in each
    // pair.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "first.willDisappear", "second.didLoad", "second.willAppear", "first.didDisappear", "second.didAppear" }));
    EXPECT_EQ(stack->topViewController(), second.get());
    EXPECT_EQ(second->navigationController(), stack.get());
    // The top screen fills the space below the bar.
    EXPECT_EQ(second->view()->frame(),
        kit::Rect::make(0, kit::NavigationBar::height, 375, 667 - kit::NavigationBar::height));

    log.clear();
    // The caller gets the popped screen back as a shared pointer. No "didLoad" follows, because
    // the first screen kept the view it already had.
    auto popped = stack->popViewControllerAnimated(true);
    EXPECT_EQ(popped, second);
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "second.willDisappear", "first.willAppear", "second.didDisappear", "first.didAppear" }));
    // The link to the stack has to be cleared on a pop, or a screen kept by its owner would still
    // point to a stack it has left.
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(stack->popViewControllerAnimated(true), nullptr); // the root stays
}

TEST_F(NavigationFixture, BackButtonTitleComesFromThePreviousScreen)
{
    struct Case {
        const char* name;
        std::optional<std::string> previousTitle;
        std::optional<std::string> backItemTitle;
        std::string expected;
    };
    // The order of choice is the back item's title, then the previous screen's title, then the
    // general "Back". The Kurdish title contains a zero-width non-joiner, U+200C, which must reach
    // the bar unchanged.
    const Case cases[] = {
        { "BackItemTitleWins", "Terms", "Return", "Return" },
        { "PreviousTitle", "Terms", std::nullopt, "Terms" },
        { "KurdishTitle", "\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u0643\u0627\u0646", std::nullopt,
            "\u0632\u0627\u0631\u0627\u0648\u0647\u200c\u0643\u0627\u0646" },
        { "NothingGivesBack", std::nullopt, std::nullopt, "Back" },
    };
    for (const Case& c : cases) {
        auto root = std::make_shared<kit::ViewController>();
        root->navigationItem().setTitle(c.previousTitle);
        if (c.backItemTitle)
            root->navigationItem().setBackBarButtonItem(std::make_shared<kit::BarButtonItem>(c.backItemTitle,
                kit::BarButtonItemStyle::Plain));
        // Replaces the whole stack, so the rows do not build on each other. The titles sit on the
        // root, the screen below the top, because that is where the bar takes the back title from.
        stack->setViewControllers({ root, std::make_shared<kit::ViewController>() }, false);
        EXPECT_TRUE(stack->navigationBar()->isBackButtonShown()) << c.name;
        EXPECT_EQ(stack->navigationBar()->backButtonTitle(), c.expected) << c.name;
    }
    // The stack still holds the two screens of the last row. One tap pops down to the root, which
    // has nothing to go back to and so shows no back button.
    stack->navigationBar()->tapBackButton();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(stack->navigationBar()->isBackButtonShown());
}

TEST_F(NavigationFixture, LeftItemsReplaceTheBackButtonUnlessTheySupplementIt)
{
    auto second = std::make_shared<kit::ViewController>();
    second->navigationItem().setTitle("Second");
    stack->pushViewController(second, false);
    auto item = std::make_shared<kit::BarButtonItem>("Menu", kit::BarButtonItemStyle::Plain);
    // The screen is already on top when the item is set, so the bar has to follow later changes to
    // the navigation item and not just read it at the push.
    second->navigationItem().setLeftBarButtonItem(item);
    EXPECT_FALSE(stack->navigationBar()->isBackButtonShown());
    second->navigationItem().setLeftItemsSupplementBackButton(true);
    EXPECT_TRUE(stack->navigationBar()->isBackButtonShown());
    EXPECT_EQ(stack->navigationBar()->visibleLeftItemTitles(), (std::vector<std::string> { "Menu" }));
    // A hidden item is not shown and does not take the back button's place.
    second->navigationItem().setLeftItemsSupplementBackButton(false);
    // Hiding goes through the item alone, without touching the navigation item, and the bar still
    // has to notice it and bring the back button back.
    item->setHidden(true);
    EXPECT_TRUE(stack->navigationBar()->isBackButtonShown());
    EXPECT_TRUE(stack->navigationBar()->visibleLeftItemTitles().empty());
    EXPECT_EQ(stack->navigationBar()->titleText(), "Second");
}

TEST_F(NavigationFixture, BarColoursComeFromItsOwnValuesThenTheAppearanceProxy)
{
    // The bar belongs to the stack; the pointer stays valid here because the fixture keeps the
    // stack for the whole test.
    kit::NavigationBar* bar = stack->navigationBar();
    const kit::Color teal = kit::Color::colorWithRed(0, 136.0 / 255, 168.0 / 255, 1);
    // Shows that the colour is not there beforehand, so that the match after setting the proxy can
    // come from nothing else.
    EXPECT_NE(bar->barTintColor(), teal);
    // The proxy reaches a bar that already exists.
    kit::NavigationBar::appearance().setBarTintColor(teal);
    kit::NavigationBar::appearance().setTintColor(kit::Color::whiteColor());
    kit::NavigationBar::appearance().setTitleTextAttributes(kit::TextAttributes { kit::Color::whiteColor(), nullptr });
    EXPECT_EQ(bar->barTintColor(), teal);
    EXPECT_EQ(bar->effectiveTintColor(), kit::Color::whiteColor());
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
    // The proxy still holds teal at this point, so black shows that the bar's own value goes
    // before it.
    bar->setBarTintColor(kit::Color::blackColor());
    EXPECT_EQ(bar->barTintColor(), kit::Color::blackColor());
}

TEST_F(NavigationFixture, DisabledAndHiddenItemsDoNotAct)
{
    int taps = 0;
    auto item
        = std::make_shared<kit::BarButtonItem>("Go", kit::BarButtonItemStyle::Plain, [&](kit::Object*) { ++taps; });
    first->navigationItem().setRightBarButtonItem(item);
    // This tap must count: it proves that the action is connected, so the two ignored taps below
    // mean something.
    item->tap();
    item->setEnabled(false);
    item->tap();
    // Enabled again before it is hidden, so that hiding alone has to stop the last tap. Of three
    // taps, one is counted.
    item->setEnabled(true);
    item->setHidden(true);
    item->tap();
    EXPECT_EQ(taps, 1);
}

// A click on an item whose action pushes a screen rebuilds the bar from inside that click: the clicked button
// lives until the click has finished, hidden, and is deleted after it.
TEST_F(NavigationFixture, AnItemThatPushesAScreenOutlivesItsOwnClick)
{
    auto second = std::make_shared<LoggingScreen>("second", log);
    auto item = std::make_shared<kit::BarButtonItem>("Go", kit::BarButtonItemStyle::Plain,
        [&](kit::Object*) { stack->pushViewController(second, false); });
    first->navigationItem().setRightBarButtonItem(item);
    // Lets the bar process its pending events, so that the new button can be found as visible
    // below.
    testing_support::pumpEvents();
    // QPointer turns null when its object is deleted, so the test can ask whether the button still
    // exists without touching freed memory.
    QPointer<QToolButton> clicked;
    for (QToolButton* button : stack->navigationBar()->widget()->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->text() == QStringLiteral("Go"))
            clicked = button;
    }
    ASSERT_FALSE(clicked.isNull());
    // The press and the release are delivered inside this call, so the push and the rebuilding of
    // the bar have happened by the time it returns.
    QTest::mouseClick(clicked.data(), Qt::LeftButton);
    EXPECT_EQ(stack->topViewController(), second.get());
    // The check comes before the dereference below, and ASSERT stops the test if the button has
    // already gone.
    ASSERT_FALSE(clicked.isNull());
    EXPECT_FALSE(clicked->isVisible());
    // Deferred deletions are asked for by type, because ordinary event processing does not
    // necessarily run them at this loop level. The null receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

// A click on an item whose action closes the presented stack frees the bar from inside that click: the clicked
// button lives until the click has finished, and is deleted after it.
TEST(NavigationBarClick, AnItemThatClosesItsStackOutlivesItsOwnClick)
{
    kit::Window window(kit::Rect::make(0, 0, 375, 667));
    auto presenter = std::make_shared<kit::ViewController>();
    window.setRootViewController(presenter);
    window.makeKeyAndVisible();
    auto screen = std::make_shared<kit::ViewController>();
    // The action captures the local presenter by reference, so it adds no shared owner that would
    // keep the presenter alive.
    screen->navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>("Close",
        kit::BarButtonItemStyle::Plain, [&](kit::Object*) { presenter->dismissViewControllerAnimated(false); }));
    // Watches the stack without owning it; a shared pointer here would keep the bar alive and hide
    // the case being tested.
    std::weak_ptr<kit::NavigationController> shownStack;
    {
        // The block ends the test's own ownership, so afterwards the stack lives through its
        // presentation.
        auto stack = std::make_shared<kit::NavigationController>(screen);
        shownStack = stack;
        presenter->presentViewController(stack, false);
    }
    // Gives up the screen as well, so that closing the stack can free the screen together with its
    // item and action.
    screen.reset();
    testing_support::pumpEvents();
    QPointer<QToolButton> clicked;
    // Searches from the window down, as the test no longer holds a pointer to the stack or its
    // bar.
    for (QToolButton* button : window.widget()->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->text() == QStringLiteral("Close"))
            clicked = button;
    }
    ASSERT_FALSE(clicked.isNull());
    QTest::mouseClick(clicked.data(), Qt::LeftButton);
    // The stack is freed during the click itself, while the button checked next has to survive the
    // bar it belonged to.
    EXPECT_TRUE(shownStack.expired());
    ASSERT_FALSE(clicked.isNull());
    EXPECT_FALSE(clicked->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

} // namespace
