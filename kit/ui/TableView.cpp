/*
 * Draws a scrolling list of rows, creating cells only for rows that meet the visible area. A
 * reload copies section counts and titles from the data source, computeGeometry turns them into
 * row positions, and layoutRows recycles cells that left the screen before it asks the data source
 * for new ones. Scroll bar moves, offset changes and resizes all end in layoutRows, with the
 * content offset as the shared state. Mouse clicks are mapped back to a row through the same
 * geometry and become taps, which update the selection, run cell handlers and then tell the
 * delegate.
 */
#include "kit/ui/TableView.h"

#include "kit/foundation/Log.h"
#include "kit/qt/Convert.h"
#include "kit/qt/TouchScrolling.h"
#include "kit/ui/Font.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {
namespace {

// Grouped tables leave this space above each section.
constexpr double groupedSectionGap = 35;
// The height of a section's title above its rows.
constexpr double sectionHeaderHeight = 28;
// One step of the (hidden) scroll bar; the wheel moves three of them per notch.
constexpr int scrollStep = 20;

Color groupedBackgroundColor()
{
    return { 239.0 / 255, 239.0 / 255, 244.0 / 255, 1 };
}

Color defaultSeparatorColor()
{
    return { 200.0 / 255, 199.0 / 255, 204.0 / 255, 1 };
}

} // namespace

struct TableView::Impl {
    // The header's widget while it is shown here, the widget it came from, and the watch on its life.
    QPointer<QWidget> headerWidget;
    // A QPointer, so a parent deleted in the meantime reads as null and the header then goes back
    // without a parent.
    QPointer<QWidget> headerPreviousParent;
    QMetaObject::Connection headerWatch;
    // Set while the table moves the scroll bar itself, so the bar's signal does not lay the rows out again.
    bool syncingScrollBar = false;
    // Set by a press and taken by the next release; empty when the press missed every row.
    std::optional<IndexPath> pressedRow;
    // Lets a tap find out whether a handler it ran destroyed the table.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // One label per section title, in the viewport, made as needed and kept for the next reload.
    std::vector<QPointer<QLabel>> sectionTitles;
};

// The widget that draws the table: its viewport holds the cells of the visible rows and the header; its
// scroll bar is the content offset.
class TableView::ScrollArea : public QAbstractScrollArea {
public:
    // Runs while the table's View base is still waiting to be constructed, so it may only store
    // the pointer and must not call into the table.
    explicit ScrollArea(TableView* table)
        : m_table(table)
    {
        setFrameShape(QFrame::NoFrame);
        verticalScrollBar()->setSingleStep(scrollStep);
        qt::makeTouchScrolling(this);
    }
    // Cuts the link back to the table; the event handlers check for null and then leave the table
    // alone.
    void detach() { m_table = nullptr; }

protected:
    // Qt calls this when a scroll bar value changes. The base class is not called because the
    // table places the cells, titles and header itself from the new value.
    void scrollContentsBy(int, int) override
    {
        if (m_table)
            m_table->scrollBarMoved(verticalScrollBar()->value());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_table || event->button() != Qt::LeftButton) {
            QAbstractScrollArea::mousePressEvent(event);
            return;
        }
        // Stored even when no row was hit, so a press on a gap or a title also replaces an older
        // pressed row.
        m_table->m_impl->pressedRow = rowAt(event);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_table || event->button() != Qt::LeftButton) {
            QAbstractScrollArea::mouseReleaseEvent(event);
            return;
        }
        // A click is a press and a release on the same row.
        auto pressed = std::exchange(m_table->m_impl->pressedRow, std::nullopt);
        auto released = rowAt(event);
        // Accepted before the tap is delivered, because a handler run by the tap may destroy the
        // table. Nothing here is touched after that call.
        event->accept();
        if (pressed && released && *pressed == *released)
            m_table->tapRowAtIndexPath(*released);
    }

private:
    // The event is in viewport coordinates and rows are in content coordinates, so the offset is
    // added: a click at 40 with an offset of 300 looks up 340. Callers must have checked m_table
    // first.
    std::optional<IndexPath> rowAt(QMouseEvent* event) const
    {
        QPointF position = event->position();
        return m_table->indexPathForRowAtPoint({ position.x(), position.y() + m_table->m_contentOffset.y });
    }
    TableView* m_table;
};

