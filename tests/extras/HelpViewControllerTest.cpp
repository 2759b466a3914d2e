// The help screen: its sections, rows and cells, the keyboard set-up alert, the store page of the keyboard app
// with its log line, the hidden picture row's alert, and closing.
#include "extras/HelpViewController.h"

#include "common/Settings.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Text.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "tests/extras/ScreenFixture.h"

namespace {

// The table has no cells of its own here, unlike a static table: rows, headers and texts come from
// the controller, which acts as its data source and delegate.
const char* const storyboardText = R"({ "initialScene": "help", "scenes": { "help": { "class": "HelpViewController",
    "navigationItem": { "leftBarButtonItems": [ { "title": "close", "action": "closeView:" } ] },
    "view": { "size": [375, 667], "subviews": [ { "class": "TableView", "outlet": "tableView",
      "frame": [0, 0, 375, 667], "autoresizing": ["flexibleWidth", "flexibleHeight"],
      "properties": { "style": "grouped" } } ] } } } })";

class HelpTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override
    {
        // With the manual clock, queued work waits until a test calls runPending. That lets the
        // store page test look at the state before and after loading.
        kit::MainQueue::main().useManualClock();
        screen = show<HelpViewController>(storyboardText, "help");
        ASSERT_NE(screen, nullptr);
        table = screen->tableView;
        ASSERT_NE(table, nullptr);
        // Fills the table from the controller, so that cell() and the count checks find rows
        // without waiting for a layout pass.
        table->reloadData();
    }
    kit::TableViewCell* cell(long section, long row) { return table->cellForRowAtIndexPath({ section, row }); }

    std::shared_ptr<HelpViewController> screen;
    // A plain pointer to the view that belongs to the screen; it must not be used after the screen
    // is gone.
    kit::TableView* table = nullptr;
};

TEST_F(HelpTest, TextsHaveTheirLengths)
{
    const struct {
        const char* text;
        std::size_t units;
    } texts[] = {
        { helpTexts::problemsHeader, 8 },
        { helpTexts::otherHeader, 6 },
        { helpTexts::keyboardRow, 27 },
        { helpTexts::comingSoonRow, 12 },
        { helpTexts::picWontOpenRow, 26 },
        { helpTexts::keySetupMessage, 185 },
        { helpTexts::dizuvarTitle, 7 },
        { helpTexts::closeTitle, 1 },
        { helpTexts::storePageLine, 56 },
    };
    for (const auto& t : texts)
        EXPECT_EQ(kit::utf16Length(t.text), t.units) << t.text;
    // The message has two parts around a line feed, and the numbers add up: 59 + 1 + 125 = 185.
    // Cutting at the byte position from find is sound because in UTF-8 a line feed byte is never
    // part of another character.
    std::string message = helpTexts::keySetupMessage;
    auto lineFeed = message.find('\n');
    ASSERT_NE(lineFeed, std::string::npos);
    EXPECT_EQ(kit::utf16Length(message.substr(0, lineFeed)), 59u);
    EXPECT_EQ(kit::utf16Length(message.substr(lineFeed + 1)), 125u);
}

TEST_F(HelpTest, TwoSectionsWithTheirHeadersAndOneRowEach)
{
    EXPECT_EQ(table->dataSource(), screen.get());
    EXPECT_EQ(table->delegate(), screen.get());
    // Cells are dequeued under this identifier, and the cell test expects it again as each cell's
    // reuseIdentifier.
    EXPECT_TRUE(table->hasPrototype("Cell"));
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->headerTitleForSection(0), std::optional<std::string>(helpTexts::problemsHeader));
    EXPECT_EQ(table->headerTitleForSection(1), std::optional<std::string>(helpTexts::otherHeader));
    // Sections 2 and 5 don't exist in the table, so the controller is asked directly. Its header
    // method still returns a string rather than nullopt, and its row count falls back to the
    // section number, here 5.
    EXPECT_EQ(screen->titleForHeaderInSection(*table, 2), std::optional<std::string>(""));
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 5), 5);
}

