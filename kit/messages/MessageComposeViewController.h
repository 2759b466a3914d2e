#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/ViewController.h"

namespace kit {

class MessageComposeViewController;

// The platform's message compose results.
enum class MessageComposeResult : int { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    // The composer finished; the delegate dismisses it.
    virtual void didFinishWithResult(MessageComposeViewController& controller, MessageComposeResult result) = 0;
};

// A text-message composer: a modal sheet with the prefilled recipients and body, editable. Send hands the
// message to the desktop's messaging handler as an sms: link, every field percent-encoded; Cancel discards.
class MessageComposeViewController : public ViewController {
public:
    MessageComposeViewController();
    ~MessageComposeViewController() override;

    static bool canSendText();

    MessageComposeViewControllerDelegate* messageComposeDelegate() const { return m_delegate; }
    void setMessageComposeDelegate(MessageComposeViewControllerDelegate* delegate) { m_delegate = delegate; }
    void setBody(const std::string& body);
    void setRecipients(const std::vector<std::string>& recipients);

    std::string body() const;
    std::vector<std::string> recipients() const;

    // The sms: link that Send opens.
    std::string smsLink() const;

    // User actions.
    void tapSend();
    void tapCancel();
    void editBody(const std::string& body);

    void loadView() override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    MessageComposeViewControllerDelegate* m_delegate = nullptr;
};

} // namespace kit