TableView::TableView(TableViewStyle style)
    : TableView(Rect::make(0, 0, 320, 480), style)
{
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : View(frame, new ScrollArea(this))
    , m_style(style)
    , m_separatorColor(defaultSeparatorColor())
    , m_impl(std::make_unique<Impl>())
{
    // The widget was created in the initializer list and handed to View, so the cast only recovers
    // its real type. syncScrollBar below needs both this pointer and m_impl.
    m_scrollArea = static_cast<ScrollArea*>(widget());
    setBackgroundColor(style == TableViewStyle::Grouped ? groupedBackgroundColor() : Color::whiteColor());
    syncScrollBar();
}

TableView::~TableView()
{
    *m_impl->alive = false;
    // The widget is still alive at this point, so its events must stop reaching the table before
    // the table's state goes away.
    m_scrollArea->detach();
    // The header goes back to its owner before the viewport (and with it every child widget) is deleted.
    detachHeader();
    // The visible map and the reuse queues hold plain pointers into m_cells, so they are emptied
    // before the cells themselves are destroyed.
    m_visible.clear();
    m_reusable.clear();
    m_cells.clear();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Marks the old rows as stale, which lets didMoveToWindow load the new source when the table
    // has no window yet.
    m_loaded = false;
    // A table already on screen loads at once; one that is not waits for its window or its first reload.
    if (window())
        reloadData();
}

// A negative height counts as zero. The delegate is asked for its heights again, but cells that
// stay visible are kept and only placed anew.
void TableView::setRowHeight(double height)
{
    m_rowHeight = std::max(0.0, height);
    computeGeometry();
    layoutRows(false);
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    // Covers cells waiting for reuse as well as visible ones; cells made later get the colour in
    // takeCell.
    for (auto& cell : m_cells)
        cell->setSeparatorColor(color);
}

void TableView::registerPrototype(const std::string& reuseIdentifier, TableViewCellStyle style)
{
    m_prototypes[reuseIdentifier] = style;
}

// Unlike the overload without an index path, this one never answers null: an unknown identifier is
// logged and gets a default cell, which carries the identifier and can therefore be reused under
// it. The index path plays no part in the choice.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier, const IndexPath&)
{
    if (TableViewCell* cell = dequeueReusableCellWithIdentifier(reuseIdentifier))
        return cell;
    NSLog("unable to dequeue a cell with identifier " + reuseIdentifier
        + " - must register a prototype for the identifier; using a default cell");
    TableViewCell* cell = makeCell(TableViewCellStyle::Default, reuseIdentifier);
    m_dequeued.push_back(cell);
    return cell;
}

// Takes the cell most recently put in the queue, else makes one from the prototype, else answers
// null. Only a reused cell gets prepareForReuse. Every cell handed out is noted in m_dequeued, so
// that cellFromDataSource can recognise the answer and take back the cells that were not used.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    TableViewCell* cell = nullptr;
    auto queue = m_reusable.find(reuseIdentifier);
    if (queue != m_reusable.end() && !queue->second.empty()) {
        cell = queue->second.back();
        queue->second.pop_back();
        cell->prepareForReuse();
    } else if (auto prototype = m_prototypes.find(reuseIdentifier); prototype != m_prototypes.end()) {
        cell = makeCell(prototype->second, reuseIdentifier);
    }
    if (cell)
        m_dequeued.push_back(cell);
    return cell;
}

// Null for an index path outside the static cells, negative numbers included. The pointer refers
// into m_staticCells, so it lasts only until that storage changes.
const TableView::StaticCell* TableView::staticCellAt(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.row < 0 || indexPath.section >= long(m_staticCells.size()))
        return nullptr;
    const auto& rows = m_staticCells[static_cast<size_t>(indexPath.section)];
    return indexPath.row < long(rows.size()) ? &rows[static_cast<size_t>(indexPath.row)] : nullptr;
}

