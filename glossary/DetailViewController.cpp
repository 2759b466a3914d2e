/*
 * Shows one glossary entry as a heading, a definition and a picture, and passes it on for
 * enlarging or saving. The stored entry is the state everything shares: setDefDetail replaces it,
 * configureView copies it into the views, prepareForSegue hands its fields to the picture screens,
 * and the save methods read its picture address. An entry may arrive before or after the views
 * exist, so configureView runs both from the setter and from viewDidLoad. The saving itself and
 * its notices are left to pictureSaving.
 */
#include "glossary/DetailViewController.h"

#include "common/BannerSetup.h"
#include "common/PictureSaving.h"
#include "glossary/DeviceFamily.h"
#include "kit/foundation/ClassRegistry.h"
#include "kit/foundation/Log.h"
#include "kit/ui/ActivityIndicatorView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Connections.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SplitViewController.h"
#include "kit/ui/Stepper.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TextView.h"
#include "kit/ui/WebView.h"
#include "pictures/ImageDetailViewController.h"
#include "pictures/ImageiPadDetailViewController.h"

#include <cmath>

KIT_REGISTER_CLASS(DetailViewController);

namespace {

// "Back", in Kurdish.
const char* const backTitle = "\u06af\u0647\u200c\u0695\u0627\u0646\u0647\u200c\u0648\u0647\u200c";
// "Please choose a definition."
const char* const noEntryPrompt
    = "\u062a\u0643\u0627\u06cc\u0647\u200c \u067e\u06ce\u0646\u0627\u0633\u0647\u200c"
      "\u06cc\u0647\u200c\u0643 \u0647\u0647\u200c\u06b5\u0628\u0698\u06ce\u0631\u0647\u200c.";

} // namespace

DetailViewController::DetailViewController() = default;

void DetailViewController::connect(kit::Connections& connections)
{
    // These names are plain strings that the compiler cannot check against the members, so their
    // spelling, activirtIndicator included, must stay equal to the names used by whoever makes the
    // connections.
    connections.outlet("defText", &DetailViewController::defText);
    connections.outlet("defLabel", &DetailViewController::defLabel);
    connections.outlet("webView", &DetailViewController::webView);
    connections.outlet("stepper", &DetailViewController::stepper);
    connections.outlet("mistakeBarButton", &DetailViewController::mistakeBarButton);
    connections.outlet("refreshWebBarButton", &DetailViewController::refreshWebBarButton);
    connections.outlet("activirtIndicator", &DetailViewController::activirtIndicator);
    connections.outlet("showImageBarButton", &DetailViewController::showImageBarButton);
    connections.outlet("saveMedia", &DetailViewController::saveMedia);
    connections.outlet("adBannerView", &DetailViewController::adBannerView);
    connections.action("stepperValue:", &DetailViewController::stepperValue);
    connections.action("saveImage:", &DetailViewController::saveImage);
    connections.action("wordBug:", &DetailViewController::wordBug);
}

// Can be called before the views are loaded; the entry is then only stored, and viewDidLoad shows
// it. Passing no entry clears the stored one but leaves the views as they are, because
// configureView returns early.
void DetailViewController::setDefDetail(std::optional<DefKu> entry)
{
    m_defDetail = std::move(entry);
    configureView();
}

// Each outlet is tested because it is null until the views are loaded. The method can be repeated
// freely, since it only overwrites what the views show.
void DetailViewController::configureView()
{
    if (!m_defDetail)
        return;
    // With both terms the heading reads like "Atom - " followed by the Kurdish term; a missing
    // Kurdish term counts as empty text.
    const DefKu& entry = *m_defDetail;
    // An entry without English term shows its Kurdish term alone.
    if (defLabel)
        defLabel->setText(entry.english ? *entry.english + " - " + entry.kurdi.value_or("") : entry.kurdi.value_or(""));
    if (defText)
        defText->setText(entry.textView);
    if (webView)
        loadWebImage(webView, entry.webImage);
}

void DetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    loadAdBannerView(adBannerView, *this, *this);

    if (auto* navigation = navigationController()) {
        if (auto back = navigation->navigationItem().backBarButtonItem())
            back->setTitle(backTitle);
    }

    // Must come before the test for an empty definition below, which reads the text that this call
    // puts into defText.
    configureView();

    // From here on the outlets are used without a null test, so the web view, both text views, the
    // stepper, the buttons and the indicator must be connected.
    webView->setContentMode(kit::ViewContentMode::ScaleAspectFit);

    // A content width of zero (nothing loaded yet) gives no finite scale: the zoom then stays as it is.
    double contentWidth = webView->scrollView()->contentSize().width;
    // A view 320 wide with content 640 wide gives 0.5, which fits the full width. In floating
    // point a zero width yields infinity or NaN instead of stopping the program, so the test can
    // follow the division.
    double zoom = webView->bounds().width() / contentWidth;
    if (contentWidth != 0 && std::isfinite(zoom))
        webView->scrollView()->setZoomScale(zoom, true);

    defText->setTextAlignment(kit::TextAlignment::Center);
    defLabel->setAdjustsFontSizeToFitWidth(true);

    // An empty definition is the sign that there is nothing to show. The test looks at the text
    // and not at m_defDetail, so an entry whose definition is empty also gets the prompt and the
    // disabled controls.
    if (defText->text().empty()) {
        stepper->setEnabled(false);
        stepper->setAlpha(0.3);
        defLabel->setText(noEntryPrompt);
        mistakeBarButton->setEnabled(false);
        refreshWebBarButton->setEnabled(false);
        showImageBarButton->setEnabled(false);
        saveMedia->setEnabled(false);
        if (auto right = navigationItem().rightBarButtonItem())
            right->setEnabled(false);
    }

    // On tablet and phone the stepper's minimum equals the starting size of the definition, 20 or
    // 16, so stepping down cannot go below that size. Keep the two numbers together when changing
    // either. Any other device keeps its fonts and minimum from before.
    switch (currentDeviceFamily()) {
    case DeviceFamily::Tablet:
        defLabel->setFont(kit::Font::fontWithName("Kailasa-Bold", 25));
        defText->setFont(kit::Font::fontWithName("Kailasa", 20));
        stepper->setMinimumValue(20);
        break;
    case DeviceFamily::Phone:
        defLabel->setFont(kit::Font::fontWithName("Kailasa-Bold", 18));
        defText->setFont(kit::Font::fontWithName("Kailasa", 16));
        stepper->setMinimumValue(16);
        saveMedia->setTitle(std::string());
        break;
    case DeviceFamily::Other:
        kit::print("Error: Unknown Device Detected.");
        break;
    }

    if (auto* split = splitViewController()) {
        navigationItem().setLeftBarButtonItem(split->displayModeButtonItem());
        // Without this, the display mode button would take the place of the back button instead of
        // standing beside it.
        navigationItem().setLeftItemsSupplementBackButton(true);
    }

    webView->setScalesPageToFit(true);
    webView->setDelegate(this);
    activirtIndicator->setHidesWhenStopped(true);

    // This is the bar's back item, not the navigation controller's own item titled near the start
    // of this method. Either can be missing, so each step is tested.
    if (auto* navigation = navigationController()) {
        if (kit::NavigationItem* backItem = navigation->navigationBar()->backItem()) {
            if (auto back = backItem->backBarButtonItem())
                back->setTitle(backTitle);
        }
    }
}

// Gives the definition the size chosen on the stepper. The text view is editable and selectable
// only while its font changes; both are switched off again at the end, so the user cannot alter
// the definition.
void DetailViewController::stepperValue(kit::Object*)
{
    defText->setEditable(true);
    defText->setSelectable(true);
    // Keeps the typeface and changes only the size: Kailasa at 16 with the stepper at 18 becomes
    // Kailasa at 18. When the view reports no font, the system font is used at that size.
    auto current = defText->font();
    std::shared_ptr<kit::Font> resized = current ? kit::Font::fontWithName(current->fontName(), stepper->value())
                                                 : kit::Font::systemFontOfSize(stepper->value());
    defText->setFont(resized);
    defText->setEditable(false);
    defText->setSelectable(false);
}

void DetailViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // Runs at every appearance, so coming back from a picture screen also scrolls the definition
    // to its start.
    defText->setContentOffset(kit::Point { 0, 0 }, true);
}

void DetailViewController::prepareForSegue(kit::StoryboardSegue& segue, kit::Object*)
{
    // Without an entry there is nothing to hand over; a destination of another class is left alone.
    if (!m_defDetail)
        return;
    const DefKu& entry = *m_defDetail;
    // Both segues hand over the same three values, but the address goes into webString here and
    // into imageWebString in the other class. Missing terms are handed over as empty text.
    if (segue.identifier() == "iPadShowImgDetail") {
        if (auto* pad = dynamic_cast<ImageiPadDetailViewController*>(segue.destinationViewController())) {
            pad->enString = entry.english.value_or("");
            pad->kurdiString = entry.kurdi.value_or("");
            pad->webString = entry.webImage;
        }
    }
    if (segue.identifier() == "showImageDetail") {
        // dynamic_cast gives null for a destination of another class, and the segue then goes on
        // without the entry's data.
        if (auto* phone = dynamic_cast<ImageDetailViewController*>(segue.destinationViewController())) {
            phone->kurdiString = entry.kurdi.value_or("");
            phone->enString = entry.english.value_or("");
            phone->imageWebString = entry.webImage;
        }
    }
}

namespace {

// The road reads the entry's picture address when the user answers yes; none without an entry.
pictureSaving::PictureAddress pictureAddressOf(const std::shared_ptr<DetailViewController>& screen)
{
    // Captures the screen and not the entry, so the address belongs to whatever entry is set at
    // the time of the call. The shared pointer keeps the screen alive for as long as this function
    // is held.
    return [screen]() -> std::optional<std::string> {
        if (!screen->defDetail())
            return std::nullopt;
        return screen->defDetail()->webImage;
    };
}

} // namespace

void DetailViewController::saveImage(kit::Object*)
{
    auto self = std::static_pointer_cast<DetailViewController>(sharedFromThis());
    pictureSaving::saveImage(self, pictureAddressOf(self));
}

void DetailViewController::saveImageToAlbum()
{
    // Passes the same two arguments as saveImage, so here too the address is looked up only when
    // it is asked for.
    auto self = std::static_pointer_cast<DetailViewController>(sharedFromThis());
    pictureSaving::saveImageToAlbum(self, pictureAddressOf(self));
}

void DetailViewController::dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert)
{
    pictureSaving::dismissAlertAfterDelay(alert);
}

void DetailViewController::noInternet()
{
    // Hands over the screen by plain reference, without the shared ownership that the save methods
    // pass along.
    pictureSaving::noInternet(*this);
}

void DetailViewController::alertImageSaved()
{
    pictureSaving::alertImageSaved(*this);
}
