#pragma once

#include <optional>
#include <string>

#include "kit/messages/MailComposeViewController.h"
#include "kit/messages/MessageComposeViewController.h"
#include "kit/ui/ViewController.h"

// The home screen: its share menu recommends the app by a Twitter or Facebook post, a text message or an
// e-mail. It is the delegate of the composers it presents and closes them when they finish.
class HomeViewController : public kit::ViewController,
                           public kit::MessageComposeViewControllerDelegate,
                           public kit::MailComposeViewControllerDelegate {
public:
    HomeViewController();

    void viewDidLoad() override;
    void shareBarButton(kit::Object* sender);

    void shareOnTwitter();
    void shareOnFacebook();
    void shareByMessage();
    void shareByMail();

    void didFinishWithResult(kit::MessageComposeViewController& controller, kit::MessageComposeResult result) override;
    void didFinishWithResult(kit::MailComposeViewController& controller, kit::MailComposeResult result,
        const std::optional<kit::Error>& error) override;

    static void connect(kit::Connections& connections);
};

// The home screen's texts.
namespace homeTexts {
// "Share this app so that people benefit from it."
inline constexpr const char* shareMessage
    = "\u0626\u0647\u200c\u0645 \u0628\u0647\u200c\u0631\u0646\u0627\u0645\u0647\u200c\u06cc\u0647\u200c \u0628\u06b5"
      "\u0627\u0648 \u0628\u0643\u0647\u200c\u0631\u0647\u200c\u0648\u0647\u200c \u0628\u06c6 \u0633\u0648\u0648\u062f"
      "\u0645\u0647\u200c\u0646\u062f\u0628\u0648\u0648\u0646 \u0644\u06ce\u06cc.";
// "Twitter", "Facebook", "Send message", "E-mail".
inline constexpr const char* twitterTitle = "\u062a\u0648\u0648\u06cc\u062a\u0647\u200c\u0631";
inline constexpr const char* facebookTitle = "\u0641\u0647\u200c\u06cc\u0633\u0628\u0648\u0648\u0643";
inline constexpr const char* messageTitle = "\u0646\u0627\u0631\u062f\u0646\u06cc \u0646\u0627\u0645\u0647\u200c";
inline constexpr const char* mailTitle = "\u0626\u06cc\u0645\u0647\u200c\u06cc\u06b5";
inline constexpr const char* closeTitle = "\u2715";
// "A good app for my language! Ruverezu."
inline constexpr const char* twitterPost
    = "\u0628\u0647\u200c\u0631\u0646\u0627\u0645\u0647\u200c\u06cc\u0647\u200c\u0643\u06cc \u0628\u0627\u0634\u0647"
      "\u200c \u0628\u06c6 \u0632\u0645\u0627\u0646\u0647\u200c\u0643\u0647\u200c\u0645! Ruverezu.";
// "Check out this app, it is the best for Ruverezu!"
inline constexpr const char* facebookPost
    = "\u0633\u06ce\u0631\u06cc \u0626\u0647\u200c\u0645 \u0628\u0647\u200c\u0631\u0646\u0627\u0645\u0647\u200c\u06cc"
      "\u0647\u200c \u0628\u0643\u0647\u200c\u0646\u060c \u0628\u0627\u0634\u062a\u0631\u06cc\u0646\u0647\u200c \u0628"
      "\u06c6 Ruverezu!";
// "Accounts" / "Please log in to share on Facebook." / "OK".
inline constexpr const char* loginTitle
    = "\u0626\u0647\u200c\u0643\u0627\u0648\u0646\u062a\u0647\u200c\u0643\u0627\u0646";
inline constexpr const char* loginMessage
    = "\u062a\u0643\u0627\u06cc\u0647\u200c \u0644\u06c6\u06af\u0626\u06cc\u0646 \u0628\u0643\u0647\u200c \u0628\u06c6 "
      "\u0628\u06b5\u0627\u0648\u0643\u0631\u062f\u0646\u0647\u200c\u0648\u0647\u200c \u0644\u0647\u200c \u0641\u0647"
      "\u200c\u06cc\u0633\u0628\u0648\u0648\u0643\u062f\u0627.";
inline constexpr const char* loginButton = "\u0628\u0627\u0634\u0647\u200c";
// "Use this app to improve your language at school!"
inline constexpr const char* messageBody
    = "\u0626\u0647\u200c\u0645 \u0628\u0647\u200c\u0631\u0646\u0627\u0645\u0647\u200c\u06cc\u0647\u200c \u0628\u0647"
      "\u200c\u0643\u0627\u0631\u0628\u0647\u06ce\u0646\u0647\u200c \u0628\u06c6 \u0628\u0627\u0634\u062a\u0631\u0643"
      "\u0631\u062f\u0646\u06cc \u0632\u0645\u0627\u0646\u0647\u200c\u0643\u0647\u200c\u062a \u0644\u0647\u200c\u0643"
      "\u0627\u062a\u06cc \u0642\u0648\u062a\u0627\u0628\u062e\u0627\u0646\u0647\u200c\u062f\u0627!";
inline constexpr const char* mailSubject = "Ruverezu";
} // namespace homeTexts