// Takes in a cell built elsewhere and notes it as handed out, just like a dequeued one, so a data
// source may answer it for the current row. If it is not answered, cellFromDataSource recycles it.
TableViewCell* TableView::adoptCell(std::unique_ptr<TableViewCell> cell)
{
    if (!cell)
        return nullptr;
    TableViewCell* raw = takeCell(std::move(cell));
    m_dequeued.push_back(raw);
    return raw;
}

TableViewCell* TableView::makeCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
{
    return takeCell(std::make_unique<TableViewCell>(style, std::move(reuseIdentifier)));
}

// The table owns the cell from now on: its widget waits hidden in the viewport, in the table's colours.
TableViewCell* TableView::takeCell(std::unique_ptr<TableViewCell> cell)
{
    // The raw pointer is taken before the move into m_cells and stays valid as that vector grows,
    // because the vector moves the owning pointers and not the cells.
    TableViewCell* raw = cell.get();
    raw->m_table = this;
    raw->widget()->setParent(m_scrollArea->viewport());
    raw->setHidden(true);
    raw->setSeparatorColor(m_separatorColor);
    raw->styleTree();
    m_cells.push_back(std::move(cell));
    return raw;
}

// Forgets the selection and asks the data source afresh for counts, titles and visible cells.
// Without a data source the table becomes empty but still counts as loaded.
void TableView::reloadData()
{
    m_loaded = true;
    m_selected.reset();
    m_sections.clear();
    if (m_dataSource) {
        long sections = std::max(0L, m_dataSource->numberOfSectionsInTableView(*this));
        m_sections.resize(static_cast<size_t>(sections));
        for (long section = 0; section < sections; ++section) {
            Section& loaded = m_sections[static_cast<size_t>(section)];
            // A negative count becomes zero, which lets the geometry code rely on rows never being
            // below zero.
            loaded.rows = std::max(0L, m_dataSource->numberOfRowsInSection(*this, section));
            loaded.title = m_dataSource->titleForHeaderInSection(*this, section);
            // An empty title is treated as no title, so it reserves no header space.
            if (loaded.title && loaded.title->empty())
                loaded.title.reset();
        }
    }
    refit(true);
}

// The order matters: the geometry gives the content height, the height limits the offset, and the
// offset decides which rows are laid out. With reloadVisible set, the cells on screen are given
// back and the data source is asked for each visible row again.
void TableView::refit(bool reloadVisible)
{
    computeGeometry();
    m_contentOffset.y = std::clamp(m_contentOffset.y, 0.0, maximumOffset());
    layoutRows(reloadVisible);
}

long TableView::numberOfRowsInSection(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return m_sections[static_cast<size_t>(section)].rows;
}

// The section is checked before it is used as an index, so any pair of numbers may be passed.
// rowTop and rowHeightAt do no such check and rely on their callers.
bool TableView::isValid(const IndexPath& indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < numberOfSections() && indexPath.row >= 0
        && indexPath.row < m_sections[static_cast<size_t>(indexPath.section)].rows;
}

// Row positions: one multiplication when every row has the table's height, else the running ends that the
// last reload measured.
void TableView::computeGeometry()
{
    // The delegate's answer for the first row tells whether it gives heights at all.
    bool measured = false;
    // The first row that exists stands for the whole table: no height for it means that every row
    // gets m_rowHeight and the delegate is not asked again. Otherwise it is asked for every row,
    // so the cost grows with the number of rows.
    if (m_delegate && m_loaded) {
        auto first = std::find_if(m_sections.begin(), m_sections.end(), [](const Section& s) { return s.rows > 0; });
        if (first != m_sections.end())
            measured = m_delegate->heightForRowAtIndexPath(*this, IndexPath { long(first - m_sections.begin()), 0 })
                           .has_value();
    }
    double y = headerHeight();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        Section& section = m_sections[s];
        if (m_style == TableViewStyle::Grouped)
            y += groupedSectionGap;
        if (section.title)
            y += sectionHeaderHeight;
        // The top of the first row, below the gap and the title. In a grouped table without a
        // header, a titled first section starts at 35 + 28 = 63; with three rows of 44 it ends at
        // 195.
        section.top = y;
        section.ends.clear();
        if (measured) {
            section.ends.reserve(static_cast<size_t>(section.rows));
            for (long row = 0; row < section.rows; ++row) {
                auto height = m_delegate->heightForRowAtIndexPath(*this, IndexPath { long(s), row });
                // In a measured table a row without an answer falls back to the table's height,
                // and a negative answer counts as zero, so the ends never decrease. The binary
                // searches depend on that.
                y += std::max(0.0, height.value_or(m_rowHeight));
                section.ends.push_back(y);
            }
        } else {
            y += double(section.rows) * m_rowHeight;
        }
    }
}

