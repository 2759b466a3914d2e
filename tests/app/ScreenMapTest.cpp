// Every screen of the shipped storyboard can be reached and left again, on both device families, with clicks on
// the drawn bar buttons: from the term list to the home screen, and from there to help, about and units.
#include "extras/AboutViewController.h"
#include "extras/DarbaraYakaViewController.h"
#include "extras/HelpViewController.h"
#include "extras/HomeViewController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "tests/app/UserPathFixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenMapTest : public testing_support::UserPathFixture,
                      public testing::WithParamInterface<kit::UserInterfaceIdiom> {
protected:
    kit::NavigationController* listStack() const
    {
        return dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
    }
};

TEST_P(ScreenMapTest, EverySideScreenCanBeOpenedAndLeft)
{
    launch(GetParam());
    kit::NavigationController* stack = listStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(clickButton(stack->topViewController()->navigationItem().leftBarButtonItem()->title().value_or(""),
        stack->view()));
    auto* home = dynamic_cast<HomeViewController*>(stack->topViewController());
    ASSERT_NE(home, nullptr);

    // Help and about are presented and close themselves with their "✕".
    for (const char* title : { "?", "i" }) {
        ASSERT_NE(rightItem(*home, title), nullptr) << title;
        ASSERT_TRUE(clickButton(title, stack->view())) << title;
        auto* sheet = dynamic_cast<kit::NavigationController*>(home->presentedViewController());
        ASSERT_NE(sheet, nullptr) << title;
        kit::ViewController* screen = sheet->topViewController();
        if (!dynamic_cast<HelpViewController*>(screen) && !dynamic_cast<AboutViewController*>(screen))
            FAIL() << title << " opened an unexpected screen";
        ASSERT_TRUE(clickButton("\u2715", sheet->view())) << title;
        EXPECT_EQ(home->presentedViewController(), nullptr) << title;
    }

    // Units is pushed and left with the back button.
    ASSERT_NE(rightItem(*home, "\u2261"), nullptr);
    ASSERT_TRUE(clickButton("\u2261", stack->view()));
    EXPECT_NE(dynamic_cast<DarbaraYakaViewController*>(stack->topViewController()), nullptr);
    ASSERT_TRUE(clickBack(*stack));
    EXPECT_EQ(stack->topViewController(), home);
    ASSERT_TRUE(clickBack(*stack));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, ScreenMapTest,
    testing::Values(kit::UserInterfaceIdiom::Pad, kit::UserInterfaceIdiom::Phone),
    [](const testing::TestParamInfo<kit::UserInterfaceIdiom>& row) {
        return std::string(row.param == kit::UserInterfaceIdiom::Pad ? "Tablet" : "Phone");
    });

} // namespace
