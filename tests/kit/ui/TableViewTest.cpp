// The table view: only the rows on screen have cells, cells are reused as rows scroll by, a tap selects
// and runs the cell's storyboard event before the delegate hears of it, the header is shown but not owned,
// and the table view controller loads the rows and clears the selection as its screen appears.
#include "kit/ui/TableView.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SearchController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewController.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using kit::IndexPath;

// The section comes second and defaults to zero, so row(0, 2) is the first row of section 2, while
// row(12) is row 12 of the only section in most fixtures.
IndexPath row(long r, long section = 0)
{
    return IndexPath::indexPathForRow(r, section);
}

// A data source and delegate over a number of rows that records what the table asks and tells.
class RowSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // One entry per section, each holding that section's row count: { 2, 0, 3 } means three
    // sections with five rows in all, the middle one empty.
    explicit RowSource(std::vector<long> sections)
        : m_sections(std::move(sections))
    {
    }
    // Kept in the order of the requests. Tests clear it before a scroll, so that it then holds
    // just the rows the scroll brought in.
    std::vector<IndexPath> cellsAsked;
    // Goes up once per section asked, so a single reload of a one-section source leaves it at 1.
    int rowCountsAsked = 0;
    int heightsAsked = 0;
    // One shared log for the delegate calls and, in the tap test, the cell's action, so that the
    // order between the two can be compared.
    std::vector<std::string> events;
    std::string reuseIdentifier = "Cell";
    // Empty by default. The delegate then answers nullopt for every row, which stands for a
    // delegate that gives no heights.
    std::function<std::optional<double>(const IndexPath&)> height;

    long numberOfSectionsInTableView(kit::TableView&) override { return static_cast<long>(m_sections.size()); }
    long numberOfRowsInSection(kit::TableView&, long section) override
    {
        ++rowCountsAsked;
        // The section indexes the vector unchecked, so it must be below the count that
        // numberOfSectionsInTableView returns.
        return m_sections[static_cast<size_t>(section)];
    }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const IndexPath& indexPath) override
    {
        cellsAsked.push_back(indexPath);
        // The result is used without a null check. This overload, which takes the index path,
        // yields a default cell even for an unregistered identifier; the overload without a path
        // returns null in that case.
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(reuseIdentifier, indexPath);
        cell->textLabel()->setText("Row " + std::to_string(indexPath.row));
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView&, const IndexPath& indexPath) override
    {
        events.push_back("didSelect " + std::to_string(indexPath.row));
    }
    void didDeselectRowAtIndexPath(kit::TableView&, const IndexPath& indexPath) override
    {
        events.push_back("didDeselect " + std::to_string(indexPath.row));
    }
    std::optional<double> heightForRowAtIndexPath(kit::TableView&, const IndexPath& indexPath) override
    {
        // Counted before the answer is chosen, so requests answered with nullopt count as well.
        ++heightsAsked;
        return height ? height(indexPath) : std::nullopt;
    }

private:
    std::vector<long> m_sections;
};

// A 320 by 440 table of 44-point rows: ten rows fit.
struct TableFixture : testing::Test {
    // Declared before the table, hence destroyed after it: the table holds pointers to this object
    // as its data source and delegate.
    RowSource source { { 100000 } };
    kit::TableView table { kit::Rect::make(0, 0, 320, 440) };

    void SetUp() override
    {
        // Nothing here reloads, so each test starts with the counters at zero and decides for
        // itself when the first load happens. The prototype has to be registered before that load,
        // or the rows would get default cells and a log line each.
        table.registerPrototype("Cell", kit::TableViewCellStyle::Default);
        table.setDataSource(&source);
        table.setDelegate(&source);
    }
    void TearDown() override
    {
        // The appearance and the application's layout direction are global, so a change made in
        // one test would carry over into the next without this reset.
        kit::View::appearance() = {};
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // Both ends are included: rows(0, 9) gives ten paths, all in section 0.
    std::vector<IndexPath> rows(long first, long last) const
    {
        std::vector<IndexPath> result;
        for (long r = first; r <= last; ++r)
            result.push_back(row(r));
        return result;
    }
};

TEST_F(TableFixture, ReloadAsksOnlyForTheRowCountAndTheVisibleCells)
{
    table.reloadData();
    EXPECT_EQ(source.rowCountsAsked, 1);
    EXPECT_EQ(source.cellsAsked, rows(0, 9));
    EXPECT_EQ(table.numberOfRowsInSection(0), 100000);
    // The source has one section, so index 1 is past the end. The table answers 0 for it.
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);
    EXPECT_EQ(table.indexPathsForVisibleRows(), rows(0, 9));
    EXPECT_EQ(table.visibleCells().size(), 10u);
    // Row 10 starts at 440, exactly at the lower edge of the table, so it has no cell. A null
    // result here means off screen, not that the row doesn't exist.
    EXPECT_EQ(table.cellForRowAtIndexPath(row(10)), nullptr);
    // The height of the content comes from the row count and the row height alone: 4,400,000
    // points, although only ten cells exist.
    EXPECT_EQ(table.contentSize().height, 100000 * 44.0);
    // A delegate without heights is asked once, for the first row, not for every row.
    EXPECT_EQ(source.heightsAsked, 1);
    ASSERT_NE(table.cellForRowAtIndexPath(row(3)), nullptr);
    EXPECT_EQ(table.cellForRowAtIndexPath(row(3))->textLabel()->text(), "Row 3");
    EXPECT_EQ(table.cellForRowAtIndexPath(row(3))->frame().minY(), 3 * 44.0);
}

