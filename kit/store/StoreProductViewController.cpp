/*
 * Shows a sheet for one store item and opens that item's web page in the browser. A load records
 * the identifier, judges it by its digits alone without asking a store, and delivers the verdict
 * through the main queue. refresh turns the current state into the label, the button and the
 * failure line, and does nothing before loadView has built them. Opening the page needs a finished
 * load, and its outcome shows in the failure line while the sheet stays up.
 */
#include "kit/store/StoreProductViewController.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/messages/ComposerSheet.h"
#include "kit/qt/BarButtonStyle.h"
#include "kit/qt/Convert.h"
#include "kit/qt/LinkHandOver.h"
#include "kit/qt/TitleLabel.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {
namespace {

// The platform's "unknown" store error code.
constexpr int storeErrorUnknown = 0;

// all_of is true for an empty range, so the empty text needs its own test. "123" passes; "12a",
// "-1" and " 1" don't.
bool isItemIdentifier(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

struct StoreProductViewController::Impl {
    QLabel* item = nullptr;
    QPushButton* open = nullptr;
    QLabel* failure = nullptr;
    std::string failureText; // why the button's last tap opened nothing
};

StoreProductViewController::StoreProductViewController()
    : m_impl(std::make_unique<Impl>())
{
    setModalPresentationStyle(ModalPresentationStyle::FormSheet);
}

StoreProductViewController::~StoreProductViewController() = default;

void StoreProductViewController::loadProductWithParameters(const std::map<std::string, std::string>& parameters,
    LoadCompletion completionBlock)
{
    auto found = parameters.find(StoreProductParameterITunesItemIdentifier);
    // Forgets the previous item first, so a call without the id key doesn't leave the old one in
    // place.
    m_itemIdentifier.reset();
    m_loaded = false;
    if (found != parameters.end())
        m_itemIdentifier = found->second;
    bool good = m_itemIdentifier && isItemIdentifier(*m_itemIdentifier);
    // Shows the loading text for a good identifier, or the failure text at once for a bad or
    // absent one, ahead of the queued block.
    refresh();
    // The page arrives later, as the store's answer would; the page stays alive until then.
    auto self = std::static_pointer_cast<StoreProductViewController>(sharedFromThis());
    MainQueue::main().async([self, good, completion = std::move(completionBlock)] {
        self->m_loaded = good;
        // The label and the button are brought up to date before the completion runs, so it finds
        // the page already showing the result. Without a completion the page is still updated.
        self->refresh();
        if (!completion)
            return;
        if (good)
            completion(true, std::nullopt);
        else
            completion(false,
                Error(StoreKitErrorDomain, storeErrorUnknown,
                    qt::toStdString(QCoreApplication::translate("kit", "Cannot connect to the store."))));
    });
}

std::optional<std::string> StoreProductViewController::storeWebPageLink() const
{
    if (!m_loaded || !m_itemIdentifier)
        return std::nullopt;
    return "https://apps.apple.com/app/id" + *m_itemIdentifier;
}

// The delegate is a bare pointer that the page doesn't own: it must outlive the page or be taken
// back with setDelegate(nullptr).
void StoreProductViewController::tapDone()
{
    if (m_delegate) {
        m_delegate->productViewControllerDidFinish(*this);
        // Dismissing is now the delegate's part; going on would dismiss a second time.
        return;
    }
    dismissViewControllerAnimated(true);
}

// True only when the browser took the page. Without a link nothing changes. The button's click
// handler ignores the result, since the failure line tells the user.
bool StoreProductViewController::tapOpenInStore()
{
    auto link = storeWebPageLink();
    if (!link)
        return false;
    qt::HandOver handedOver = qt::handOverLink(*link);
    m_impl->failureText = qt::handOverFailureText(handedOver, QT_TRANSLATE_NOOP("kit", "App Store page"),
        QT_TRANSLATE_NOOP("kit", "browser"));
    refresh();
    return handedOver == qt::HandOver::Done;
}

void StoreProductViewController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(Color::whiteColor());
    QWidget* page = view()->widget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(12);

    auto* header = new QWidget(page);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new qt::TitleLabel(QCoreApplication::translate("kit", "App Store"), header);
    title->setObjectName(QStringLiteral("storeTitle"));
    title->setFont(qt::toQFont(*Font::boldSystemFontOfSize(17)));
    auto* done = new QPushButton(QCoreApplication::translate("kit", "Done"), header);
    done->setObjectName(QStringLiteral("doneButton"));
    qt::styleBarButton(done, true);
    row->addWidget(title, 1);
    row->addWidget(done);
    column->addWidget(header);

    m_impl->item = new QLabel(page);
    m_impl->item->setObjectName(QStringLiteral("productText"));
    // The page's text starts at the leading side: the right in a right-to-left app.
    m_impl->item->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_impl->item->setWordWrap(true);
    m_impl->item->setFont(qt::toQFont(*Font::systemFontOfSize(15)));
    column->addWidget(m_impl->item);

    m_impl->open = new QPushButton(QCoreApplication::translate("kit", "View in the App Store"), page);
    m_impl->open->setObjectName(QStringLiteral("openButton"));
    m_impl->open->setFont(qt::toQFont(*Font::systemFontOfSize(17)));
    m_impl->open->setMinimumHeight(44);
    // The platform's rounded button outlined in the tint, not a desktop push button; dimmed until the item loads.
    m_impl->open->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 10px; background: transparent; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { color: #b4b4b4; border-color: #d2d2d2; }")
            .arg(qt::toQColor(Color::systemBlueColor()).name(), QStringLiteral("rgba(0, 122, 255, 40)")));
    column->addWidget(m_impl->open);
    m_impl->failure = compose::problemLine(page, "handOverFailure");
    m_impl->failure->setAlignment(Qt::AlignCenter);
    column->addWidget(m_impl->failure);
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch(1);
    // The page follows the app's layout direction: in a right-to-left app Done sits at the left and the texts
    // start at the right, as the platform mirrors its store sheet.

    std::weak_ptr<Object> weakSelf = weak_from_this();
    // The weak pointer turns a click into nothing once the page is gone, without the connection
    // itself keeping the page alive.
    QObject::connect(done, &QPushButton::clicked, [this, weakSelf] {
        if (weakSelf.lock())
            tapDone();
    });
    QObject::connect(m_impl->open, &QPushButton::clicked, [this, weakSelf] {
        if (weakSelf.lock())
            tapOpenInStore();
    });
    // A load may have come before the view, when refresh had no widgets to fill; this call shows
    // its state.
    refresh();
}

void StoreProductViewController::refresh()
{
    // item stands for all the widgets: loadView makes them together before it calls refresh.
    if (!m_impl->item)
        return;
    // With "123" the label goes from the loading text to "Item 123"; with "12a" or no identifier
    // it reports a failed connection, and the button stays disabled.
    QString text;
    if (m_loaded)
        text = QCoreApplication::translate("kit", "Item %1").arg(qt::toQString(*m_itemIdentifier));
    else if (m_itemIdentifier && isItemIdentifier(*m_itemIdentifier))
        text = QCoreApplication::translate("kit", "Loading\u2026");
    else
        text = QCoreApplication::translate("kit", "Cannot connect to the App Store.");
    m_impl->item->setText(text);
    m_impl->open->setEnabled(m_loaded);
    compose::showLine(m_impl->failure, m_impl->failureText);
}

} // namespace kit
