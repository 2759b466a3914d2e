// Views: springs-and-struts layout, frames mirrored for right-to-left views, and the appearance proxy's
// semantic content attribute reaching views made later.
#include "kit/ui/View.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The appearance proxy and the application's layout direction belong to the whole process, so a
// test that turns either to the right would change the geometry seen by the tests after it.
// TearDown also runs when an assertion has ended the test early.
struct ViewFixture : testing::Test {
    void TearDown() override
    {
        kit::View::appearance() = {};
        // Setting the proxy's attribute turns the application's direction too, as
        // TheProxyAttributeReachesViewsMadeLater checks, so the direction is put back by a call of
        // its own.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// The child starts with margins of 10 left, 140 right, 20 above and 50 below in a 200 by 100
// parent. The parent then gains 100 in width and 60 in height, and each axis hands its gain to the
// parts the mask marks flexible, in proportion to their old sizes.
TEST_F(ViewFixture, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    struct Case {
        const char* name;
        unsigned mask;
        kit::Rect expected; // after the superview grows from 200x100 to 300x160
    };
    using namespace kit;
    // With height and top flexible, 20 + 30 = 50 points share the 60: the top gets 24 and becomes
    // 44, the height gets 36 and becomes 66. With both side margins flexible, 10 + 140 = 150
    // points share the 100, so the left margin gains about 6.67. A single flexible part takes the
    // whole gain, as the width does in going from 50 to 150.
    const Case cases[] = {
        { "Fixed", AutoresizingNone, Rect::make(10, 20, 50, 30) },
        { "FlexibleWidth", FlexibleWidth, Rect::make(10, 20, 150, 30) },
        { "FlexibleLeading", FlexibleLeftMargin, Rect::make(110, 20, 50, 30) },
        { "FlexibleHeightAndTop", FlexibleHeight | FlexibleTopMargin,
            Rect::make(10, 20 + 60 * 20.0 / 50, 50, 30 + 60 * 30.0 / 50) },
        { "AllMargins", FlexibleLeftMargin | FlexibleRightMargin, Rect::make(10 + 100 * 10.0 / 150, 20, 50, 30) },
    };
    for (const Case& c : cases) {
        View parent(Rect::make(0, 0, 200, 100));
        auto* child = parent.addSubview(std::make_unique<View>(Rect::make(10, 20, 50, 30)));
        // The mask has to be in place before the parent's frame changes, because that change is
        // what divides the gain among the parts.
        child->setAutoresizingMask(c.mask);
        parent.setFrame(Rect::make(0, 0, 300, 160));
        EXPECT_EQ(child->frame(), c.expected) << c.name;
    }
}

// A frame is logical, measured from the leading edge, while the widget's geometry is physical,
// measured from the left. Turning the parent must therefore leave the frame alone and move the
// widget.
TEST_F(ViewFixture, RightToLeftViewsPlaceTheirSubviewsFromTheRight)
{
    kit::View parent(kit::Rect::make(0, 0, 200, 100));
    auto* child = parent.addSubview(std::make_unique<kit::View>(kit::Rect::make(10, 5, 50, 30)));
    EXPECT_EQ(child->widget()->geometry().left(), 10);
    parent.setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    EXPECT_EQ(child->frame().minX(), 10); // the frame stays measured from the leading edge
    // A leading margin of 10 now counts from the right: 200 - 10 - 50 puts the widget's left edge
    // at 140.
    EXPECT_EQ(child->widget()->geometry().left(), 200 - 10 - 50);
    // A wider superview moves a mirrored view that keeps its leading margin.
    parent.setFrame(kit::Rect::make(0, 0, 400, 100));
    EXPECT_EQ(child->widget()->geometry().left(), 400 - 10 - 50);
}

TEST_F(ViewFixture, TheProxyAttributeReachesViewsMadeLater)
{
    // Made before the proxy changes and given no value of its own, this view still reports the new
    // attribute further down, so the value can't be something fixed at construction.
    kit::View before;
    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    kit::View after;
    kit::Label label;
    EXPECT_EQ(after.semanticContentAttribute(), kit::SemanticContentAttribute::ForceRightToLeft);
    EXPECT_EQ(label.effectiveUserInterfaceLayoutDirection(), kit::UserInterfaceLayoutDirection::RightToLeft);
    EXPECT_EQ(before.semanticContentAttribute(), kit::SemanticContentAttribute::ForceRightToLeft);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    // A view's own value wins over the proxy.
    after.setSemanticContentAttribute(kit::SemanticContentAttribute::ForceLeftToRight);
    EXPECT_EQ(after.effectiveUserInterfaceLayoutDirection(), kit::UserInterfaceLayoutDirection::LeftToRight);
    // Pins the enumerator's number, so that inserting or reordering values ahead of it fails here.
    EXPECT_EQ(static_cast<int>(kit::SemanticContentAttribute::ForceRightToLeft), 4);
}

// A superview owns its subviews, and removal moves that ownership to the caller. Here `taken`
// keeps the view alive, which is what lets the raw `child` pointer be used after the removal.
TEST_F(ViewFixture, RemovingAViewHandsItBack)
{
    kit::View parent(kit::Rect::make(0, 0, 200, 100));
    auto* child = parent.addSubview(std::make_unique<kit::View>());
    std::unique_ptr<kit::View> taken = child->removeFromSuperview();
    EXPECT_EQ(taken.get(), child);
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_TRUE(parent.subviews().empty());
    // A view without a superview has no owner to take it from, so a second removal gives null and
    // leaves `taken` as the owner.
    EXPECT_EQ(taken->removeFromSuperview(), nullptr);
}

// Counts view loads and lists the appearance calls in the order they come. Each screen has its own
// list, so the order between two screens is not recorded.
class CountingScreen : public kit::ViewController {
public:
    int loads = 0;
    std::vector<std::string> events;
    void viewDidLoad() override { ++loads; }
    void viewWillAppear(bool) override { events.push_back("willAppear"); }
    void viewDidAppear(bool) override { events.push_back("didAppear"); }
    void viewWillDisappear(bool) override { events.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { events.push_back("didDisappear"); }
};

TEST_F(ViewFixture, ViewLoadsOnceAndPresentationCoversThePresenter)
{
    auto presenter = std::make_shared<CountingScreen>();
    kit::Window window(kit::Rect::make(0, 0, 375, 667));
    window.setRootViewController(presenter);
    window.makeKeyAndVisible();
    // The window has already needed the view by now; two more requests must return the loaded one,
    // which leaves the count at 1.
    presenter->view();
    presenter->view();
    EXPECT_EQ(presenter->loads, 1);

    auto sheet = std::make_shared<CountingScreen>();
    bool completed = false;
    // Drops the calls made when the window was first shown, so that the comparison below holds
    // just those caused by the presentation.
    presenter->events.clear();
    presenter->presentViewController(sheet, true, [&] { completed = true; });
    // No events are pumped in between: the completion has run by the time presentViewController
    // returns, even with animation asked for.
    EXPECT_TRUE(completed);
    EXPECT_EQ(presenter->presentedViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), presenter.get());
    // The default style fills the window and so hides the presenter, which is why the presenter
    // gets its disappear calls below.
    EXPECT_EQ(sheet->view()->frame(), window.bounds());
    EXPECT_EQ(sheet->events, (std::vector<std::string> { "willAppear", "didAppear" }));
    EXPECT_EQ(presenter->events, (std::vector<std::string> { "willDisappear", "didDisappear" }));

    // The presented screen dismisses itself through its presenter.
    presenter->events.clear();
    sheet->dismissViewControllerAnimated(true);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(presenter->events, (std::vector<std::string> { "willAppear", "didAppear" }));
    EXPECT_EQ(sheet->view()->superview(), nullptr);
}

// The presenter knows the navigation controller, not the screen inside it, so a dismissal asked of
// `inner` has to climb through its container to the screen that was presented.
TEST_F(ViewFixture, AScreenInsideAPresentedStackClosesTheStack)
{
    auto presenter = std::make_shared<CountingScreen>();
    kit::Window window(kit::Rect::make(0, 0, 375, 667));
    window.setRootViewController(presenter);
    window.makeKeyAndVisible();
    auto inner = std::make_shared<CountingScreen>();
    presenter->presentViewController(std::make_shared<kit::NavigationController>(inner), true);
    ASSERT_NE(presenter->presentedViewController(), nullptr);
    inner->dismissViewControllerAnimated(true);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // With nothing presented anywhere above it, the request does nothing.
    presenter->dismissViewControllerAnimated(true);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(ViewFixture, AnOverlayLeavesThePresenterShown)
{
    auto presenter = std::make_shared<CountingScreen>();
    kit::Window window(kit::Rect::make(0, 0, 375, 667));
    window.setRootViewController(presenter);
    window.makeKeyAndVisible();
    presenter->events.clear();
    auto overlay = std::make_shared<CountingScreen>();
    // The style decides whether the presenter counts as hidden. Over the full screen it stays
    // visible beneath, so it hears of neither the presentation nor the dismissal.
    overlay->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
    presenter->presentViewController(overlay, true);
    EXPECT_TRUE(presenter->events.empty());
    // A second presentation from the same presenter is refused while one is shown.
    auto another = std::make_shared<CountingScreen>();
    presenter->presentViewController(another, true);
    EXPECT_EQ(presenter->presentedViewController(), overlay.get());
    // Asked of the presenter rather than of the overlay, a dismissal closes what that presenter
    // shows.
    presenter->dismissViewControllerAnimated(false);
    EXPECT_TRUE(presenter->events.empty());
}

// A screen covered by another one (here by a pushed screen) is not in the window: what it presents is
// refused with one line and not recorded, so it presents again once it is back on screen.
TEST_F(ViewFixture, AScreenNotInTheWindowPresentsNothing)
{
    auto covered = std::make_shared<CountingScreen>();
    auto stack = std::make_shared<kit::NavigationController>(covered);
    kit::Window window(kit::Rect::make(0, 0, 375, 667));
    window.setRootViewController(stack);
    window.makeKeyAndVisible();
    stack->pushViewController(std::make_shared<CountingScreen>(), false);
    // Checks the precondition: if the push had left the first screen in the window, the refusals
    // below would prove nothing.
    ASSERT_FALSE(covered->isInWindow());

    // Starts after the window and the push are set up, so the single line counted below comes from
    // the refused presentation.
    testing_support::LogCapture log;
    auto sheet = std::make_shared<CountingScreen>();
    bool completed = false;
    covered->presentViewController(sheet, true, [&] { completed = true; });
    EXPECT_EQ(covered->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_FALSE(completed);
    // The refusal comes before the sheet's view is touched, so a refused screen has not even
    // loaded it.
    EXPECT_FALSE(sheet->isViewLoaded());
    EXPECT_EQ(log.platformLog().size(), 1u);

    stack->popViewControllerAnimated(false);
    // The same sheet is accepted now, which shows that the refused attempt left no link behind in
    // either screen.
    covered->presentViewController(sheet, true);
    EXPECT_EQ(covered->presentedViewController(), sheet.get());
    EXPECT_TRUE(sheet->isInWindow());
    // A screen that was never shown presents nothing either.
    auto unshown = std::make_shared<CountingScreen>();
    unshown->presentViewController(std::make_shared<CountingScreen>(), true);
    EXPECT_EQ(unshown->presentedViewController(), nullptr);
}

// A form sheet on a large window is modal: the window behind it is dimmed, and clicks and keys meant for
// anything behind it change nothing until it is dismissed; the sheet's own controls work.
TEST_F(ViewFixture, AFormSheetTakesEveryClickAndKey)
{
    auto behind = std::make_shared<CountingScreen>();
    kit::Window window(kit::Rect::make(0, 0, 1024, 768));
    window.setRootViewController(behind);
    window.makeKeyAndVisible();
    // White gives the dimming a known start: grey 255 when plain, below 200 once the sheet is up.
    behind->view()->setBackgroundColor(kit::Color::whiteColor());
    int behindTaps = 0;
    auto* behindButton = behind->view()->addSubview(std::make_unique<kit::Button>(kit::Rect::make(10, 10, 80, 30)));
    behindButton->setTitle("Back");
    behindButton->addAction("touchUpInside", [&](kit::Object*) { ++behindTaps; });
    auto* field = new QLineEdit(behind->view()->widget());
    field->setGeometry(10, 60, 200, 30);
    field->show();
    // The field holds the focus before the sheet appears, so keys would reach it unless the sheet
    // keeps them away.
    field->setFocus();
    testing_support::pumpEvents();

    auto sheet = std::make_shared<CountingScreen>();
    sheet->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    sheet->view()->setBackgroundColor(kit::Color::whiteColor());
    int sheetTaps = 0;
    auto* sheetButton = sheet->view()->addSubview(std::make_unique<kit::Button>(kit::Rect::make(10, 10, 80, 30)));
    sheetButton->setTitle("Send");
    sheetButton->addAction("touchUpInside", [&](kit::Object*) { ++sheetTaps; });
    behind->presentViewController(sheet, true);
    // The sheet must leave part of the window uncovered, or there would be nothing behind it to
    // click or to see dimmed.
    ASSERT_LT(sheet->view()->frame().width(), 1024);
    testing_support::pumpEvents();

    // The button is tried in two ways: by an event sent straight to its widget, and by one sent to
    // the window at (50, 25), the middle of the button's frame.
    QTest::mouseClick(behindButton->widget(), Qt::LeftButton);
    QTest::mouseClick(window.widget(), Qt::LeftButton, {}, QPoint(50, 25));
    QTest::keyClicks(field, "typed");
    QTest::keyClicks(window.widget(), "typed");
    EXPECT_EQ(behindTaps, 0);
    EXPECT_TRUE(field->text().isEmpty());
    QTest::mouseClick(sheetButton->widget(), Qt::LeftButton);
    EXPECT_EQ(sheetTaps, 1);
    // Dimmed behind, with the sheet drawn plainly.
    QImage drawn = window.widget()->grab().toImage();
    // This point lies by the left edge, beside the sheet and clear of the button and the field, so
    // it shows the bare background.
    EXPECT_LT(qGray(drawn.pixel(5, 700)), 200);
    QPoint inside = sheet->view()->widget()->geometry().center();
    EXPECT_GT(qGray(drawn.pixel(inside)), 240);

    sheet->dismissViewControllerAnimated(false);
    // The same click and keys now work. The count of exactly 1 also shows that the earlier clicks
    // were dropped, not kept for later.
    QTest::mouseClick(behindButton->widget(), Qt::LeftButton);
    EXPECT_EQ(behindTaps, 1);
    QTest::keyClicks(field, "typed");
    EXPECT_EQ(field->text(), QString("typed"));
    drawn = window.widget()->grab().toImage();
    EXPECT_GT(qGray(drawn.pixel(5, 700)), 240);
}

} // namespace
