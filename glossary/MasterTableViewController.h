#pragma once

#include <memory>
#include <string>
#include <vector>

#include "glossary/DefKu.h"
#include "glossary/TermSearch.h"
#include "kit/ads/Interstitial.h"
#include "kit/ui/Color.h"
#include "kit/ui/SearchController.h"
#include "kit/ui/TableViewController.h"

class DetailViewController;

// The term list: every glossary term in one section, the Kurdish term over the English one, with a live
// search bar as the table's header. Picking a term hands it to the definition screen and asks for an
// interstitial ad.
class MasterTableViewController : public kit::TableViewController,
                                  public kit::SearchResultsUpdating,
                                  public kit::InterstitialDelegate {
public:
    MasterTableViewController();
    ~MasterTableViewController() override;

    std::shared_ptr<DetailViewController> detailViewController;
    // Both lists refer to the entries, which the glossary read holds once.
    DefKuArray defsArray;
    DefKuArray filtteredDefs;
    std::shared_ptr<kit::Interstitial> interstitial;
    const std::shared_ptr<kit::SearchController> searchController;
    const kit::Color lightGreen;
    const kit::Color lightBlackColor;
    const kit::Color moreLighterBlackColor;
    const kit::Color lightRedColor;

    void createAndLoadInterstitial();
    void interstitialDidReceiveAd(kit::Interstitial& ad) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    long numberOfSectionsInTableView(kit::TableView& tableView) override;
    long numberOfRowsInSection(kit::TableView& tableView, long section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void prepareForSegue(kit::StoryboardSegue& segue, kit::Object* sender) override;

    void filterContentForSearchText(const std::string& searchText, const std::string& scope = {});
    void updateSearchResultsForSearchController(kit::SearchController& searchController) override;
    // Reads the glossary resource into defsArray and prepares the search of its terms.
    void loadDefinitions();

    static void connect(kit::Connections& connections);

private:
    bool isFiltering() const;
    const DefKuArray& shownList() const { return isFiltering() ? filtteredDefs : defsArray; }

    // The comparison forms of defsArray's Kurdish terms, made by loadDefinitions, which alone fills the list.
    TermSearch m_termSearch;
};