TEST_F(TableFixture, ScrollingReusesTheCellsOfRowsThatLeft)
{
    table.reloadData();
    std::vector<kit::TableViewCell*> first = table.visibleCells();
    // Reuse is checked by address: after each scroll, every visible cell must be one of the ten
    // objects collected here.
    std::set<kit::TableViewCell*> made(first.begin(), first.end());
    source.cellsAsked.clear();

    // At offset 220 the view covers 220 to 660, which is rows 5 to 14. Rows 0 to 4 leave, and
    // their five cells are the ones available for rows 10 to 14.
    table.setContentOffset({ 0, 5 * 44 });
    EXPECT_EQ(source.cellsAsked, rows(10, 14)); // rows 5 to 9 keep their cells
    EXPECT_EQ(table.indexPathsForVisibleRows(), rows(5, 14));
    for (kit::TableViewCell* cell : table.visibleCells())
        EXPECT_TRUE(made.count(cell)) << "a new cell was made while old ones waited";
    EXPECT_EQ(table.cellForRowAtIndexPath(row(12))->textLabel()->text(), "Row 12");

    // Far away: still only the visible rows, still the same cells.
    source.cellsAsked.clear();
    table.scrollToRowAtIndexPath(row(50000), kit::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table.contentOffset().y, 50000 * 44.0);
    // The jump passes tens of thousands of rows and asks for none of them. No row stays visible,
    // so all ten cells are filled again.
    EXPECT_EQ(source.cellsAsked, rows(50000, 50009));
    for (kit::TableViewCell* cell : table.visibleCells())
        EXPECT_TRUE(made.count(cell));

    // The offset stays between the top and the end.
    table.setContentOffset({ 0, 1e9 });
    // The largest offset is the content height less the view height, 4,400,000 - 440 = 4,399,560,
    // which puts the end of row 99999 at the lower edge.
    EXPECT_EQ(table.contentOffset().y, 100000 * 44.0 - 440);
    EXPECT_EQ(table.indexPathsForVisibleRows().back(), row(99999));
    table.setContentOffset({ 0, -50 });
    EXPECT_EQ(table.contentOffset().y, 0);
}

// With the first set of heights, section 0 covers 0 to 44 and 44 to 144, section 1 adds nothing,
// and section 2 covers 144 to 188, 188 to 288 and 288 to 332. All five rows fit in 440 points.
TEST_F(TableFixture, SectionsAndMeasuredRowsArePlacedOneAfterAnother)
{
    RowSource sections({ 2, 0, 3 });
    // Row 1 of each section is tall; the first row answers too, so that the table asks every row.
    sections.height = [](const IndexPath& indexPath) -> std::optional<double> {
        if (indexPath.row == 1)
            return 100;
        if (indexPath == IndexPath { 0, 0 })
            return 44;
        return std::nullopt;
    };
    table.setDataSource(&sections);
    table.setDelegate(&sections);
    table.reloadData();
    // A delegate that gives heights is asked for every row; rows it leaves out take the row height.
    EXPECT_EQ(sections.heightsAsked, 1 + 5);
    EXPECT_EQ(table.rectForRowAtIndexPath(row(1)), kit::Rect::make(0, 44, 320, 100));
    EXPECT_EQ(table.rectForRowAtIndexPath(row(0, 2)).minY(), 144);
    EXPECT_EQ(table.rectForRowAtIndexPath(row(1, 2)), kit::Rect::make(0, 188, 320, 100));
    // 150 lies between 144 and 188, in the first row of section 2; the empty section 1 is never
    // the answer. A point at 1000 is below the last row's end at 332 and gives no row.
    EXPECT_EQ(table.indexPathForRowAtPoint({ 10, 150 }), row(0, 2));
    EXPECT_EQ(table.indexPathForRowAtPoint({ 10, 1000 }), std::nullopt);
    EXPECT_EQ(table.indexPathsForVisibleRows(),
        (std::vector<IndexPath> { row(0), row(1), row(0, 2), row(1, 2), row(2, 2) }));
    EXPECT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);

    // No answer for the first row: every row keeps the row height, and no other row is asked.
    sections.heightsAsked = 0;
    // Row 1 would still answer 100, but the first row's nullopt settles it for the whole table, so
    // that answer is never requested.
    sections.height
        = [](const IndexPath& indexPath) { return indexPath.row == 1 ? std::optional<double>(100) : std::nullopt; };
    table.reloadData();
    EXPECT_EQ(sections.heightsAsked, 1);
    // Back to uniform rows: section 0 takes 88 points, the first row of section 2 another 44, and
    // so its second row starts at 132.
    EXPECT_EQ(table.rectForRowAtIndexPath(row(1, 2)), kit::Rect::make(0, 88 + 44, 320, 44));
}

