// The search bar and the search controller: editing makes the search active and tells the updater once
// per change, the cancel button ends it, the bar keeps Kurdish text byte for byte, and its colours come
// from the bar, then the appearance proxy.
#include "kit/ui/SearchController.h"
#include "kit/foundation/Text.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// "Scientific reading" in Sorani, with a zero-width non-joiner (U+200C) after the first word.
const std::string kurdishQuery = "\xD8\xAE\xD9\x88\xDB\x8E\xD9\x86\xD8\xAF\xD9\x86\xDB\x95\xD9\x88\xDB\x95\xDB\x8C"
                                 "\xE2\x80\x8C"
                                 "\xD8\xB2\xD8\xA7\xD9\x86\xD8\xB3\xD8\xAA\xDB\x8C";
// "Search" and "Cancel" in Sorani.
const std::string kurdishSearch = "\xDA\xAF\xDB\x95\xDA\x95\xD8\xA7\xD9\x86";
const std::string kurdishCancel
    = "\xD9\x87\xDB\x95\xDA\xB5\xD9\x88\xDB\x95\xD8\xB4\xD8\xA7\xD9\x86\xD8\xAF\xD9\x86\xDB\x95\xD9\x88\xDB\x95";

// Records each update with the state the controller was in.
struct RecordingUpdater : kit::SearchResultsUpdating {
    // Holds its own copy of the text, so an entry stays as it was when the bar changes later.
    struct Update {
        bool active;
        std::optional<std::string> text;
    };
    std::vector<Update> updates;
    void updateSearchResultsForSearchController(kit::SearchController& controller) override
    {
        // Reads the controller during the call, so a test can tell whether the state and the text
        // were already changed when the updater was told.
        updates.push_back({ controller.isActive(), controller.searchBar()->text() });
    }
};

// The app's own delegate of the bar still hears everything.
struct RecordingBarDelegate : kit::SearchBarDelegate {
    // All three callbacks write to one list, so a test can check their order as well as their
    // number.
    std::vector<std::string> events;
    void textDidChange(kit::SearchBar&, const std::string& text) override { events.push_back("text " + text); }
    void searchBarTextDidBeginEditing(kit::SearchBar&) override { events.push_back("begin"); }
    void searchBarCancelButtonClicked(kit::SearchBar&) override { events.push_back("cancel"); }
};

// The controller makes the search bar, and the tests drive that bar and look at what reaches the
// updater. No window is shown here, which matters for what Qt reports as visible.
struct SearchFixture : testing::Test {
    kit::SearchController search { nullptr };
    RecordingUpdater updater;
    // Refers to the controller's own bar, so search has to stay declared above it.
    kit::SearchBar& bar = *search.searchBar();

