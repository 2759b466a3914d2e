#include "kit/ads/InterstitialViewController.h"

#include "kit/ads/AdCreativeView.h"
#include "kit/dispatch/MainQueue.h"
#include "kit/qt/Convert.h"
#include "kit/ui/View.h"

#include <QCoreApplication>
#include <QFont>
#include <QToolButton>

namespace kit {
namespace {

constexpr double closeSize = 44;
constexpr double closeMargin = 8;
constexpr double topInset = 20; // below the status bar

} // namespace

// A round "✕" button; a click is the user's tap on close.
class InterstitialViewController::CloseButton : public View {
public:
    CloseButton(const Rect& frame, InterstitialViewController* owner)
        : View(frame, new QToolButton)
    {
        auto* button = static_cast<QToolButton*>(widget());
        button->setText(qt::toQString(closeTitle));
        button->setAccessibleName(QCoreApplication::translate("kit", "Close Advertisement"));
        // The accessible name follows the user's language; the object name stays put for tools that look for it.
        button->setObjectName(QStringLiteral("closeAdvertisement"));
        QFont font = button->font();
        font.setPixelSize(20);
        font.setBold(true);
        button->setFont(font);
        button->setAutoRaise(false);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: white; background: rgba(0, 0, 0, 160); border: 2px solid white;"
                           " border-radius: 22px; }"));
        QObject::connect(button, &QToolButton::clicked, button, [owner] {
            // Closing may drop the last hold on the sheet, and with it this button, while Qt is still
            // inside the click; the main queue lets go of the sheet after the click has returned.
            std::shared_ptr<Object> keep = owner->weak_from_this().lock();
            owner->tapClose();
            MainQueue::main().async([keep] {});
        });
    }
};

InterstitialViewController::InterstitialViewController()
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

InterstitialViewController::~InterstitialViewController() = default;

void InterstitialViewController::viewDidLoad()
{
    View* root = view();
    root->setBackgroundColor(Color::blackColor());
    Rect bounds = root->bounds();
    auto creative = std::make_unique<AdCreativeView>(bounds, "interstitial-test");
    creative->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_creativeView = root->addSubview(std::move(creative));
    // Frames are measured from the leading edge, so the trailing corner holds in both directions.
    auto close = std::make_unique<CloseButton>(
        Rect::make(bounds.width() - closeSize - closeMargin, topInset + closeMargin, closeSize, closeSize), this);
    close->setAutoresizingMask(FlexibleLeftMargin | FlexibleBottomMargin);
    m_closeButton = root->addSubview(std::move(close));
}

void InterstitialViewController::tapClose()
{
    if (!presentingViewController())
        return;
    // The presenter holds this sheet; keep it alive until the handler has run.
    auto self = sharedFromThis();
    std::function<void()> handler = m_dismissHandler;
    dismissViewControllerAnimated(true, [handler] {
        if (handler)
            handler();
    });
}

} // namespace kit
