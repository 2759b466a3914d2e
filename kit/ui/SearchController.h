#pragma once

#include <memory>

#include "kit/foundation/Object.h"

namespace kit {

class SearchBar;
class SearchController;
class ViewController;

// Told whenever the search changes: it becomes active or inactive, or its text changes.
class SearchResultsUpdating {
public:
    virtual ~SearchResultsUpdating() = default;
    virtual void updateSearchResultsForSearchController(SearchController& searchController) = 0;
};

// A search bar and the search it drives. The platform's search controller is a view controller that
// presents itself over the screen; here it is only ever a bar in a table's header, so it is a plain object:
// it owns the bar for its whole life, follows the bar's editing, shows the cancel button while active and
// dims the table below the bar when asked to.
class SearchController : public Object {
public:
    // None: the results show in the same table.
    explicit SearchController(std::shared_ptr<ViewController> searchResultsController = nullptr);
    ~SearchController() override;

    SearchBar* searchBar() const { return m_searchBar.get(); }
    ViewController* searchResultsController() const { return m_searchResultsController.get(); }

    // Beginning to edit the bar makes the search active and tapping its cancel button ends it; either change
    // tells the updater.
    bool isActive() const { return m_active; }
    void setActive(bool active);

    // Non-owning.
    SearchResultsUpdating* searchResultsUpdater() const { return m_updater; }
    void setSearchResultsUpdater(SearchResultsUpdating* updater) { m_updater = updater; }

    // While active, a translucent layer covers the table below the bar; a tap on it ends the search.
    bool dimsBackgroundDuringPresentation() const { return m_dimsBackground; }
    void setDimsBackgroundDuringPresentation(bool dims);
    // Kept for the screens that set it; the bar stays in the table's header either way.
    bool hidesNavigationBarDuringPresentation() const { return m_hidesNavigationBar; }
    void setHidesNavigationBarDuringPresentation(bool hides) { m_hidesNavigationBar = hides; }

private:
    struct BarEvents;
    struct Dimming;
    void updateSearchResults();
    void updateDimming();
    void cancel();

    std::shared_ptr<ViewController> m_searchResultsController;
    std::unique_ptr<SearchBar> m_searchBar;
    std::unique_ptr<BarEvents> m_barEvents;
    std::unique_ptr<Dimming> m_dimming;
    SearchResultsUpdating* m_updater = nullptr;
    bool m_active = false;
    bool m_dimsBackground = true;
    bool m_hidesNavigationBar = true;
};

} // namespace kit