// In measured sections a row starts where the previous one ends: with ends 50, 80 and 120, row 2
// starts at 80. Otherwise, with a top of 28 and rows of 44, row 2 starts at 28 + 88 = 116. The
// index path must be valid.
double TableView::rowTop(const IndexPath& indexPath) const
{
    const Section& section = m_sections[static_cast<size_t>(indexPath.section)];
    if (indexPath.row == 0)
        return section.top;
    if (!section.ends.empty())
        return section.ends[static_cast<size_t>(indexPath.row - 1)];
    return section.top + double(indexPath.row) * m_rowHeight;
}

double TableView::rowHeightAt(const IndexPath& indexPath) const
{
    const Section& section = m_sections[static_cast<size_t>(indexPath.section)];
    if (!section.ends.empty())
        return section.ends[static_cast<size_t>(indexPath.row)] - rowTop(indexPath);
    return m_rowHeight;
}

// A hidden header takes no space, so the rows move up to the top.
double TableView::headerHeight() const
{
    View* header = tableHeaderView();
    return header && !header->isHidden() ? header->frame().height() : 0;
}

// Sections are stacked in order, so the end of the last one is the end of the content. A last
// section without rows has no ends and stops at its top, which still counts its gap and title.
double TableView::contentHeight() const
{
    if (m_sections.empty())
        return headerHeight();
    const Section& last = m_sections.back();
    if (!last.ends.empty())
        return last.ends.back();
    return last.top + double(last.rows) * m_rowHeight;
}

Size TableView::contentSize() const
{
    return { frame().width(), contentHeight() };
}

// The area the rows are drawn in: the table's frame, since the scroll indicator floats over the rows.
Size TableView::visibleSize() const
{
    return { std::max(0.0, frame().width()), frame().height() };
}

// Zero when the content is shorter than the frame, so the range given to the clamps is never
// reversed.
double TableView::maximumOffset() const
{
    return std::max(0.0, contentHeight() - frame().height());
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!isValid(indexPath))
        return {};
    return Rect::make(0, rowTop(indexPath), visibleSize().width, rowHeightAt(indexPath));
}

// Only the vertical position counts. Points in the header, a gap or a title, or below the last
// row, give none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const Point& point) const
{
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.rows == 0 || point.y < section.top)
            continue;
        long row;
        // The first end greater than the point names the row, so a boundary belongs to the row
        // below it: with ends 50, 80 and 120, a point at 50 is in row 1. A point past the last end
        // gives the row count, which the check below rejects.
        if (!section.ends.empty())
            row = static_cast<long>(std::upper_bound(section.ends.begin(), section.ends.end(), point.y)
                - section.ends.begin());
        else
            row = m_rowHeight > 0 ? static_cast<long>(std::floor((point.y - section.top) / m_rowHeight)) : section.rows;
        if (row < section.rows)
            return IndexPath { long(s), row };
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

// A linear search, bounded by the number of rows on screen. It finds only cells that are currently
// shown, which cellFromDataSource uses to tell whether a cell is taken.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [indexPath, shown] : m_visible) {
        if (shown == cell)
            return indexPath;
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> cells;
    cells.reserve(m_visible.size());
    for (const auto& entry : m_visible)
        cells.push_back(entry.second);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> rows;
    rows.reserve(m_visible.size());
    for (const auto& entry : m_visible)
        rows.push_back(entry.first);
    return rows;
}

std::optional<std::string> TableView::headerTitleForSection(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return std::nullopt;
    return m_sections[static_cast<size_t>(section)].title;
}