    void SetUp() override { search.setSearchResultsUpdater(&updater); }
    // The appearance proxies are shared by all bars and views, so colours or a direction left
    // behind would reach the next test.
    void TearDown() override
    {
        kit::SearchBar::appearance() = {};
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    QLineEdit* field() const { return bar.widget()->findChild<QLineEdit*>(); }
    QToolButton* cancelButton() const
    {
        // Only direct children are searched, because a QLineEdit can hold tool buttons of its own,
        // such as a clear button.
        return bar.widget()->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(SearchFixture, BeginningToEditMakesTheSearchActiveWithOneUpdate)
{
    EXPECT_FALSE(search.isActive());
    EXPECT_FALSE(bar.showsCancelButton());
    EXPECT_EQ(search.searchResultsController(), nullptr);
    bar.beginEditing();
    EXPECT_TRUE(search.isActive());
    EXPECT_TRUE(bar.isEditing());
    EXPECT_TRUE(bar.showsCancelButton());
    // An ASSERT, since the next lines read the first entry and must not run on an empty list.
    ASSERT_EQ(updater.updates.size(), 1u);
    EXPECT_TRUE(updater.updates[0].active);
    // A field that nobody has typed into reports an empty string here, not an absent text.
    EXPECT_EQ(updater.updates[0].text, "");
    bar.beginEditing(); // already editing
    EXPECT_EQ(updater.updates.size(), 1u);
}

TEST_F(SearchFixture, EachChangeOfTheTextIsOneUpdate)
{
    bar.beginEditing();
    // Drops the update that came from becoming active, so the counts in the table start from 0.
    updater.updates.clear();
    struct Step {
        const char* name;
        std::function<void()> act;
        // A running total, not the number for the step. The rows build on each other, so moving or
        // removing one changes the numbers and texts after it.
        size_t updates; // after the step
        const char* text;
    };
    // Typing adds at the end, so "a" and then "to" give "ato", while a replacement takes the place
    // of the whole text. A step that leaves the text as it was sends nothing, and neither does
    // setText, which changes the text to "silent" while the total stays at 4.
    const Step steps[] = {
        { "TypeOne", [&] { bar.typeText("a"); }, 1, "a" },
        { "TypeAnother", [&] { bar.typeText("to"); }, 2, "ato" },
        { "TypeNothing", [&] { bar.typeText(""); }, 2, "ato" },
        { "Replace", [&] { bar.replaceText("atom"); }, 3, "atom" },
        { "ReplaceWithTheSame", [&] { bar.replaceText("atom"); }, 3, "atom" },
        { "Clear", [&] { bar.clearText(); }, 4, "" },
        { "ClearAnEmptyField", [&] { bar.clearText(); }, 4, "" },
        { "SetFromCode", [&] { bar.setText(std::string("silent")); }, 4, "silent" },
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(updater.updates.size(), step.updates) << step.name;
        EXPECT_EQ(bar.text(), step.text) << step.name;
        // The bar's text and the Qt field must agree after each step, including the one set from
        // code.
        EXPECT_EQ(field()->text().toStdString(), step.text) << step.name;
    }
    // The second update already saw the new text, so the updater is told after the change and not
    // before it.
    EXPECT_EQ(updater.updates[1].text, "ato");
}

TEST_F(SearchFixture, TypingIntoAFieldNotBeingEditedBeginsEditingFirst)
{
    bar.typeText("x");
    EXPECT_TRUE(search.isActive());
    ASSERT_EQ(updater.updates.size(), 2u); // becoming active, then the change
    EXPECT_EQ(updater.updates[0].text, "");
    EXPECT_EQ(updater.updates[1].text, "x");
}

TEST_F(SearchFixture, CancelEmptiesTheFieldEndsTheSearchAndUpdatesOnce)
{
    RecordingBarDelegate delegate;
    bar.setDelegate(&delegate);
    bar.beginEditing();
    bar.typeText("cell");
    // Leaves only what the cancel button causes, so the count below is for cancelling alone.
    updater.updates.clear();
    bar.tapCancelButton();
    EXPECT_FALSE(search.isActive());
    EXPECT_FALSE(bar.isEditing());
    EXPECT_FALSE(bar.showsCancelButton());
    EXPECT_EQ(bar.text(), "");
    // Emptying the field and ending the search are reported together: one update that is already
    // inactive and already empty.
    ASSERT_EQ(updater.updates.size(), 1u);
    EXPECT_FALSE(updater.updates[0].active);
    EXPECT_EQ(updater.updates[0].text, "");
    // Cancelling tells the delegate "cancel" but sends no text event for the field being emptied.
    EXPECT_THAT(delegate.events, testing::ElementsAre("begin", "text cell", "cancel"));
    // The button is hidden now: a tap cannot reach it.
    bar.tapCancelButton();
    EXPECT_EQ(updater.updates.size(), 1u);
    // A new search begins as the first did.
    bar.beginEditing();
    EXPECT_TRUE(search.isActive());
    // One update from the cancel and one from the new search; the tap on the hidden button added
    // none.
    EXPECT_EQ(updater.updates.size(), 2u);
}

TEST_F(SearchFixture, TheRealCancelButtonEndsTheSearch)
{
    bar.beginEditing();
    ASSERT_NE(cancelButton(), nullptr);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in any
    // case, as the bar is not in a shown window.
    EXPECT_FALSE(cancelButton()->isHidden());
    // Goes through the Qt button and its signal, where the test above calls the bar's own
    // tapCancelButton().
    cancelButton()->click();
    EXPECT_FALSE(search.isActive());
    EXPECT_TRUE(cancelButton()->isHidden());
}

TEST_F(SearchFixture, ActivatingFromCodeShowsTheCancelButton)
{
    search.setActive(true);
    EXPECT_TRUE(bar.showsCancelButton());
    EXPECT_EQ(updater.updates.size(), 1u);
    // Setting the state it already has sends no update, so the total moves only when the search
    // really starts or ends.
    search.setActive(true);
    EXPECT_EQ(updater.updates.size(), 1u);
    search.setActive(false);
    EXPECT_FALSE(bar.showsCancelButton());
    EXPECT_EQ(updater.updates.size(), 2u);
}

TEST_F(SearchFixture, KurdishTextSurvivesByteForByte)
{
    // Counted in UTF-16 units, as Qt counts. In UTF-8 the same text has 35 bytes: 16 letters of
    // two bytes each and three for the non-joiner.
    ASSERT_EQ(kit::utf16Length(kurdishQuery), 17u); // 16 letters and the non-joiner
    RecordingBarDelegate delegate;
    bar.setDelegate(&delegate);
    bar.typeText(kurdishQuery);
    EXPECT_EQ(bar.text(), kurdishQuery);
    EXPECT_EQ(updater.updates.back().text, kurdishQuery);
    EXPECT_EQ(delegate.events.back(), "text " + kurdishQuery);
    EXPECT_EQ(field()->text().size(), 17);
    // The first word has ten letters, so the non-joiner is at index 10. This would fail if the
    // field dropped or replaced it.
    EXPECT_EQ(field()->text().at(10), QChar(0x200C));
    bar.setText(kurdishQuery + " atom");
    EXPECT_EQ(bar.text(), kurdishQuery + " atom");
}

TEST_F(SearchFixture, TextCanBeMadeAbsentForATest)
{
    bar.setTextAbsentForTesting();
    EXPECT_EQ(bar.text(), std::nullopt);
    // Typing into an absent text starts from nothing and leaves a normal one.
    bar.typeText("a");
    EXPECT_EQ(bar.text(), "a");
    bar.setTextAbsentForTesting();
    // Passing no value to setText gives an empty string, so it also ends the absent state instead
    // of keeping it.
    bar.setText(std::nullopt);
    EXPECT_EQ(bar.text(), "");
}

TEST_F(SearchFixture, PlaceholderAndCancelTitle)
{
    EXPECT_EQ(bar.placeholder(), std::nullopt);
    EXPECT_EQ(bar.cancelButtonTitle(), "Cancel");
    bar.setPlaceholder(kurdishSearch);
    EXPECT_EQ(bar.placeholder(), kurdishSearch);
    EXPECT_EQ(field()->placeholderText().toStdString(), kurdishSearch);
    bar.setValue(kurdishCancel, "_cancelButtonText");
    EXPECT_EQ(bar.cancelButtonTitle(), kurdishCancel);
    EXPECT_EQ(cancelButton()->text().toStdString(), kurdishCancel);

    // Created just before the call whose message it has to count.
    testing_support::LogCapture log;
    // This key differs from the accepted one only in its last word. It must leave the title alone
    // and be logged once.
    bar.setValue("Stop", "_cancelButtonTitle");
    EXPECT_EQ(bar.cancelButtonTitle(), kurdishCancel);
    EXPECT_EQ(log.platformLogCount("setValue:forKey: unknown key \"_cancelButtonTitle\" on SearchBar; ignored"), 1);
}

TEST_F(SearchFixture, BarColoursComeFromTheBarThenTheAppearanceProxy)
{
    const kit::Color red { 1, 0, 0, 1 };
    const kit::Color green { 0, 1, 0, 1 };
    const kit::Color white = kit::Color::whiteColor();
    // Read before the proxy is touched, so that the fallback can be compared with it at the end.
    kit::Color platformGrey = bar.barTintColor();
    EXPECT_EQ(bar.tintColor(), std::nullopt);

    kit::SearchBar::appearance().setBarTintColor(red);
    kit::SearchBar::appearance().setTintColor(white);
    // This bar existed before the proxy was changed, so the proxy is looked up when a colour is
    // asked for and not only when a bar is made.
    EXPECT_EQ(bar.barTintColor(), red);
    EXPECT_EQ(bar.tintColor(), white);
    kit::SearchBar later;
    EXPECT_EQ(later.barTintColor(), red);
    EXPECT_EQ(later.widget()->palette().color(QPalette::Window), QColor(255, 0, 0));
    // The tint draws the cancel button's title.
    later.setShowsCancelButton(true);
    auto* button = later.widget()->findChild<QToolButton*>();
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 255, 255));

    bar.setBarTintColor(green);
    bar.setTintColor(red);
    EXPECT_EQ(bar.barTintColor(), green);
    EXPECT_EQ(bar.tintColor(), red);
    // Clearing the bar's own colour uncovers the proxy's red again.
    bar.setBarTintColor(std::nullopt);
    EXPECT_EQ(bar.barTintColor(), red);
    // With the proxy empty too, the bar tint falls back to the platform's grey. The tint stays
    // red, because that one was set on the bar itself.
    kit::SearchBar::appearance() = {};
    EXPECT_EQ(bar.barTintColor(), platformGrey);
    EXPECT_EQ(bar.tintColor(), red);

    // Without a bar tint, the background colour fills the bar.
    kit::SearchBar plain;
    plain.setBackgroundColor(green);
    EXPECT_EQ(plain.widget()->palette().color(QPalette::Window), QColor(0, 255, 0));
}

TEST_F(SearchFixture, ARightToLeftBarReadsRightToLeftWithCancelAtTheLeft)
{
    // Set before the bar is made, and the left-to-right half below likewise makes a new bar after
    // changing it.
    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceRightToLeft);
    kit::SearchBar rtl(kit::Rect::make(0, 0, 320, 44));
    rtl.setShowsCancelButton(true);
    auto* rtlField = rtl.widget()->findChild<QLineEdit*>();
    auto* rtlCancel = rtl.widget()->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(rtlField->layoutDirection(), Qt::RightToLeft);
    EXPECT_LT(rtlCancel->geometry().right(), rtlField->geometry().left());
    // QRect's right() is the last column inside the rectangle, so one is added to get the edge. In
    // a bar 320 wide the field ends at 312, the same margin of 8 that the left-to-right bar has at
    // its left.
    EXPECT_EQ(rtlField->geometry().right() + 1, 320 - 8);

