#include "glossary/MasterTableViewController.h"

#include "common/Interstitials.h"
#include "glossary/DetailViewController.h"
#include "glossary/GlossaryResource.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Text.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/View.h"

KIT_REGISTER_CLASS(MasterTableViewController);

namespace {

// The search bar's cancel button ("✘") and placeholder ("Search", in Kurdish).
const char* const cancelButtonText = "\u2718";
const char* const searchPlaceholder = "\u06af\u0647\u200c\u0695\u0627\u0646";

} // namespace

MasterTableViewController::MasterTableViewController()
    : searchController(std::make_shared<kit::SearchController>(nullptr))
    , lightGreen(kit::Color::colorWithRed(0, 173.0 / 255, 115.0 / 255, 1))
    , lightBlackColor(kit::Color::colorWithRed(80.0 / 255, 80.0 / 255, 80.0 / 255, 1))
    , moreLighterBlackColor(kit::Color::colorWithRed(95.0 / 255, 95.0 / 255, 95.0 / 255, 1))
    , lightRedColor(kit::Color::colorWithRed(1, 83.0 / 255, 0, 1))
{
}

MasterTableViewController::~MasterTableViewController()
{
    // The search bar goes with this screen's members, before the table that shows it: the table lets go of it
    // and stops asking this screen for rows first. A view that never loaded is not loaded now.
    if (isViewLoaded() && tableView()) {
        tableView()->setTableHeaderView(nullptr);
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void MasterTableViewController::connect(kit::Connections& connections)
{
    kit::TableViewController::connect(connections);
    connections.segue("showDetail");
}

void MasterTableViewController::createAndLoadInterstitial()
{
    interstitialAds::createAndLoadInterstitial(interstitial, *this);
}

void MasterTableViewController::interstitialDidReceiveAd(kit::Interstitial& ad)
{
    interstitialAds::interstitialDidReceiveAd(ad, interstitial.get(), *this);
}

void MasterTableViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.section != 0)
        return;
    createAndLoadInterstitial();
    interstitialAds::presentIfReady(*interstitial, *this);
}

void MasterTableViewController::viewDidLoad()
{
    kit::TableViewController::viewDidLoad();
    kit::SplitViewController* split = splitViewController();
    if (split) {
        split->setPreferredDisplayMode(kit::SplitViewControllerDisplayMode::AllVisible);
        split->setMaximumPrimaryColumnWidth(300.0);
    }
    kit::SearchBar* searchBar = searchController->searchBar();
    searchBar->setShowsCancelButton(true);
    searchBar->setValue(cancelButtonText, "_cancelButtonText");

    detailViewController.reset();
    if (split && !split->viewControllers().empty()) {
        if (auto* navigation = dynamic_cast<kit::NavigationController*>(split->viewControllers().back().get())) {
            if (auto* top = navigation->topViewController())
                detailViewController = std::dynamic_pointer_cast<DetailViewController>(top->sharedFromThis());
        }
    }

    loadDefinitions();

    searchController->setSearchResultsUpdater(this);
    searchController->setDimsBackgroundDuringPresentation(false);
    setDefinesPresentationContext(true);
    searchBar->setShowsCancelButton(false);
    searchBar->setShowsCancelButton(false, false);
    searchBar->setPlaceholder(searchPlaceholder);
    searchBar->setBarTintColor(lightBlackColor);
    searchBar->setBackgroundColor(lightBlackColor);
    if (tableView())
        tableView()->setTableHeaderView(searchBar);
}

void MasterTableViewController::viewWillAppear(bool animated)
{
    kit::TableViewController::viewWillAppear(animated);
    if (kit::SplitViewController* split = splitViewController())
        setClearsSelectionOnViewWillAppear(split->isCollapsed());
}

long MasterTableViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return 1;
}

bool MasterTableViewController::isFiltering() const
{
    // An absent text is not the empty text, so an active search without text filters.
    std::optional<std::string> text = searchController->searchBar()->text();
    return searchController->isActive() && text != std::optional<std::string>(std::string());
}

long MasterTableViewController::numberOfRowsInSection(kit::TableView&, long)
{
    return static_cast<long>(shownList().size());
}

kit::TableViewCell* MasterTableViewController::cellForRowAtIndexPath(kit::TableView& table,
    const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier("Cell", indexPath);
    const auto& list = shownList();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size())
        return cell;
    const DefKu& entry = list[static_cast<std::size_t>(indexPath.row)];
    auto selectedBackground = std::make_unique<kit::View>();
    selectedBackground->setBackgroundColor(lightRedColor);
    cell->setBackgroundColor(moreLighterBlackColor);
    if (cell->textLabel())
        cell->textLabel()->setTextColor(kit::Color::whiteColor());
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setTextColor(kit::Color::whiteColor());
    cell->setSelectedBackgroundView(std::move(selectedBackground));
    if (cell->textLabel())
        cell->textLabel()->setText(entry.kurdi);
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(entry.english);
    return cell;
}

void MasterTableViewController::prepareForSegue(kit::StoryboardSegue& segue, kit::Object*)
{
    if (segue.identifier() != "showDetail")
        return;
    if (!tableView())
        return;
    std::optional<kit::IndexPath> selected = tableView()->indexPathForSelectedRow();
    if (!selected)
        return;
    const auto& list = shownList();
    if (selected->row < 0 || static_cast<std::size_t>(selected->row) >= list.size())
        return;
    auto* navigation = dynamic_cast<kit::NavigationController*>(segue.destinationViewController());
    auto* definition = navigation ? dynamic_cast<DetailViewController*>(navigation->topViewController()) : nullptr;
    if (!definition)
        return;
    definition->setDefDetail(list[static_cast<std::size_t>(selected->row)]);
    if (kit::SplitViewController* split = splitViewController())
        definition->navigationItem().setLeftBarButtonItem(split->displayModeButtonItem());
    definition->navigationItem().setLeftItemsSupplementBackButton(true);
}

void MasterTableViewController::updateSearchResultsForSearchController(kit::SearchController& controller)
{
    filterContentForSearchText(controller.searchBar()->text().value_or(""));
}

void MasterTableViewController::filterContentForSearchText(const std::string& searchText, const std::string&)
{
    // The matches replace the previous ones in place, so the entries' texts reuse the storage the last search
    // gave them: a keystroke over a large glossary then makes almost no new text.
    const std::string needle = kit::lowercaseString(searchText);
    std::size_t count = 0;
    for (const DefKu& entry : defsArray) {
        if (!kit::lowercaseContains(entry.kurdi ? std::string_view(*entry.kurdi) : std::string_view(), needle))
            continue;
        if (count < filtteredDefs.size())
            filtteredDefs[count] = entry;
        else
            filtteredDefs.push_back(entry);
        ++count;
    }
    filtteredDefs.resize(count);
    if (tableView())
        tableView()->reloadData();
}

void MasterTableViewController::loadDefinitions()
{
    ::loadDefinitions(defsArray);
}