// Titles sit just above their section's rows, at the natural side of the table's direction, in grey as on
// the platform; each title keeps the direction of its own first strong character.
void TableView::placeSectionHeaders()
{
    auto& labels = m_impl->sectionTitles;
    size_t used = 0;
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    for (const Section& section : m_sections) {
        if (!section.title)
            continue;
        // Labels are handed out in order of use, not per section. A slot whose label has been
        // destroyed reads as null and is filled again in place.
        if (used == labels.size() || !labels[used]) {
            auto* label = new QLabel(m_scrollArea->viewport());
            label->setTextFormat(Qt::PlainText);
            // Lets clicks on a title pass through to the viewport beneath it.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setFont(qt::toQFont(*Font::systemFontOfSize(14)));
            label->setStyleSheet(QStringLiteral("color: #6d6d72; background: transparent;"));
            if (used == labels.size())
                labels.emplace_back(label);
            else
                labels[used] = label;
        }
        QLabel* label = labels[used++];
        QString text = qt::toQString(*section.title);
        label->setText(text);
        label->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute stops Qt from mirroring the side according to the label's own direction,
        // which follows the text and may differ from the table's.
        label->setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignBottom);
        double top = section.top - sectionHeaderHeight;
        // The title band is 28 high and the label 22, leaving 6 above the first row. With
        // section.top at 63 and no scrolling, the label covers 35 to 57.
        label->setGeometry(15, qRound(top - m_contentOffset.y), std::max(0, qRound(visibleSize().width) - 30),
            qRound(sectionHeaderHeight) - 6);
        label->setVisible(m_loaded);
    }
    // Labels left over from a reload with more titles are hidden, not deleted.
    for (size_t i = used; i < labels.size(); ++i) {
        if (labels[i])
            labels[i]->hide();
    }
}

// Brings everything in the viewport in line with the content offset. The geometry must be current,
// as positions are read from it and not recomputed here.
void TableView::layoutRows(bool reloadVisible)
{
    syncScrollBar();
    placeHeader();
    placeSectionHeaders();
    // The rows that meet the visible area, found by arithmetic (or a search of the measured ends).
    std::vector<IndexPath> wanted;
    double visibleTop = m_contentOffset.y;
    double visibleBottom = visibleTop + visibleSize().height;
    if (m_loaded && visibleSize().width > 0) {
        for (size_t s = 0; s < m_sections.size(); ++s) {
            const Section& section = m_sections[s];
            // Sections are in rising order, so none after this one can be visible either.
            if (section.top >= visibleBottom)
                break;
            if (section.rows == 0)
                continue;
            long first, last;
            if (!section.ends.empty()) {
                // The first row ends below the visible top and the last is the first to reach the
                // visible bottom. With ends 50, 80 and 120 and an area from 50 to 80, both
                // searches give row 1. Leaving the final end out of the second search keeps its
                // result a real row.
                first = static_cast<long>(std::upper_bound(section.ends.begin(), section.ends.end(), visibleTop)
                    - section.ends.begin());
                last = static_cast<long>(std::lower_bound(section.ends.begin(), section.ends.end() - 1, visibleBottom)
                    - section.ends.begin());
            } else {
                // Rows without height cannot be seen, and dividing by zero must be avoided.
                if (m_rowHeight <= 0)
                    continue;
                // With a top of 0, rows of 44 and an area from 100 to 580, first is floor(2.27) =
                // 2 and last is ceil(13.18) - 1 = 13.
                first = static_cast<long>(std::floor((visibleTop - section.top) / m_rowHeight));
                last = static_cast<long>(std::ceil((visibleBottom - section.top) / m_rowHeight)) - 1;
            }
            // An area starting above the section gives a negative first row. A section that has
            // scrolled away entirely ends up with first greater than last, so it adds nothing.
            first = std::max(0L, first);
            last = std::min(section.rows - 1, last);
            for (long row = first; row <= last; ++row)
                wanted.push_back({ long(s), row });
        }
    }

    // Rows that left the screen give their cells back first, so the new rows can take them.
    std::map<IndexPath, TableViewCell*> kept;
    for (auto& [indexPath, cell] : m_visible) {
        // The binary search works because wanted was filled by rising section and then rising row.
        if (!reloadVisible && std::binary_search(wanted.begin(), wanted.end(), indexPath))
            kept.emplace(indexPath, cell);
        else
            recycle(cell);
    }
    // Replaced before any new cell is requested, so indexPathForCell no longer reports recycled
    // cells as shown.
    m_visible = std::move(kept);
    for (const IndexPath& indexPath : wanted) {
        if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
            placeCell(cell, indexPath);
            continue;
        }
        TableViewCell* cell = cellFromDataSource(indexPath);
        m_visible[indexPath] = cell;
        placeCell(cell, indexPath);
        cell->setNeedsLayout(); // its texts are new
    }
}

