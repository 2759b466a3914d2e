// Every screen of the shipped storyboard can be reached and left again, on both device families: from the
// term list to the home screen, and from there to help, about and units.
#include "extras/AboutViewController.h"
#include "extras/DarbaraYakaViewController.h"
#include "extras/HelpViewController.h"
#include "extras/HomeViewController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Storyboard.h"
#include "tests/app/LaunchFixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenMapTest : public testing_support::LaunchFixture,
                      public testing::WithParamInterface<kit::UserInterfaceIdiom> {
protected:
    kit::NavigationController* listStack() const
    {
        return dynamic_cast<kit::NavigationController*>(split()->viewControllers().front().get());
    }
    // The home screen's bar item with that title.
    static std::shared_ptr<kit::BarButtonItem> item(kit::ViewController& screen, const std::string& title)
    {
        for (const auto& candidate : screen.navigationItem().rightBarButtonItems()) {
            if (candidate->title() == title)
                return candidate;
        }
        return nullptr;
    }
};

TEST_P(ScreenMapTest, EverySideScreenCanBeOpenedAndLeft)
{
    launch(GetParam());
    kit::NavigationController* stack = listStack();
    stack->topViewController()->navigationItem().leftBarButtonItem()->tap();
    auto* home = dynamic_cast<HomeViewController*>(stack->topViewController());
    ASSERT_NE(home, nullptr);

    // Help and about are presented and close themselves.
    for (const char* title : { "?", "i" }) {
        auto button = item(*home, title);
        ASSERT_NE(button, nullptr) << title;
        button->tap();
        auto* sheet = dynamic_cast<kit::NavigationController*>(home->presentedViewController());
        ASSERT_NE(sheet, nullptr) << title;
        kit::ViewController* screen = sheet->topViewController();
        if (auto* help = dynamic_cast<HelpViewController*>(screen))
            help->closeView(nullptr);
        else if (auto* about = dynamic_cast<AboutViewController*>(screen))
            about->closeBarButton(nullptr);
        else
            FAIL() << title << " opened an unexpected screen";
        EXPECT_EQ(home->presentedViewController(), nullptr) << title;
    }

    // Units is pushed and left with the back button.
    auto units = item(*home, "\u2261");
    ASSERT_NE(units, nullptr);
    units->tap();
    EXPECT_NE(dynamic_cast<DarbaraYakaViewController*>(stack->topViewController()), nullptr);
    stack->navigationBar()->tapBackButton();
    EXPECT_EQ(stack->topViewController(), home);
    stack->navigationBar()->tapBackButton();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, ScreenMapTest,
    testing::Values(kit::UserInterfaceIdiom::Pad, kit::UserInterfaceIdiom::Phone),
    [](const testing::TestParamInfo<kit::UserInterfaceIdiom>& row) {
        return std::string(row.param == kit::UserInterfaceIdiom::Pad ? "Tablet" : "Phone");
    });

} // namespace