TEST_F(HelpTest, EveryCellHasTheDisclosureIndicatorAndItsText)
{
    struct Case {
        const char* name;
        long section, row;
        const char* text;
        kit::TableViewCellSelectionStyle selection;
    };
    // Row 1 of section 0 lies beyond the single row the section counts, so the table never shows
    // it. The cells are therefore requested from the controller and not from the table.
    const Case cases[] = {
        { "KeyboardProblem", 0, 0, helpTexts::keyboardRow, kit::TableViewCellSelectionStyle::Default },
        { "PictureDoesNotOpen", 0, 1, helpTexts::picWontOpenRow, kit::TableViewCellSelectionStyle::Default },
        { "ComingSoon", 1, 0, helpTexts::comingSoonRow, kit::TableViewCellSelectionStyle::None },
    };
    for (const Case& c : cases) {
        kit::TableViewCell* made = screen->cellForRowAtIndexPath(*table, { c.section, c.row });
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->reuseIdentifier(), std::optional<std::string>("Cell")) << c.name;
        EXPECT_EQ(made->textLabel()->text(), std::optional<std::string>(c.text)) << c.name;
        EXPECT_EQ(made->accessoryType(), kit::TableViewCellAccessoryType::DisclosureIndicator) << c.name;
        // The coming-soon row alone turns its selection style off; the tap test below relies on
        // this to see a selected row without a highlight.
        EXPECT_EQ(made->selectionStyle(), c.selection) << c.name;
    }
    // The rows on screen are the same cells.
    ASSERT_NE(cell(1, 0), nullptr);
    EXPECT_EQ(cell(1, 0)->textLabel()->text(), std::optional<std::string>(helpTexts::comingSoonRow));
}

TEST_F(HelpTest, TheKeyboardRowShowsTheSetUpAlertAndStaysSelected)
{
    table->reloadData();
    table->tapRowAtIndexPath({ 0, 0 });
    auto* alert = alertOn(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->alertTitle().has_value());
    EXPECT_EQ(alert->message(), std::optional<std::string>(helpTexts::keySetupMessage));
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(helpTexts::closeTitle));
    EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Destructive);
    EXPECT_FALSE(alert->actions()[0]->hasHandler());
    EXPECT_EQ(alert->actions()[1]->title(), std::optional<std::string>(helpTexts::dizuvarTitle));
    EXPECT_EQ(alert->actions()[1]->style(), kit::AlertActionStyle::Default);
    // The log capture starts after the alert is up, so it covers the click on the close button
    // alone.
    testing_support::LogCapture log;
    ASSERT_TRUE(testing_support::clickButton(*alert, helpTexts::closeTitle));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(log.standardOutput().empty());
    // Closing the alert does not deselect the row: the controller leaves the selection and its
    // highlight in place.
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<kit::IndexPath>(kit::IndexPath { 0, 0 }));
    EXPECT_TRUE(cell(0, 0)->isHighlightedForSelection());
}

TEST_F(HelpTest, DizuvarOpensTheStorePageAndLogsOnceWhateverTheLoad)
{
    // This capture starts before the alert, so a line written at any point up to the end of the
    // test is counted.
    testing_support::LogCapture log;
    screen->presentKeySetupAlert();
    ASSERT_NE(alertOn(*screen), nullptr);
    ASSERT_TRUE(testing_support::clickButton(*alertOn(*screen), helpTexts::dizuvarTitle));
    // The click closes the alert and presents the store page in its place. The cast gives null for
    // any other kind of controller, which the assertion catches.
    auto* page = dynamic_cast<kit::StoreProductViewController*>(screen->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->delegate(), screen.get());
    EXPECT_EQ(page->itemIdentifier(), std::optional<std::string>(settings::dizuvarStoreItemIdentifier));
    EXPECT_EQ(kit::utf16Length(settings::dizuvarStoreItemIdentifier), 9u);
    // The line is already there before the queue has run, so logging does not wait for the product
    // to load. After runPending the page is loaded and the count is still one, which rules out a
    // second line from the load's completion.
    EXPECT_EQ(log.standardOutput(), std::vector<std::string> { helpTexts::storePageLine });
    kit::MainQueue::main().runPending();
    EXPECT_TRUE(page->isLoaded());
    EXPECT_EQ(log.standardOutputCount(helpTexts::storePageLine), 1);
    // Done closes the page and leaves the help screen up.
    page->tapDone();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(host->presentedViewController(), screen.get());
}

TEST_F(HelpTest, TheComingSoonRowShowsNoHighlightAndDoesNothing)
{
    table->tapRowAtIndexPath({ 1, 0 });
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The row does become selected; the missing highlight comes from its selection style, not from
    // the tap being refused.
    EXPECT_TRUE(cell(1, 0)->isSelected());
    EXPECT_FALSE(cell(1, 0)->isHighlightedForSelection());
}

TEST_F(HelpTest, ThePictureRowsAlertHasAnEmptyMessageAndTheCloseButton)
{
    // Calls the delegate method directly, because a tap cannot reach a row the table does not
    // have. The controller still handles this index path.
    screen->didSelectRowAtIndexPath(*table, { 0, 1 });
    auto* alert = alertOn(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->alertTitle().has_value());
    EXPECT_EQ(alert->message(), std::optional<std::string>(""));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(helpTexts::closeTitle));
    EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Destructive);
}

TEST_F(HelpTest, TheCloseButtonClosesTheHelpScreen)
{
    auto item = screen->navigationItem().leftBarButtonItems();
    // The size is asserted first, since indexing an empty list would be undefined behaviour.
    ASSERT_EQ(item.size(), 1u);
    item[0]->tap();
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

} // namespace