    kit::View::appearance().setSemanticContentAttribute(kit::SemanticContentAttribute::ForceLeftToRight);
    kit::SearchBar ltr(kit::Rect::make(0, 0, 320, 44));
    ltr.setShowsCancelButton(true);
    auto* ltrField = ltr.widget()->findChild<QLineEdit*>();
    auto* ltrCancel = ltr.widget()->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(ltrField->layoutDirection(), Qt::LeftToRight);
    EXPECT_GT(ltrCancel->geometry().left(), ltrField->geometry().right());
    EXPECT_EQ(ltrField->geometry().left(), 8);
}

// The dimming layer needs the bar in a table on screen.
struct DimmingFixture : SearchFixture {
    kit::Window window { kit::Rect::make(0, 0, 320, 480) };
    kit::TableView* table = nullptr;

    // Hides the base version, so that one has to be called by hand or the updater would never be
    // set. The events are pumped so that the table is laid out before a test measures it.
    void SetUp() override
    {
        SearchFixture::SetUp();
        table = window.rootView()->addSubview(std::make_unique<kit::TableView>(kit::Rect::make(0, 0, 320, 480)));
        // The bar still belongs to the search controller; the table is given only its address.
        table->setTableHeaderView(&bar);
        window.makeKeyAndVisible();
        testing_support::pumpEvents();
    }
    QWidget* viewport() const { return static_cast<QAbstractScrollArea*>(table->widget())->viewport(); }
    QWidget* dimming() const
    {
        // The layer is found by its object name. One that exists but is hidden is answered as
        // null, so the tests need not know whether it is removed or just hidden.
        QWidget* layer = viewport()->findChild<QWidget*>(QStringLiteral("kit.SearchController.dimming"));
        return layer && !layer->isHidden() ? layer : nullptr;
    }
};