TEST_F(TableFixture, AnIdentifierWithoutPrototypeIsLoggedAndGetsADefaultCell)
{
    testing_support::LogCapture log;
    // Without an index path an unknown identifier simply gives null, and the caller has to handle
    // it.
    EXPECT_EQ(table.dequeueReusableCellWithIdentifier("Missing"), nullptr);
    source.reuseIdentifier = "Missing";
    table.reloadData();
    ASSERT_EQ(table.visibleCells().size(), 10u);
    kit::TableViewCell* cell = table.visibleCells().front();
    EXPECT_EQ(cell->style(), kit::TableViewCellStyle::Default);
    // The substitute cell carries the requested identifier, although no prototype is registered
    // under it.
    EXPECT_EQ(cell->reuseIdentifier(), "Missing");
    // Each of the ten visible rows logs the message once, so the earlier call that returned null
    // must not have added to the count.
    EXPECT_EQ(log.platformLogCount("unable to dequeue a cell with identifier Missing - must register a prototype "
                                   "for the identifier; using a default cell"),
        10);
}

TEST_F(TableFixture, ATapSelectsThenRunsTheCellEventThenTellsTheDelegate)
{
    std::vector<std::optional<IndexPath>> selectedDuringEvent;
    // addAction reports whether the event exists. A table has one event per registered prototype,
    // named "cell:" plus its reuse identifier, so "cell:Cell" binds while an unregistered
    // identifier and a control event such as touchUpInside are refused.
    ASSERT_TRUE(table.addAction("cell:Cell", [&](kit::Object* sender) {
        auto* cell = dynamic_cast<kit::TableViewCell*>(sender);
        ASSERT_NE(cell, nullptr);
        // The sender is the tapped cell, and the lookup is dereferenced at once. That relies on
        // the cell still showing its row while the event runs.
        source.events.push_back("cell event " + std::to_string(table.indexPathForCell(cell)->row));
        // Recorded inside the event, because the selection must already be in place when the
        // action or segue runs: a handler reads the selected row to know what was tapped.
        selectedDuringEvent.push_back(table.indexPathForSelectedRow());
    }));
    EXPECT_FALSE(table.addAction("cell:Other", [](kit::Object*) {}));
    EXPECT_FALSE(table.addAction("touchUpInside", [](kit::Object*) {}));
    table.reloadData();

    table.tapRowAtIndexPath(row(2));
    table.tapRowAtIndexPath(row(5));
    // The second tap first drops row 2 and tells the delegate, then selects row 5, runs its cell
    // event and reports it. Only the deselection of the old row comes before the cell event.
    EXPECT_THAT(source.events,
        testing::ElementsAre("cell event 2", "didSelect 2", "didDeselect 2", "cell event 5", "didSelect 5"));
    EXPECT_THAT(selectedDuringEvent, testing::ElementsAre(row(2), row(5)));
    EXPECT_EQ(table.indexPathForSelectedRow(), row(5));
    EXPECT_TRUE(table.cellForRowAtIndexPath(row(5))->isSelected());
    EXPECT_FALSE(table.cellForRowAtIndexPath(row(2))->isSelected());

    // Deselecting from code does not tell the delegate.
    source.events.clear();
    table.deselectRowAtIndexPath(row(5), true);
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(table.cellForRowAtIndexPath(row(5))->isSelected());
    EXPECT_TRUE(source.events.empty());

    // A tap on a row off screen scrolls it into view first.
    table.tapRowAtIndexPath(row(30));
    EXPECT_NE(table.cellForRowAtIndexPath(row(30)), nullptr);
    EXPECT_THAT(source.events, testing::ElementsAre("cell event 30", "didSelect 30"));
    // The last row is 99999, so this path is one past the end. The tap is ignored, and the log
    // keeps its two entries.
    table.tapRowAtIndexPath(row(100000)); // no such row
    EXPECT_EQ(source.events.size(), 2u);
}

TEST_F(TableFixture, SelectionFromCodeFollowsTheRowAcrossScrollingAndReload)
{
    table.reloadData();
    // Middle leaves equal space above and below the row: 1760 - (440 - 44) / 2 = 1562, with 198
    // points on either side.
    table.selectRowAtIndexPath(row(40), false, kit::TableViewScrollPosition::Middle);
    EXPECT_EQ(table.indexPathForSelectedRow(), row(40));
    EXPECT_EQ(table.contentOffset().y, 40 * 44.0 - (440 - 44) / 2.0);
    ASSERT_NE(table.cellForRowAtIndexPath(row(40)), nullptr);
    EXPECT_TRUE(table.cellForRowAtIndexPath(row(40))->isSelected());
    // Scrolled away and back: the reused cell that shows another row is not selected; the row still is.
    table.setContentOffset({ 0, 0 });
    // The selection belongs to the index path, not to the cell. The cell that showed row 40 is
    // back in use or waiting, and must not bring its selected look to another row.
    for (kit::TableViewCell* cell : table.visibleCells())
        EXPECT_FALSE(cell->isSelected());
    // Bottom aligns the row's lower edge with the view's: 41 * 44 - 440 = 1364. The cell that now
    // shows row 40 must be marked selected again from the table's own record.
    table.scrollToRowAtIndexPath(row(40), kit::TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table.contentOffset().y, 41 * 44.0 - 440);
    EXPECT_TRUE(table.cellForRowAtIndexPath(row(40))->isSelected());
    // A null path clears the selection. As the next check of the event log shows, neither
    // selecting nor clearing from code reaches the delegate.
    table.selectRowAtIndexPath(std::nullopt, false, kit::TableViewScrollPosition::None);
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
    EXPECT_TRUE(source.events.empty());
    // The platform's reload clears the selection.
    table.selectRowAtIndexPath(row(39), false, kit::TableViewScrollPosition::None);
    table.reloadData();
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
}

