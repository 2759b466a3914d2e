#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "common/PictureWebView.h"
#include "glossary/DefKu.h"
#include "kit/ads/BannerView.h"
#include "kit/ads/Interstitial.h"
#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/ui/ViewController.h"

namespace kit {
class ActivityIndicatorView;
class AlertController;
class BarButtonItem;
class Label;
class Stepper;
class TextView;
class WebView;
} // namespace kit

// The definition screen: one glossary entry's terms, definition and picture, the definition's text size,
// the report, picture and save buttons, and a banner ad. Without an entry it asks the user to choose one.
class DetailViewController : public kit::ViewController,
                             public PictureWebViewDelegate,
                             public kit::BannerViewDelegate,
                             public kit::InterstitialDelegate,
                             public kit::MailComposeViewControllerDelegate,
                             public kit::MessageComposeViewControllerDelegate {
public:
    DetailViewController();

    kit::TextView* defText = nullptr;
    kit::Label* defLabel = nullptr;
    kit::WebView* webView = nullptr;
    kit::Stepper* stepper = nullptr;
    kit::BarButtonItem* mistakeBarButton = nullptr;
    kit::BarButtonItem* refreshWebBarButton = nullptr;
    kit::ActivityIndicatorView* activirtIndicator = nullptr;
    kit::BarButtonItem* showImageBarButton = nullptr;
    std::shared_ptr<kit::Interstitial> interstitial;
    std::vector<DefKu> defsArray;
    kit::BarButtonItem* saveMedia = nullptr;
    kit::BannerView* adBannerView = nullptr;

    // The entry shown; every assignment fills the outlets again.
    const std::optional<DefKu>& defDetail() const { return m_defDetail; }
    void setDefDetail(std::optional<DefKu> entry);

    void configureView();
    void viewDidAppear(bool animated) override;
    void viewDidLoad() override;
    // Hands the entry's terms and picture address to the picture screen that a segue opens.
    void prepareForSegue(kit::StoryboardSegue& segue, kit::Object* sender) override;
    void stepperValue(kit::Object* sender);

    // The picture-saving road (common/PictureSaving.h) on this screen's entry.
    void saveImage(kit::Object* sender);
    void saveImageToAlbum();
    void dismissAlertAfterDelay(const std::shared_ptr<kit::AlertController>& alert);
    void noInternet();
    void alertImageSaved();

    // Mistake reports (glossary/DetailViewControllerReports.cpp): the alert, the composer of the device's
    // channel, and the composers' finish handling (common/ComposerResults.h).
    void wordBug(kit::Object* sender);
    void reportWordWithMail();
    void reportWordWithMessageiPhone();
    void didFinishWithResult(kit::MailComposeViewController& controller, kit::MailComposeResult result,
        const std::optional<kit::Error>& error) override;
    void didFinishWithResult(kit::MessageComposeViewController& controller, kit::MessageComposeResult result) override;

    static void connect(kit::Connections& connections);

protected:
    kit::ActivityIndicatorView* pictureActivityIndicator() const override { return activirtIndicator; }

private:
    std::optional<DefKu> m_defDetail;
};
