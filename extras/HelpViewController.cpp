/*
 * Fills a two-section table with help rows and turns taps on them into alerts. Drawing and tapping
 * both find a row through isRow, so a row's text and its reaction must be tied to the same section
 * and row pair. The keyboard row leads to an alert, whose second action opens the store page; that
 * page reports its end back to this screen as its delegate, and the screen closes it.
 */
#include "extras/HelpViewController.h"

#include "common/Settings.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

KIT_REGISTER_CLASS(HelpViewController);

namespace {

bool isRow(const kit::IndexPath& indexPath, long section, long row)
{
    return indexPath.section == section && indexPath.row == row;
}

} // namespace

HelpViewController::HelpViewController() = default;

void HelpViewController::connect(kit::Connections& connections)
{
    connections.outlet("tableView", &HelpViewController::tableView);
    connections.action("closeView:", &HelpViewController::closeView);
}

void HelpViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Registered before the table gets its data source, because cellForRowAtIndexPath dequeues by
    // this same identifier.
    tableView->registerPrototype(helpTexts::cellIdentifier, kit::TableViewCellStyle::Default);
    // kit's storyboard connects no table to its screen: the screen takes both roles for its own table,
    // unless something else already has.
    if (!tableView->dataSource())
        tableView->setDataSource(this);
    // Tested apart from the data source, so a table with one role already filled gets this screen
    // for the other role only.
    if (!tableView->delegate())
        tableView->setDelegate(this);
}

long HelpViewController::numberOfSectionsInTableView(kit::TableView&)
{
    return 2;
}

// Section 0 shows the keyboard-problem row alone; the picture row the cells know stays hidden.
long HelpViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    // Section 1 answers with its own index, 1. A third section would get 2 rows this way, and
    // cellForRowAtIndexPath has no text for them.
    return section == 0 ? 1 : section;
}

std::optional<std::string> HelpViewController::titleForHeaderInSection(kit::TableView&, long section)
{
    switch (section) {
    case 0:
        return helpTexts::problemsHeader;
    case 1:
        return helpTexts::otherHeader;
    default:
        // Serves only an index outside the two sections counted above.
        return std::string();
    }
}

kit::TableViewCell* HelpViewController::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(helpTexts::cellIdentifier, indexPath);
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    // A reused cell may come from the coming-soon row: the other rows get the platform's highlight back.
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Default);
    if (isRow(indexPath, 0, 0)) {
        // A cell without a text label is still returned, just without this text.
        if (auto* label = cell->textLabel())
            label->setText(helpTexts::keyboardRow);
    } else if (isRow(indexPath, 0, 1)) {
        if (auto* label = cell->textLabel())
            label->setText(helpTexts::picWontOpenRow);
    } else if (isRow(indexPath, 1, 0)) {
        if (auto* label = cell->textLabel())
            label->setText(helpTexts::comingSoonRow);
        // didSelectRowAtIndexPath has no branch for this row, so the highlight is turned off to
        // show that a tap does nothing. This has to come after the default style set above, which
        // would otherwise undo it.
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    }
    return cell;
}

// The tapped row stays selected.
void HelpViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (isRow(indexPath, 0, 0))
        presentKeySetupAlert();
    else if (isRow(indexPath, 0, 1))
        presentPicWontOpenAlert();
}

void HelpViewController::presentKeySetupAlert()
{
    // The handler below runs after this method has returned, so it holds a shared reference that
    // keeps the screen alive for as long as the action exists.
    auto self = std::static_pointer_cast<HelpViewController>(sharedFromThis());
    auto alert = kit::AlertController::alertControllerWithTitle(std::nullopt, helpTexts::keySetupMessage,
        kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(helpTexts::closeTitle, kit::AlertActionStyle::Destructive));
    alert->addAction(kit::AlertAction::actionWithTitle(helpTexts::dizuvarTitle, kit::AlertActionStyle::Default,
        [self](kit::AlertAction&) { self->openDizuvarApp(); }));
    presentViewController(alert, true);
}

void HelpViewController::presentPicWontOpenAlert()
{
    auto alert
        = kit::AlertController::alertControllerWithTitle(std::nullopt, std::string(), kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(helpTexts::closeTitle, kit::AlertActionStyle::Destructive));
    presentViewController(alert, true);
}

void HelpViewController::openDizuvarApp()
{
    auto page = std::make_shared<kit::StoreProductViewController>();
    std::map<std::string, std::string> parameters = {
        { kit::StoreProductParameterITunesItemIdentifier, settings::dizuvarStoreItemIdentifier },
    };
    // Set before the page is shown, so that its end reaches productViewControllerDidFinish, which
    // closes it.
    page->setDelegate(this);
    page->loadProductWithParameters(parameters, {});
    presentViewController(page, true, [] {});
    kit::print(helpTexts::storePageLine);
}

void HelpViewController::productViewControllerDidFinish(kit::StoreProductViewController&)
{
    // Called on this screen rather than on the page, since this screen presented it.
    dismissViewControllerAnimated(true);
}

void HelpViewController::closeView(kit::Object*)
{
    dismissViewControllerAnimated(true);
}
