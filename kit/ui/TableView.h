#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/View.h"

namespace kit {

class TableView;

// The platform's table styles and scroll positions.
enum class TableViewStyle : int { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition : int { None = 0, Top = 1, Middle = 2, Bottom = 3 };

// What a table shows: its sections, their rows and the cell of each row.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView& tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
    // The title shown above a section's rows; none (the default) or an empty text shows no header.
    virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, long section)
    {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // A cell from tableView.dequeueReusableCellWithIdentifier (or one given to tableView.adoptCell).
    virtual TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

// What a table tells about the user's choices, and the row heights when they differ from row to row.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
    }
    // None: the table's rowHeight. The table asks for the first row on every reload; a delegate that answers
    // there is asked for every row (as the platform does), one that does not leaves all rows at rowHeight, so
    // a long table with one height costs nothing per row.
    virtual std::optional<double> heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
    {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
};

// A scrolling list of rows in sections. Only the rows on screen have cells: a reload asks the data source
// for the row counts and for the visible cells, and a cell whose row scrolls away waits in its reuse
// queue for the next row. The optional header view above the rows belongs to someone else (a search
// controller owns its search bar): the table only shows it.
class TableView : public View {
public:
    // A row whose cell the storyboard describes: a table controller whose subclass answers only the counts
    // gets these cells from its base.
    struct StaticCell {
        std::string text;
        std::optional<std::string> detail;
        TableViewCellStyle style = TableViewCellStyle::Default;
        TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    };

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    // Non-owning.
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);

    // Cells. A prototype is what a storyboard declares for a reuse identifier.
    void registerPrototype(const std::string& reuseIdentifier, TableViewCellStyle style);
    bool hasPrototype(const std::string& reuseIdentifier) const { return m_prototypes.count(reuseIdentifier) > 0; }
    // A cell that is not on screen, or a new one made from the prototype. Owned by the table. An identifier
    // without a prototype is a programming error: it is logged and a default-style cell is answered.
    TableViewCell* dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier, const IndexPath& indexPath);
    // The same, except that without a prototype or a waiting cell it answers none.
    TableViewCell* dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);
    // The storyboard's static cells, by section and row.
    void setStaticCells(std::vector<std::vector<StaticCell>> cells) { m_staticCells = std::move(cells); }
    const StaticCell* staticCellAt(const IndexPath& indexPath) const;

    // Takes a cell the data source made itself and answers it, now owned by the table.
    TableViewCell* adoptCell(std::unique_ptr<TableViewCell> cell);

    // Asks the data source again: the row counts and the cells of the rows on screen. Clears the selection.
    void reloadData();
    // kit-internal: whether the rows were loaded since the data source was set.
    bool hasLoadedData() const { return m_loaded; }
    // As last loaded.
    long numberOfSections() const { return static_cast<long>(m_sections.size()); }
    long numberOfRowsInSection(long section) const;

    // The cell of a row on screen, else none.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // In the table's content coordinates (the header, then the rows from the top).
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    // A section's header title as last loaded; none when the section shows no header.
    std::optional<std::string> headerTitleForSection(long section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const Point& point) const;

    // Selection: one row at a time. Calls from code do not tell the delegate.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
        TableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Shown above the rows, at the table's width and the view's own height; not owned. The table gives the
    // view's widget back when the header changes or the table goes, and lets go of a header that is destroyed.
    View* tableHeaderView() const;
    void setTableHeaderView(View* header);

    // Scrolling: the offset of the visible area in the content, kept between the top and the end.
    Point contentOffset() const { return m_contentOffset; }
    void setContentOffset(const Point& offset, bool animated = false);
    Size contentSize() const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition scrollPosition, bool animated);

    // Events "cell:<reuseIdentifier>" for a registered prototype: the handler runs when a row with such a
    // cell is tapped, with the cell as the sender.
    bool addAction(const std::string& event, std::function<void(Object* sender)> handler) override;

    // User actions: a tap (or a click) on a row selects it, deselecting the previous one, runs the handlers of
    // its cell's event (a storyboard segue), then tells the delegate. A row off screen is scrolled to first.
    void tapRowAtIndexPath(const IndexPath& indexPath);

    void layoutSubviews() override;
    void didMoveToWindow() override;

protected:
    void applyStyle() override;

private:
    struct Impl;
    class ScrollArea;
    struct Section {
        long rows = 0;
        std::optional<std::string> title; // shown above the rows when present
        double top = 0;                   // content y of the first row
        std::vector<double> ends;         // content y below each row, when the rows differ in height
    };
    bool isValid(const IndexPath& indexPath) const;
    double rowTop(const IndexPath& indexPath) const;
    double rowHeightAt(const IndexPath& indexPath) const;
    double headerHeight() const;
    double contentHeight() const;
    Size visibleSize() const;
    double maximumOffset() const;
    void computeGeometry();
    // Puts cells on the rows in view and sends the others to their reuse queues.
    void layoutRows(bool reloadVisible);
    // Recomputes the row positions, keeps the offset within the new content and lays the rows out.
    void refit(bool reloadVisible);
    TableViewCell* makeCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    TableViewCell* takeCell(std::unique_ptr<TableViewCell> cell);
    TableViewCell* cellFromDataSource(const IndexPath& indexPath);
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, const IndexPath& indexPath);
    void placeHeader();
    void placeSectionHeaders();
    void detachHeader();
    void headerDestroyed();
    void scrollBarMoved(int value);
    void syncScrollBar();
    void refreshColors();

    TableViewStyle m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    double m_rowHeight = 44;
    Color m_separatorColor;
    std::map<std::string, TableViewCellStyle> m_prototypes;
    std::vector<std::vector<StaticCell>> m_staticCells;
    std::map<std::string, std::vector<std::function<void(Object*)>>> m_cellHandlers;
    std::vector<Section> m_sections;
    bool m_loaded = false;
    std::vector<std::unique_ptr<TableViewCell>> m_cells;
    std::map<IndexPath, TableViewCell*> m_visible;
    std::map<std::string, std::vector<TableViewCell*>> m_reusable;
    std::vector<TableViewCell*> m_dequeued; // handed out during the data source's current answer
    std::optional<IndexPath> m_selected;
    Point m_contentOffset;
    View* m_header = nullptr;
    std::unique_ptr<Impl> m_impl;
    ScrollArea* m_scrollArea = nullptr; // the view's widget
};

} // namespace kit