TEST_F(TableFixture, TheSelectedBackgroundViewShowsBehindTheLabelsWhileSelected)
{
    kit::TableViewCell cell(kit::TableViewCellStyle::Subtitle, "Cell");
    auto background = std::make_unique<kit::View>();
    background->setBackgroundColor(kit::Color::systemBlueColor());
    // The cell takes ownership on the next line, so the raw pointer is fetched first. It stays
    // usable for as long as the cell keeps the view.
    kit::View* shown = background.get();
    cell.setSelectedBackgroundView(std::move(background));
    EXPECT_EQ(cell.selectedBackgroundView(), shown);
    EXPECT_TRUE(shown->isHidden());
    // Setting the view also sizes it to the cell, so the caller need not give it a frame.
    EXPECT_EQ(shown->frame(), cell.bounds());
    cell.setSelected(true, false);
    EXPECT_FALSE(shown->isHidden());
    // Lowest in the cell's stack of widgets: behind the labels.
    QList<QWidget*> children = cell.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(children.isEmpty());
    // Qt keeps a widget's child list in stacking order, lowest first, so index 0 is the very
    // bottom.
    EXPECT_EQ(children.indexOf(shown->widget()), 0);
    // indexOf gives -1 for a widget that isn't in the list, so this also fails if the label is not
    // a direct child of the cell.
    EXPECT_LT(children.indexOf(shown->widget()), children.indexOf(cell.textLabel()->widget()));
    // Clears the selection along with the background, so that the next row to use this cell starts
    // out unselected.
    cell.prepareForReuse();
    EXPECT_FALSE(cell.isSelected());
    EXPECT_TRUE(shown->isHidden());
}

struct CellStyleCase {
    const char* name;
    kit::TableViewCellStyle style;
    bool hasDetail;
};

TEST(TableViewCellTest, EachStyleHasItsLabels)
{
    const CellStyleCase cases[] = {
        { "Default", kit::TableViewCellStyle::Default, false },
        { "Value1", kit::TableViewCellStyle::Value1, true },
        { "Value2", kit::TableViewCellStyle::Value2, true },
        { "Subtitle", kit::TableViewCellStyle::Subtitle, true },
    };
    for (const CellStyleCase& c : cases) {
        kit::TableViewCell cell(c.style, "Cell");
        EXPECT_NE(cell.textLabel(), nullptr) << c.name;
        // A Default cell returns null for its detail label. Code that fills in the detail text
        // must know the style of its prototype or check the pointer.
        EXPECT_EQ(cell.detailTextLabel() != nullptr, c.hasDetail) << c.name;
        EXPECT_EQ(cell.reuseIdentifier(), "Cell") << c.name;
    }
    // Fixes the numeric values, so that reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(kit::TableViewCellStyle::Subtitle), 3);
    EXPECT_EQ(static_cast<int>(kit::TableViewCellStyle::Value2), 2);
}

struct SubtitleCase {
    const char* name;
    kit::SemanticContentAttribute direction;
    const char* text;
    const char* detail;
    // The expected result, not an input: it follows the direction forced on the cell and not the
    // script of the text.
    Qt::Alignment side; // where both labels put their text
};