// Always answers a cell owned by this table. The answer is accepted if it was handed out during
// this call, or if it belongs to the table and is on no other row; anything else is logged and
// replaced by an empty cell.
TableViewCell* TableView::cellFromDataSource(const IndexPath& indexPath)
{
    // Starts a fresh record, so that only cells handed out for this row count as its candidates.
    m_dequeued.clear();
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    bool owned
        = cell && cell->m_table == this && std::find(m_dequeued.begin(), m_dequeued.end(), cell) != m_dequeued.end();
    if (cell && cell->m_table == this && !owned) {
        // A cell kept from an earlier answer: usable if it is not on another row.
        bool shown = indexPathForCell(cell).has_value();
        if (!shown && cell->reuseIdentifier()) {
            // The cell may still be waiting in its reuse queue. It is taken out so that a later
            // dequeue cannot give it to a second row.
            auto& queue = m_reusable[*cell->reuseIdentifier()];
            queue.erase(std::remove(queue.begin(), queue.end(), cell), queue.end());
        }
        owned = !shown;
    }
    if (!owned) {
        NSLog("TableView: the data source answered no cell of this table for section "
            + std::to_string(indexPath.section) + " row " + std::to_string(indexPath.row) + "; using an empty cell");
        cell = makeCell(TableViewCellStyle::Default, std::nullopt);
    }
    // Cells handed out but not answered go back to their queues.
    for (TableViewCell* dequeued : m_dequeued) {
        if (dequeued != cell)
            recycle(dequeued);
    }
    m_dequeued.clear();
    return cell;
}

// Hides the cell and queues it under its identifier. Without an identifier the cell is destroyed,
// so callers must not use the pointer afterwards.
void TableView::recycle(TableViewCell* cell)
{
    cell->setHidden(true);
    if (cell->reuseIdentifier()) {
        m_reusable[*cell->reuseIdentifier()].push_back(cell);
        return;
    }
    // A cell without a reuse identifier serves one row only.
    auto it = std::find_if(m_cells.begin(), m_cells.end(), [cell](const auto& owned) { return owned.get() == cell; });
    if (it != m_cells.end())
        m_cells.erase(it);
}

// A cell's frame is in content coordinates, as on the platform; its widget sits in the viewport, moved up
// by the content offset.
void TableView::placeCell(TableViewCell* cell, const IndexPath& indexPath)
{
    double top = rowTop(indexPath);
    cell->setFrame(Rect::make(0, top, visibleSize().width, rowHeightAt(indexPath)));
    // Comes after setFrame so that the viewport position is the one that remains: a row at 440
    // with an offset of 300 sits at 140.
    cell->widget()->move(0, qRound(top - m_contentOffset.y));
    // A reused cell may still carry the selection of its former row, so the state is compared on
    // each placement and changed only when it differs.
    bool selected = m_selected == indexPath;
    if (cell->isSelected() != selected)
        cell->setSelected(selected, false);
    cell->setHidden(false);
}

// m_header is a plain pointer, so it is trusted only while the header's widget exists.
View* TableView::tableHeaderView() const
{
    return m_impl->headerWidget ? m_header : nullptr;
}

