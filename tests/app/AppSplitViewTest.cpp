// The app's split view through the shipped storyboard: it is its own delegate, shows both columns where
// the width allows and always keeps the term list in front when it collapses.
#include "app/SplitViewController.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "tests/app/LaunchFixture.h"

#include <gtest/gtest.h>

namespace {

using AppSplitViewTest = testing_support::LaunchFixture;

// Answers null when there is no split view, when the index is out of range or when the column is
// not a navigation controller. A collapsed split view has one column, so index 1 gives null there.
kit::NavigationController* column(kit::SplitViewController* split, std::size_t index)
{
    if (!split || split->viewControllers().size() <= index)
        return nullptr;
    return dynamic_cast<kit::NavigationController*>(split->viewControllers()[index].get());
}

TEST_F(AppSplitViewTest, SetsItselfUpWhenItsViewLoads)
{
    auto loaded = kit::Storyboard::storyboardWithName("Main");
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto initial = loaded.storyboard->instantiateInitialViewController();
    auto* split = dynamic_cast<SplitViewController*>(initial.get());
    ASSERT_NE(split, nullptr);
    // No delegate before the view loads and itself afterwards: the setup belongs to loading the
    // view, not to construction.
    EXPECT_EQ(split->delegate(), nullptr);
    split->loadViewIfNeeded();
    EXPECT_EQ(split->delegate(), split);
    EXPECT_EQ(split->preferredDisplayMode(), kit::SplitViewControllerDisplayMode::AllVisible);
    // Pins the number as well as the name, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(split->preferredDisplayMode()), 2);
    // Its answer to the collapse question never depends on its arguments.
    kit::ViewController a;
    kit::ViewController b;
    EXPECT_TRUE(split->collapseSecondaryViewController(*split, a, b));
}

TEST_F(AppSplitViewTest, ARegularWidthShowsBothColumnsFromTheStart)
{
    launch(kit::UserInterfaceIdiom::Pad);
    ASSERT_NE(split(), nullptr);
    EXPECT_FALSE(split()->isCollapsed());
    // An ASSERT, because the lines below dereference both columns and column() gives null for a
    // missing one.
    ASSERT_EQ(split()->viewControllers().size(), 2u);
    EXPECT_TRUE(column(split(), 0)->topViewController()->isAppeared());
    EXPECT_TRUE(column(split(), 1)->topViewController()->isAppeared());
    EXPECT_GT(split()->primaryColumnWidth(), 0);
}

TEST_F(AppSplitViewTest, ShownFirstInACompactWidthItShowsTheTermList)
{
    launch(kit::UserInterfaceIdiom::Phone);
    ASSERT_NE(split(), nullptr);
    EXPECT_TRUE(split()->isCollapsed());
    ASSERT_EQ(split()->viewControllers().size(), 1u);
    kit::NavigationController* list = column(split(), 0);
    ASSERT_NE(list, nullptr);
    // One controller on the stack means that the definition was not pushed on top of the list.
    EXPECT_EQ(list->viewControllers().size(), 1u);
    EXPECT_EQ(list->topViewController()->sceneId(), "master");
    EXPECT_TRUE(list->topViewController()->isAppeared());
}

TEST_F(AppSplitViewTest, ACollapseWhileADefinitionIsShownLeavesTheTermListInFront)
{
    launch(kit::UserInterfaceIdiom::Pad);
    // Kept across both size changes: the last check uses the same pointer, so it shows that this
    // very controller comes back and not a new one.
    kit::ViewController* definition = column(split(), 1)->topViewController();
    ASSERT_TRUE(definition->isAppeared());
    // setSize passes the new size to the root view within the call, so the checks follow without
    // pumping events. The width of 375 collapses the split view and 1024 expands it again.
    delegate()->window->setSize({ 375, 667 });
    EXPECT_TRUE(split()->isCollapsed());
    EXPECT_FALSE(definition->isAppeared());
    ASSERT_EQ(split()->viewControllers().size(), 1u);
    EXPECT_EQ(column(split(), 0)->topViewController()->sceneId(), "master");
    // Wide again: both columns.
    delegate()->window->setSize({ 1024, 768 });
    EXPECT_FALSE(split()->isCollapsed());
    EXPECT_EQ(split()->viewControllers().size(), 2u);
    EXPECT_TRUE(definition->isAppeared());
}

} // namespace