TEST(TableViewCellTest, SubtitleLabelsStackFromTheLeadingEdge)
{
    // The cases keep plain char pointers into this string, so it has to outlive the array.
    const std::string kurdish = "\xD8\xB2\xD8\xA7\xD9\x86\xD8\xB3\xD8\xAA\xDB\x8C"; // زانستی
    const SubtitleCase cases[] = {
        { "EnglishLeftToRight", kit::SemanticContentAttribute::ForceLeftToRight, "Atom", "Physics", Qt::AlignLeft },
        { "KurdishInLeftToRight", kit::SemanticContentAttribute::ForceLeftToRight, kurdish.c_str(), "Physics",
            Qt::AlignLeft },
        { "KurdishRightToLeft", kit::SemanticContentAttribute::ForceRightToLeft, kurdish.c_str(), kurdish.c_str(),
            Qt::AlignRight },
        { "EnglishInRightToLeft", kit::SemanticContentAttribute::ForceRightToLeft, "Atom", kurdish.c_str(),
            Qt::AlignRight },
    };
    for (const SubtitleCase& c : cases) {
        // Global state, set before the cell is built so that it applies from construction. Each
        // case overwrites it, and the end of the test resets it, as a plain TEST has no TearDown
        // to do so.
        kit::View::appearance().setSemanticContentAttribute(c.direction);
        kit::TableViewCell cell(kit::TableViewCellStyle::Subtitle, "Cell");
        cell.setFrame(kit::Rect::make(0, 0, 320, 60));
        cell.textLabel()->setText(std::string(c.text));
        cell.detailTextLabel()->setText(std::string(c.detail));
        cell.setNeedsLayout();
        kit::Label* text = cell.textLabel();
        kit::Label* detail = cell.detailTextLabel();
        EXPECT_EQ(text->font()->pointSize(), 17) << c.name;
        EXPECT_EQ(detail->font()->pointSize(), 12) << c.name;
        EXPECT_EQ(detail->frame().minY(), text->frame().maxY()) << c.name;
        // The kit frame is logical: the leading inset is 15 in both directions. Only the Qt
        // geometry checked below is mirrored.
        EXPECT_EQ(text->frame().minX(), 15) << c.name;
        EXPECT_EQ(detail->frame().minX(), 15) << c.name;
        // On screen a right-to-left cell starts its labels at the right.
        QRect textPlaced = text->widget()->geometry();
        // QRect::right() is left + width - 1, hence the + 1. In a 320-point cell the mirrored
        // label must end at 305.
        if (c.side == Qt::AlignRight)
            EXPECT_EQ(textPlaced.right() + 1, 320 - 15) << c.name;
        else
            EXPECT_EQ(textPlaced.left(), 15) << c.name;
        // Holds for right-to-left cells too, where left is 320 - 15 - width, so both labels must
        // have the same width there.
        EXPECT_EQ(detail->widget()->geometry().left(), textPlaced.left()) << c.name;
        // The alignment is the cell's natural side, whatever the text's own direction.
        for (kit::Label* label : { text, detail }) {
            auto* qlabel = static_cast<QLabel*>(label->widget());
            // A QLabel's alignment also carries vertical flags, so the side is tested as a bit
            // instead of by equality.
            EXPECT_TRUE(qlabel->alignment() & c.side) << c.name;
        }
    }
    kit::View::appearance() = {};
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The header belongs to its owner: either side may go first.
TEST_F(TableFixture, TheHeaderIsShownButNotOwned)
{
    table.reloadData();
    {
        kit::SearchController search(nullptr);
        table.setTableHeaderView(search.searchBar());
        EXPECT_EQ(table.tableHeaderView(), search.searchBar());
        // While shown, the header's widget is a child of the viewport, so it is clipped and placed
        // like the rows. The kit object stays with the search controller.
        EXPECT_EQ(search.searchBar()->widget()->parentWidget(),
            static_cast<QAbstractScrollArea*>(table.widget())->viewport());
        // The 44-point header pushes the rows down: 44 + 9 * 44 = 440, so only rows 0 to 8 remain
        // in view.
        EXPECT_EQ(table.rectForRowAtIndexPath(row(0)).minY(), 44);
        EXPECT_EQ(table.indexPathsForVisibleRows(), rows(0, 8));
        EXPECT_EQ(search.searchBar()->frame().width(), table.rectForRowAtIndexPath(row(0)).width());
    }
    // The owner went first: the table lets go and the rows move up.
    EXPECT_EQ(table.tableHeaderView(), nullptr);
    EXPECT_EQ(table.rectForRowAtIndexPath(row(0)).minY(), 0);
    EXPECT_EQ(table.indexPathsForVisibleRows(), rows(0, 9));

    // The table goes first: the header's widget is given back, and the header stays usable.
    auto owner = std::make_unique<kit::SearchController>(nullptr);
    {
        kit::TableView shortLived(kit::Rect::make(0, 0, 320, 200));
        shortLived.setTableHeaderView(owner->searchBar());
    }
    // A QWidget deletes its children when it is destroyed. The table must detach the header's
    // widget before its own viewport goes, or the search bar would be left with a deleted widget.
    EXPECT_EQ(owner->searchBar()->widget()->parentWidget(), nullptr);
    owner->searchBar()->typeText("atom");
    EXPECT_EQ(owner->searchBar()->text(), "atom");
    // Destroys the header after the table that showed it has gone, so its teardown must no longer
    // refer to that table.
    owner.reset();

    // A new header replaces the old one, which is given back to its own superview.
    kit::View holder(kit::Rect::make(0, 0, 320, 100));
    // The holder owns this view and only the raw pointer is kept. The search bar below has no
    // superview, so the two show both ways of giving a header back: to the holder's widget, or to
    // no parent.
    auto* first = holder.addSubview(std::make_unique<kit::View>(kit::Rect::make(0, 0, 320, 30)));
    kit::SearchBar second;
    table.setTableHeaderView(first);
    EXPECT_EQ(table.rectForRowAtIndexPath(row(0)).minY(), 30);
    // Replacing the header also replaces its height: the first row moves from 30 to 44, and back
    // to 0 once the header is removed.
    table.setTableHeaderView(&second);
    EXPECT_EQ(first->widget()->parentWidget(), holder.widget());
    EXPECT_EQ(table.rectForRowAtIndexPath(row(0)).minY(), 44);
    table.setTableHeaderView(nullptr);
    EXPECT_EQ(second.widget()->parentWidget(), nullptr);
    EXPECT_EQ(table.rectForRowAtIndexPath(row(0)).minY(), 0);
}

TEST_F(TableFixture, TheHeaderScrollsWithTheRows)
{
    kit::SearchBar bar;
    table.setTableHeaderView(&bar);
    table.reloadData();
    // Top puts row 0 at the upper edge even though the header lies above it in the content. The
    // offset becomes the header's height, 44, which places the header at 0 - 44 and the row at 44
    // - 44.
    table.scrollToRowAtIndexPath(row(0), kit::TableViewScrollPosition::Top, false);
    EXPECT_EQ(table.contentOffset().y, 44);
    EXPECT_EQ(bar.widget()->geometry().top(), -44);
    EXPECT_EQ(table.cellForRowAtIndexPath(row(0))->widget()->geometry().top(), 0);
}

// The real mouse and wheel, through a table shown in a window.
struct ShownTableFixture : TableFixture {
    // Owned by the derived fixture, so it is destroyed, with the table inside it, before the
    // inherited source that the table points to.
    kit::Window window { kit::Rect::make(0, 0, 320, 440) };
    kit::TableView* shown = nullptr;

    // Replaces the base SetUp without calling it. The inherited table gets no data source, so
    // every count in the source comes from the table in the window.
    void SetUp() override
    {
        auto made = std::make_unique<kit::TableView>(kit::Rect::make(0, 0, 320, 440));
        made->registerPrototype("Cell", kit::TableViewCellStyle::Subtitle);
        made->setDataSource(&source);
        made->setDelegate(&source);
        // The window's root view takes ownership, and the returned raw pointer is valid as long as
        // the window is.
        shown = window.rootView()->addSubview(std::move(made));
        window.makeKeyAndVisible();
        testing_support::pumpEvents();
    }
    QWidget* viewport() const { return static_cast<QAbstractScrollArea*>(shown->widget())->viewport(); }
};

TEST_F(ShownTableFixture, ATableInAWindowLoadsItselfAndFollowsClicksAndTheWheel)
{
    // Shown in a window, the table loaded its rows without being asked.
    EXPECT_EQ(source.rowCountsAsked, 1);
    EXPECT_EQ(source.cellsAsked.size(), 10u);

    // A click on a row's label reaches the table through the cell.
    kit::TableViewCell* third = shown->cellForRowAtIndexPath(row(3));
    ASSERT_NE(third, nullptr);
    // The events go to the innermost widget, not to the table, so the test fails if the label or
    // the cell swallows them.
    QWidget* label = third->textLabel()->widget();
    QPointF inside(20, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // The buttons argument is the state after the event: the left button is held after the press,
    // and none is held after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
    EXPECT_THAT(source.events, testing::ElementsAre("didSelect 3"));
    EXPECT_EQ(shown->indexPathForSelectedRow(), row(3));

    // The wheel scrolls the rows.
    QPointF centre(160, 200);
    // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user. The
    // distance scrolled is not fixed here, only that the offset grows.
    QWheelEvent wheel(centre, viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport(), &wheel);
    EXPECT_GT(shown->contentOffset().y, 0);
    IndexPath top = shown->indexPathsForVisibleRows().front();
    // Points are in content coordinates, so the point at the offset lies on the view's upper edge.
    // The row there is the first visible one, even when it is partly cut off.
    EXPECT_EQ(top, shown->indexPathForRowAtPoint({ 0, shown->contentOffset().y }));
    kit::TableViewCell* topCell = shown->cellForRowAtIndexPath(top);
    // Widget positions are whole pixels while the offset may be fractional, so the expected
    // position is rounded.
    EXPECT_EQ(topCell->widget()->geometry().top(),
        qRound(shown->rectForRowAtIndexPath(top).minY() - shown->contentOffset().y));
}

// A table screen whose appearances a navigation controller drives; it sets the flag after the base's
// viewWillAppear, as the app does.
class AppearingTableScreen : public kit::TableViewController {
public:
    long rows = 50;
    int appearances = 0;
    // Entry i is applied during appearance i. Once the list runs out, the flag is left as it is.
    std::vector<bool> flagsToSet; // one per appearance
    std::vector<std::optional<IndexPath>> selectedAfterAppearing;

    void viewWillAppear(bool animated) override
    {
        // The base does the clearing, using the flag as the previous appearance left it. It must
        // run first: the selection recorded next is its result, and a flag set afterwards can only
        // affect the next appearance.
        kit::TableViewController::viewWillAppear(animated);
        selectedAfterAppearing.push_back(tableView()->indexPathForSelectedRow());
        if (static_cast<size_t>(appearances) < flagsToSet.size())
            setClearsSelectionOnViewWillAppear(flagsToSet[static_cast<size_t>(appearances)]);
        ++appearances;
    }
    long numberOfRowsInSection(kit::TableView&, long) override { return rows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const IndexPath& indexPath) override
    {
        return tableView.dequeueReusableCellWithIdentifier("Cell", indexPath);
    }
    // Runs before the rows are loaded, so the prototype is there when the first cell is dequeued.
    void viewDidLoad() override { tableView()->registerPrototype("Cell", kit::TableViewCellStyle::Default); }
};

struct TableScreenFixture : testing::Test {
    std::shared_ptr<AppearingTableScreen> screen = std::make_shared<AppearingTableScreen>();
    // Built from the screen, so it must be declared after it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<kit::NavigationController> stack = std::make_shared<kit::NavigationController>(screen);
    kit::Window window { kit::Rect::make(0, 0, 320, 568) };

    // Separate from the construction, so that a test can set the screen's flags or inspect the
    // unloaded table before the first appearance.
    void show()
    {
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }
    // Each call makes the table screen appear once more. With the one from show(), two calls give
    // three recorded appearances.
    void visitAnotherScreenAndComeBack()
    {
        stack->pushViewController(std::make_shared<kit::ViewController>(), false);
        stack->popViewControllerAnimated(false);
    }
};

TEST_F(TableScreenFixture, TheScreenMakesItsTableAndLoadsItOnFirstAppearance)
{
    EXPECT_TRUE(screen->clearsSelectionOnViewWillAppear());
    // Asking for the table creates it and wires it to the screen, but loads no rows. That waits
    // for the appearance, as the two hasLoadedData checks show.
    kit::TableView* table = screen->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->dataSource(), screen.get());
    EXPECT_EQ(table->delegate(), screen.get());
    EXPECT_EQ(table->superview(), screen->view());
    EXPECT_EQ(table->frame(), screen->view()->bounds());
    EXPECT_EQ(table->autoresizingMask(), unsigned(kit::FlexibleWidth | kit::FlexibleHeight));
    EXPECT_FALSE(table->hasLoadedData());
    show();
    EXPECT_TRUE(table->hasLoadedData());
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    // The table follows its screen's size.
    EXPECT_EQ(table->frame().size, screen->view()->frame().size);
}

TEST_F(TableScreenFixture, TheFlagInForceIsTheOneSetDuringThePreviousAppearance)
{
    // First appearance: default true; the screen then turns it off, then on, then leaves it.
    screen->flagsToSet = { false, true, true };
    show();
    kit::TableView* table = screen->tableView();

    table->tapRowAtIndexPath(row(4));
    visitAnotherScreenAndComeBack(); // the flag set during the first appearance (false) keeps the selection
    EXPECT_EQ(table->indexPathForSelectedRow(), row(4));
    EXPECT_TRUE(table->cellForRowAtIndexPath(row(4))->isSelected());

    visitAnotherScreenAndComeBack(); // the flag set during the second appearance (true) clears it
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(table->cellForRowAtIndexPath(row(4))->isSelected());
    // In turn: nothing was selected at first; the false set then kept row 4; the true set during
    // the second appearance cleared it in the third.
    EXPECT_THAT(screen->selectedAfterAppearing, testing::ElementsAre(std::nullopt, row(4), std::nullopt));
}

// The storyboard: a table screen whose "Cell" prototype triggers a segue, and the screen's own code.
class TermListScreen : public kit::TableViewController {
public:
    std::vector<std::string> log;
    std::vector<std::string> terms = { "Atom", "Cell", "Energy" };
    kit::Object* lastSender = nullptr;

    void rowTapped(kit::Object*) { log.push_back("action"); }
    static void connect(kit::Connections& connections)
    {
        // Only the action is added here. The storyboard also fills a tableView outlet, which this
        // class does not declare itself, so the base's connections have to be included.
        kit::TableViewController::connect(connections);
        connections.action("rowTapped:", &TermListScreen::rowTapped);
    }
    long numberOfRowsInSection(kit::TableView&, long) override { return static_cast<long>(terms.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const IndexPath& indexPath) override
    {
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier("Cell", indexPath);
        cell->textLabel()->setText(terms[static_cast<size_t>(indexPath.row)]);
        // Needs a prototype whose style has a detail label. With the Default style the pointer
        // would be null, which is why the storyboard registers "Cell" as subtitle.
        cell->detailTextLabel()->setText(std::string("detail"));
        return cell;
    }
    void prepareForSegue(kit::StoryboardSegue& segue, kit::Object* sender) override
    {
        lastSender = sender;
        auto selected = tableView()->indexPathForSelectedRow();
        // Logs the selection as it is while the segue is being prepared, so an entry ending in a
        // row number shows that the row was selected beforehand.
        log.push_back("prepare " + segue.identifier() + " " + (selected ? std::to_string(selected->row) : "none"));
    }
    void didSelectRowAtIndexPath(kit::TableView&, const IndexPath& indexPath) override
    {
        log.push_back("didSelect " + std::to_string(indexPath.row));
    }
};
// The storyboard names its screen class by this string, so the class must be registered for the
// scene to be created.
KIT_REGISTER_CLASS(TermListScreen);

// Both arguments are pasted into the text as raw JSON, so each must be a complete value: an object
// for the properties, an array for the actions. The segue listens for "cell:Cell", so a loadable
// table needs a prototype with that identifier.
std::string termStoryboard(const std::string& tableProperties, const std::string& tableActions = "[]")
{
    return R"({
  "initialScene": "navigation",
  "scenes": {
    "navigation": { "class": "kit.NavigationController", "rootViewController": "terms" },
    "terms": { "class": "TermListScreen", "title": "Terms",
      "view": { "size": [320, 480], "subviews": [
        { "class": "TableView", "outlet": "tableView", "frame": [0, 0, 320, 480],
          "autoresizing": ["flexibleWidth", "flexibleHeight"], "actions": )"
        + tableActions + R"(,
          "properties": )"
        + tableProperties + R"( } ] },
      "segues": [ { "identifier": "showTerm", "kind": "show", "destination": "term",
                    "trigger": "tableView", "event": "cell:Cell" } ] },
    "term": { "class": "kit.ViewController", "title": "Term" }
  }
})";
}

// The row height of 60 differs from the 44 points used elsewhere, so the checks can tell that the
// property was applied.
const char* const goodTableProperties = R"({ "rowHeight": 60, "style": "grouped",
  "separatorColor": "#ff0000",
  "prototypes": [ { "reuseIdentifier": "Cell", "style": "subtitle" } ] })";

