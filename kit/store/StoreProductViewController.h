#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Error.h"
#include "kit/ui/ViewController.h"

namespace kit {

class StoreProductViewController;

// The parameter key of the item identifier (the store's numeric identifier of an app, as text).
inline constexpr const char* StoreProductParameterITunesItemIdentifier = "id";
inline constexpr const char* StoreKitErrorDomain = "SKErrorDomain";

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    // The user tapped Done; the delegate dismisses the page.
    virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

// The store's page of one item, shown inside the app as a sheet. On the desktop the page names the item and
// offers a button that opens the store's web page for it in the browser; when no browser takes the page, the
// page says so under the button. Done tells the delegate, which closes the page; without a delegate the page
// closes itself.
class StoreProductViewController : public ViewController {
public:
    using LoadCompletion = std::function<void(bool result, const std::optional<Error>& error)>;

    StoreProductViewController();
    ~StoreProductViewController() override;

    StoreProductViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(StoreProductViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Loads the item's page. The completion, when given, runs later on the main queue: true for an item
    // identifier of digits, else false with an error.
    void loadProductWithParameters(const std::map<std::string, std::string>& parameters,
        LoadCompletion completionBlock);

    // The item asked for, and whether its page has loaded.
    const std::optional<std::string>& itemIdentifier() const { return m_itemIdentifier; }
    bool isLoaded() const { return m_loaded; }

    // The store's web page for the item, which the page's button opens; none before a good load.
    std::optional<std::string> storeWebPageLink() const;

    // User actions.
    void tapDone();
    bool tapOpenInStore();

    void loadView() override;

    struct Impl;

private:
    void refresh();

    StoreProductViewControllerDelegate* m_delegate = nullptr;
    std::optional<std::string> m_itemIdentifier;
    bool m_loaded = false;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kit