TEST_F(DimmingFixture, AnActiveSearchDimsTheTableBelowTheBar)
{
    EXPECT_TRUE(search.dimsBackgroundDuringPresentation());
    EXPECT_TRUE(search.hidesNavigationBarDuringPresentation());
    EXPECT_EQ(dimming(), nullptr);
    bar.beginEditing();
    QWidget* layer = dimming();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry().top(), 44);
    // The layer reaches the end of the viewport: with a height of 480 it covers rows 44 to 479.
    EXPECT_EQ(layer->geometry().bottom() + 1, viewport()->height());
    // Some transparency is required, so that the rows stay visible through the layer.
    EXPECT_LT(layer->palette().color(QPalette::Window).alpha(), 255);
    // A tap on the dimmed rows ends the search.
    QPointF inside(10, 100);
    // The point is in the layer's own coordinates, which start below the bar. The press lists the
    // left button as held, and the release lists none, as Qt does for a real click.
    QMouseEvent press(QEvent::MouseButtonPress, inside, layer->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, layer->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    // sendEvent delivers at once, so the result can be checked without pumping events.
    QApplication::sendEvent(layer, &press);
    QApplication::sendEvent(layer, &release);
    EXPECT_FALSE(search.isActive());
    EXPECT_EQ(dimming(), nullptr);
}

TEST_F(DimmingFixture, NoDimmingWhenTheFlagIsOff)
{
    search.setDimsBackgroundDuringPresentation(false);
    // The flag affects only the layer: the search becomes active all the same.
    bar.beginEditing();
    EXPECT_TRUE(search.isActive());
    EXPECT_EQ(dimming(), nullptr);
    // Turning it on during the search dims at once; off again removes the layer.
    search.setDimsBackgroundDuringPresentation(true);
    EXPECT_NE(dimming(), nullptr);
    search.setDimsBackgroundDuringPresentation(false);
    EXPECT_EQ(dimming(), nullptr);
}

} // namespace