TEST(TableViewStoryboardTest, ACellSegueRunsBeforeTheScreenHearsOfTheSelection)
{
    auto loaded = kit::Storyboard::loadFromText("Terms", termStoryboard(goodTableProperties));
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto initial = loaded.storyboard->instantiateInitialViewController();
    auto* navigation = dynamic_cast<kit::NavigationController*>(initial.get());
    ASSERT_NE(navigation, nullptr);
    auto* screen = dynamic_cast<TermListScreen*>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);

    kit::Window window(kit::Rect::make(0, 0, 320, 568));
    window.setRootViewController(initial);
    window.makeKeyAndVisible();
    kit::TableView* table = screen->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(table->rowHeight(), 60);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    kit::TableViewCell* cell = table->cellForRowAtIndexPath(row(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->style(), kit::TableViewCellStyle::Subtitle);
    // This is the second term in the screen's list, which happens to be spelled like the reuse
    // identifier.
    EXPECT_EQ(cell->textLabel()->text(), "Cell");
    EXPECT_EQ(cell->frame().height(), 60);

    table->tapRowAtIndexPath(row(1));
    EXPECT_THAT(screen->log, testing::ElementsAre("prepare showTerm 1", "didSelect 1"));
    EXPECT_EQ(screen->lastSender, cell);
    // The show segue has pushed its destination by the time the tap returns, so the stack holds
    // the list and the term screen.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Term");

    // Back on the list, the platform's default clears the selection.
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

TEST(TableViewStoryboardTest, ACellEventCanBindAnAction)
{
    auto loaded = kit::Storyboard::loadFromText("Terms",
        termStoryboard(goodTableProperties, R"([ { "event": "cell:Cell", "selector": "rowTapped:" } ])"));
    ASSERT_TRUE(loaded.storyboard) << loaded.error;
    auto screen = std::dynamic_pointer_cast<TermListScreen>(
        loaded.storyboard->instantiateViewControllerWithIdentifier("terms"));
    ASSERT_NE(screen, nullptr);
    kit::TableView* table = screen->tableView();
    // This screen is never put in a window, so nothing loads the rows for it. The tap needs loaded
    // rows, hence the explicit reload.
    table->reloadData();
    table->tapRowAtIndexPath(row(0));
    // The action was bound before the segue, so it runs first; the segue has no navigation controller to
    // push onto, so the destination is presented.
    EXPECT_THAT(screen->log, testing::ElementsAre("action", "prepare showTerm 0", "didSelect 0"));
}

struct TableMismatchCase {
    const char* name;
    std::string properties;
    std::string actions;
    // Only a part of the message, matched as a substring, so the rest of the wording may change.
    const char* expected;
};

TEST(TableViewStoryboardTest, BadTableDescriptionsFailTheLoad)
{
    const TableMismatchCase cases[] = {
        { "UnknownCellEvent", goodTableProperties, R"([ { "event": "cell:Missing", "selector": "rowTapped:" } ])",
            "has no event \"cell:Missing\"" },
        { "UnknownCellStyle", R"({ "prototypes": [ { "reuseIdentifier": "Cell", "style": "fancy" } ] })", "[]",
            "unknown style \"fancy\"" },
        { "UnknownTableStyle", R"({ "style": "inset", "prototypes": [ { "reuseIdentifier": "Cell" } ] })", "[]",
            "unknown table view style \"inset\"" },
        { "PrototypeWithoutIdentifier", R"({ "prototypes": [ { "style": "subtitle" } ] })", "[]",
            "has no \"reuseIdentifier\"" },
    };
    for (const TableMismatchCase& c : cases) {
        auto loaded = kit::Storyboard::loadFromText("Terms", termStoryboard(c.properties, c.actions));
        EXPECT_EQ(loaded.storyboard, nullptr) << c.name;
        // The error has to name the scene as well as the cause. In the last case there is also no
        // "Cell" prototype for the segue to listen to, yet the message must still mention the
        // missing identifier.
        EXPECT_THAT(loaded.error, testing::HasSubstr("scene \"terms\"")) << c.name;
        EXPECT_THAT(loaded.error, testing::HasSubstr(c.expected)) << c.name;
    }
}

} // namespace
