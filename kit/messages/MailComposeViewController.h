#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Error.h"
#include "kit/ui/ViewController.h"

namespace kit {

class MailComposeViewController;

// The platform's mail compose results.
enum class MailComposeResult : int { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // The composer finished; the delegate dismisses it. `error` is present for a failure.
    virtual void didFinishWithResult(MailComposeViewController& controller, MailComposeResult result,
        const std::optional<Error>& error)
        = 0;
};

// A mail composer: a modal sheet with the prefilled subject, recipients and body, all editable. Send hands the
// message to the desktop's mail handler as a mailto: link, every field percent-encoded; Save keeps a draft
// file; Cancel discards. The delegate then gets the result and dismisses the sheet.
class MailComposeViewController : public ViewController {
public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    static bool canSendMail();

    MailComposeViewControllerDelegate* mailComposeDelegate() const { return m_delegate; }
    void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { m_delegate = delegate; }
    void setSubject(const std::string& subject);
    void setToRecipients(const std::vector<std::string>& recipients);
    void setCcRecipients(const std::vector<std::string>& recipients);
    void setBccRecipients(const std::vector<std::string>& recipients);
    void setMessageBody(const std::string& body, bool isHTML);

    // What the sheet holds now (the user may have edited it).
    std::string subject() const;
    std::vector<std::string> toRecipients() const;
    std::vector<std::string> ccRecipients() const;
    std::vector<std::string> bccRecipients() const;
    std::string messageBody() const;
    bool isBodyHTML() const;

    // The mailto: link that Send opens.
    std::string mailtoLink() const;

    // User actions.
    void tapSend();
    void tapSave();
    void tapCancel();
    void editSubject(const std::string& subject);
    void editBody(const std::string& body);

    void loadView() override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    MailComposeViewControllerDelegate* m_delegate = nullptr;
};

} // namespace kit