// The table borrows the header and does not own it; null removes the current one. Passing the same
// header again skips the exchange but still refits, which picks up a changed height.
void TableView::setTableHeaderView(View* header)
{
    if (header != tableHeaderView()) {
        detachHeader();
        if (header) {
            QWidget* headerWidget = header->widget();
            m_header = header;
            m_impl->headerWidget = headerWidget;
            m_impl->headerPreviousParent = headerWidget->parentWidget();
            m_impl->headerWatch
                = QObject::connect(headerWidget, &QObject::destroyed, m_scrollArea, [this] { headerDestroyed(); });
            headerWidget->setParent(m_scrollArea->viewport());
            // Qt hides a widget when its parent changes, so its visibility is set again here.
            headerWidget->setVisible(!header->isHidden());
        }
    }
    refit(false);
}

void TableView::placeHeader()
{
    View* header = tableHeaderView();
    if (!header)
        return;
    double height = header->frame().height();
    // The header is stretched to the table's width and keeps its own height. It scrolls with the
    // rows, so its widget moves up by the offset.
    header->setFrame(Rect::make(0, 0, visibleSize().width, height));
    header->widget()->move(0, qRound(-m_contentOffset.y));
    header->widget()->setVisible(!header->isHidden());
}

void TableView::detachHeader()
{
    // The watch ends first, so a header that has been given back can be destroyed later without
    // calling into this table.
    QObject::disconnect(m_impl->headerWatch);
    if (QWidget* headerWidget = m_impl->headerWidget) {
        // A header that someone has meanwhile moved to another parent is left where it is.
        if (headerWidget->parentWidget() == m_scrollArea->viewport()) {
            headerWidget->hide();
            headerWidget->setParent(m_impl->headerPreviousParent.data());
        }
    }
    m_impl->headerWidget = nullptr;
    m_impl->headerPreviousParent = nullptr;
    m_header = nullptr;
}

// The header's owner destroyed it while the table showed it: the rows move up.
void TableView::headerDestroyed()
{
    // Nothing to give back: the widget is going.
    m_impl->headerWidget = nullptr;
    // With the widget pointer already cleared, this only drops the watch and the remaining
    // pointers.
    detachHeader();
    refit(false);
}

// Limits the offset to the content and keeps the horizontal part at zero. The move is immediate
// whatever the second argument says.
void TableView::setContentOffset(const Point& offset, bool)
{
    m_contentOffset = { 0, std::clamp(offset.y, 0.0, maximumOffset()) };
    layoutRows(false);
}

// Works out an offset and leaves limiting it to setContentOffset. For a row at 572 of height 44,
// with an offset of 100 and 480 visible, None gives 616 - 480 = 136, Top 572 and Middle 572 - 218
// = 354. An invalid index path is ignored.
void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition scrollPosition,
    bool animated)
{
    if (!isValid(indexPath))
        return;
    double top = rowTop(indexPath);
    double height = rowHeightAt(indexPath);
    double visible = visibleSize().height;
    double offset = m_contentOffset.y;
    switch (scrollPosition) {
    case TableViewScrollPosition::None:
        // As little movement as makes the row fully visible.
        if (top < offset)
            offset = top;
        else if (top + height > offset + visible)
            offset = top + height - visible;
        break;
    case TableViewScrollPosition::Top:
        offset = top;
        break;
    case TableViewScrollPosition::Middle:
        offset = top - (visible - height) / 2;
        break;
    case TableViewScrollPosition::Bottom:
        offset = top + height - visible;
        break;
    }
    setContentOffset({ 0, offset }, animated);
}

// Changing the range or value makes the bar report a move. Without the flag that would call
// layoutRows again and replace an offset such as 10.4 with the bar's whole number 10.
void TableView::syncScrollBar()
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    m_impl->syncingScrollBar = true;
    // Rounded up so that the bar can reach the end: a maximum of 520.5 gives a range up to 521,
    // which scrollBarMoved clamps back to 520.5.
    bar->setRange(0, static_cast<int>(std::ceil(maximumOffset())));
    bar->setPageStep(std::max(1, qRound(frame().height())));
    bar->setValue(qRound(m_contentOffset.y));
    m_impl->syncingScrollBar = false;
}

