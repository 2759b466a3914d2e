#pragma once

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kit {

class Connections;

// A screen whose content is a table: it is the table's data source and delegate. The storyboard may give
// the table (outlet "tableView"); otherwise the screen makes one that fills its view. The rows load when the
// table first appears, and the selection is cleared each time the screen appears again unless told not to.
// Registered as "kit.TableViewController".
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    TableViewController();
    explicit TableViewController(TableViewStyle style);
    ~TableViewController() override;

    TableView* tableView();

    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelectionOnViewWillAppear; }
    void setClearsSelectionOnViewWillAppear(bool clears) { m_clearsSelectionOnViewWillAppear = clears; }

    void loadView() override;
    // Subclasses call the base first.
    void viewWillAppear(bool animated) override;
    // Subclasses call kit::TableViewController::connect(connections) first.
    static void connect(Connections& connections);

    // An empty table until a subclass says otherwise; the cells are the storyboard's static cells, if any.
    long numberOfRowsInSection(TableView& tableView, long section) override;
    TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) override;

private:
    TableViewStyle m_style = TableViewStyle::Plain;
    TableView* m_tableView = nullptr;
    bool m_clearsSelectionOnViewWillAppear = true;
    bool m_hasAppeared = false;
};

} // namespace kit
