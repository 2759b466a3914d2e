// The units list: its counts, the storyboard's static cells for every counted row, and the not-yet-available
// alert.
#include "extras/DarbaraYakaViewController.h"

#include "kit/foundation/Text.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "tests/extras/ScreenFixture.h"

namespace {

// The cells are nested by section: one row, then two, then two. These sizes must agree with the
// counts the controller returns, and the texts with the rows table further down.
const char* const storyboardText = R"({ "initialScene": "units", "scenes": { "units": {
    "class": "DarbaraYakaViewController",
    "navigationItem": { "rightBarButtonItems": [ { "title": "about", "action": "aboutBarButton:" } ] },
    "view": { "size": [375, 667], "subviews": [ { "class": "TableView", "outlet": "tableView",
      "frame": [0, 0, 375, 667], "autoresizing": ["flexibleWidth", "flexibleHeight"],
      "properties": { "cells": [ [ { "text": "Length", "accessory": "disclosureIndicator" } ],
        [ { "text": "Mass" }, { "text": "Time" } ], [ { "text": "Current" }, { "text": "Light", "detail": "cd",
        "style": "subtitle" } ] ] } } ] } } } })";

class UnitsTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override
    {
        screen = show<DarbaraYakaViewController>(storyboardText, "units");
        ASSERT_NE(screen, nullptr);
    }
    std::shared_ptr<DarbaraYakaViewController> screen;
};

TEST_F(UnitsTest, TextsHaveTheirLengths)
{
    EXPECT_EQ(kit::utf16Length(unitsTexts::notYetMessage), 87u);
    EXPECT_EQ(kit::utf16Length(unitsTexts::okTitle), 5u);
    // The message has to stay on one line; a length check alone would not notice a space replaced
    // by a line feed.
    EXPECT_EQ(std::string(unitsTexts::notYetMessage).find('\n'), std::string::npos);
}

TEST_F(UnitsTest, ThreeSectionsOfOneTwoAndTwoRows)
{
    kit::TableView* table = screen->tableView();
    EXPECT_EQ(screen->numberOfSectionsInTableView(*table), 3);
    // Sections 0 to 2 have fixed counts. For a section past the last one the method returns the
    // section number itself, so 3 gives 3 and 7 gives 7.
    const struct {
        long section, rows;
    } counts[] = { { 0, 1 }, { 1, 2 }, { 2, 2 }, { 3, 3 }, { 7, 7 } };
    for (const auto& c : counts)
        EXPECT_EQ(screen->numberOfRowsInSection(*table, c.section), c.rows) << c.section;
    // Reads the same counts through the table, after the direct calls to the screen. Only the
    // three existing sections can be compared this way.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
}

TEST_F(UnitsTest, EveryCountedRowHasTheStoryboardsCell)
{
    kit::TableView* table = screen->tableView();
    // One entry for each counted row, 1 + 2 + 2 = 5 in all. A cell missing from the storyboard
    // shows up as a null cell, and the assertion then names the row's text.
    const struct {
        long section, row;
        const char* text;
    } rows[] = { { 0, 0, "Length" }, { 1, 0, "Mass" }, { 1, 1, "Time" }, { 2, 0, "Current" }, { 2, 1, "Light" } };
    for (const auto& r : rows) {
        kit::TableViewCell* cell = table->cellForRowAtIndexPath({ r.section, r.row });
        ASSERT_NE(cell, nullptr) << r.text;
        EXPECT_EQ(cell->textLabel()->text(), std::optional<std::string>(r.text));
    }
    // Length is the one cell given an accessory in the storyboard, so this shows that the cell's
    // properties are carried over and not just its text.
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 })->accessoryType(),
        kit::TableViewCellAccessoryType::DisclosureIndicator);
    // The detail label is checked for null before its text is read. Light is the row with the
    // subtitle style and a detail text.
    ASSERT_NE(table->cellForRowAtIndexPath({ 2, 1 })->detailTextLabel(), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({ 2, 1 })->detailTextLabel()->text(), std::optional<std::string>("cd"));
}

TEST_F(UnitsTest, EachTapShowsANewNotYetAvailableAlertThatOkCloses)
{
    auto about = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(about, nullptr);
    // Held so that a new alert cannot take the freed address of the previous one.
    std::shared_ptr<kit::ViewController> previous;
    // The second round shows that a tap builds a fresh alert after the first one was closed; the
    // first comparison is merely against null.
    for (int tap = 0; tap < 2; ++tap) {
        about->tap();
        auto* alert = alertOn(*screen);
        ASSERT_NE(alert, nullptr);
        EXPECT_NE(alert, previous.get());
        // The title must be missing altogether, which is different from a title that is set to
        // some string.
        EXPECT_FALSE(alert->alertTitle().has_value());
        EXPECT_EQ(alert->message(), std::optional<std::string>(unitsTexts::notYetMessage));
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->title(), std::optional<std::string>(unitsTexts::okTitle));
        EXPECT_EQ(alert->actions()[0]->style(), kit::AlertActionStyle::Destructive);
        EXPECT_FALSE(alert->actions()[0]->hasHandler());
        previous = alert->sharedFromThis();
        // The button has no handler, so the click does nothing but dismiss the alert. The next two
        // checks separate the layers: the units screen presents nothing any more, while the host
        // still presents the units screen.
        ASSERT_TRUE(testing_support::clickButton(*alert, unitsTexts::okTitle));
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(host->presentedViewController(), screen.get());
    }
}

} // namespace
