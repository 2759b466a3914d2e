#include "kit/ui/TableViewController.h"

#include "kit/ui/Connections.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

TableViewController::TableViewController() = default;

TableViewController::TableViewController(TableViewStyle style)
    : m_style(style)
{
}

TableViewController::~TableViewController() = default;

TableView* TableViewController::tableView()
{
    view();
    return m_tableView;
}

void TableViewController::connect(Connections& connections)
{
    connections.optionalOutlet("tableView", &TableViewController::m_tableView);
}

void TableViewController::loadView()
{
    ViewController::loadView();
    View* root = view();
    if (!m_tableView) {
        auto table = std::make_unique<TableView>(root->bounds(), m_style);
        table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        m_tableView = root->addSubview(std::move(table));
    }
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    TableView* table = tableView();
    // The platform loads the rows when the table is first shown, and clears the selection on each later
    // appearance; the flag is read now, before a subclass changes it in its own viewWillAppear.
    bool first = !m_hasAppeared;
    m_hasAppeared = true;
    if (first && !table->hasLoadedData())
        table->reloadData();
    if (m_clearsSelectionOnViewWillAppear) {
        if (auto selected = table->indexPathForSelectedRow())
            table->deselectRowAtIndexPath(*selected, animated);
    }
}

long TableViewController::numberOfRowsInSection(TableView&, long)
{
    return 0;
}

// The storyboard's static cell of the row, if it describes one; a cell serves its row only.
TableViewCell* TableViewController::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    const TableView::StaticCell* content = tableView.staticCellAt(indexPath);
    if (!content)
        return nullptr;
    TableViewCell* cell = tableView.adoptCell(std::make_unique<TableViewCell>(content->style));
    cell->textLabel()->setText(content->text);
    if (content->detail && cell->detailTextLabel())
        cell->detailTextLabel()->setText(*content->detail);
    cell->setAccessoryType(content->accessoryType);
    return cell;
}

} // namespace kit