void TableView::scrollBarMoved(int value)
{
    if (m_impl->syncingScrollBar)
        return;
    m_contentOffset.y = std::clamp(double(value), 0.0, maximumOffset());
    layoutRows(false);
}

// Changes the selection from code, so the delegate and the cell handlers are not called;
// tapRowAtIndexPath does that. None clears the selection, and an invalid index path leaves it as
// it is.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
    TableViewScrollPosition scrollPosition)
{
    if (!indexPath) {
        if (m_selected)
            deselectRowAtIndexPath(*m_selected, animated);
        return;
    }
    if (!isValid(*indexPath))
        return;
    if (m_selected && *m_selected != *indexPath)
        deselectRowAtIndexPath(*m_selected, animated);
    // Recorded even when the row is off screen; placeCell applies it once the row gets a cell.
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(*indexPath))
        cell->setSelected(true, animated);
    if (scrollPosition != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // Also returns when nothing is selected, since an empty optional differs from every index
    // path.
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

// Accepts events of the form "cell:" plus a prototype's identifier, so "cell:Item" needs a
// prototype named "Item" beforehand. An empty handler adds nothing but still returns whether the
// event is known.
bool TableView::addAction(const std::string& event, std::function<void(Object*)> handler)
{
    static const std::string prefix = "cell:";
    if (event.compare(0, prefix.size(), prefix) != 0 || !hasPrototype(event.substr(prefix.size())))
        return false;
    if (handler)
        m_cellHandlers[event.substr(prefix.size())].push_back(std::move(handler));
    return true;
}

// Does what a click does: deselects the old row, selects the new one, runs the cell's handlers and
// tells the delegate.
void TableView::tapRowAtIndexPath(const IndexPath& indexPath)
{
    if (!isValid(indexPath))
        return;
    // Scrolling the row into view gives it a cell, which the handlers below need as their
    // argument.
    if (!cellForRowAtIndexPath(indexPath))
        scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    // The flag is owned by m_impl, so the weak pointer expires with the table. It is a local, so
    // it can be checked after each outside call without touching a member.
    std::weak_ptr<bool> alive = m_impl->alive;
    if (m_selected && *m_selected != indexPath) {
        IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, false);
        if (m_delegate)
            m_delegate->didDeselectRowAtIndexPath(*this, previous);
        if (alive.expired())
            return;
    }
    m_selected = indexPath;
    TableViewCell* cell = cellForRowAtIndexPath(indexPath);
    if (cell)
        cell->setSelected(true, false);
    // The cell's storyboard segue runs before the delegate hears of the selection, as on the platform.
    if (cell && cell->reuseIdentifier()) {
        auto it = m_cellHandlers.find(*cell->reuseIdentifier());
        if (it != m_cellHandlers.end()) {
            auto handlers = it->second; // a handler may add actions
            for (auto& handler : handlers) {
                handler(cell);
                if (alive.expired())
                    return;
            }
        }
    }
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(*this, indexPath);
}

void TableView::layoutSubviews()
{
    // A taller frame lowers the largest offset: with 1000 of content, growing from 400 to 700
    // reduces it from 600 to 300.
    m_contentOffset.y = std::clamp(m_contentOffset.y, 0.0, maximumOffset());
    layoutRows(false);
}

void TableView::didMoveToWindow()
{
    // The platform loads a table's rows when it is first shown.
    if (!m_loaded && m_dataSource && window())
        reloadData();
}

void TableView::applyStyle()
{
    View::applyStyle();
    refreshColors();
    // Cells waiting for reuse are restyled too, so they do not come back in an old style.
    for (auto& cell : m_cells)
        cell->styleTree();
}

// Sets both palette roles on the viewport, which is the widget behind the rows. White is used when
// the table has no background colour.
void TableView::refreshColors()
{
    QWidget* viewport = m_scrollArea->viewport();
    QPalette palette = viewport->palette();
    Color background = backgroundColor().value_or(Color::whiteColor());
    palette.setColor(QPalette::Base, qt::toQColor(background));
    palette.setColor(QPalette::Window, qt::toQColor(background));
    viewport->setPalette(palette);
}

} // namespace kit
