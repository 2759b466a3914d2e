/*
 * Keeps a text message's recipients and body in Impl and shows them in a sheet with one line field
 * and a body. Values set before loadView are stored and used to fill the sheet; later changes go
 * to the widgets, whose handlers store what the user enters. Send works from the stored values: it
 * stops on an invalid recipient, otherwise hands an sms link to the desktop and tells the delegate
 * whether that worked.
 */
#include "kit/messages/MessageComposeViewController.h"

#include "kit/foundation/Log.h"
#include "kit/messages/ComposerSheet.h"
#include "kit/messages/MessageLinks.h"
#include "kit/qt/Convert.h"
#include "kit/qt/LinkHandOver.h"
#include "kit/ui/View.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QWidget>

namespace kit {

// Until loadView fills the sheet, its fields are empty and its body is null, which is how the
// methods tell whether there is anything to display.
struct MessageComposeViewController::Impl {
    // What keeps the message from going: a recipient that is not one telephone number.
    std::string problem() const
    {
        // Reports the first recipient that isPhoneNumber refuses. Empty ones are passed over, so
        // an empty list is no problem either.
        return compose::recipientProblem(recipients, compose::isPhoneNumber,
            QT_TRANSLATE_NOOP("kit", "telephone number"));
    }
    void showProblems()
    {
        if (sheet.fields.empty())
            return;
        std::string text = problem();
        // Field 0 is the "To:" line, the only one loadView makes. An empty text removes an earlier
        // mark.
        compose::markInvalid(sheet.fields[0], !text.empty());
        compose::showProblem(sheet, text);
    }

    std::string body;
    std::vector<std::string> recipients;
    compose::Sheet sheet;
};

MessageComposeViewController::MessageComposeViewController()
    : m_impl(std::make_unique<Impl>())
{
    setModalPresentationStyle(compose::sheetPresentationStyle());
}

MessageComposeViewController::~MessageComposeViewController() = default;

// Does not depend on the desktop; a failed hand-over is reported by tapSend.
bool MessageComposeViewController::canSendText()
{
    return true;
}

void MessageComposeViewController::setBody(const std::string& body)
{
    m_impl->body = body;
    if (m_impl->sheet.body)
        compose::setBodyText(m_impl->sheet.body, body);
}

void MessageComposeViewController::setRecipients(const std::vector<std::string>& recipients)
{
    // Stored first, because showProblems checks this list and not the field's text.
    m_impl->recipients = recipients;
    if (!m_impl->sheet.fields.empty())
        compose::setFieldText(m_impl->sheet.fields[0], compose::joinRecipients(recipients));
    m_impl->showProblems();
}

std::string MessageComposeViewController::body() const
{
    return m_impl->body;
}

std::vector<std::string> MessageComposeViewController::recipients() const
{
    return m_impl->recipients;
}

std::string MessageComposeViewController::smsLink() const
{
    return compose::smsLink(m_impl->recipients, m_impl->body);
}

void MessageComposeViewController::tapSend()
{
    // A recipient that is not one number would become several once the link is decoded: the sheet shows it
    // and nothing goes.
    if (!m_impl->problem().empty())
        return;
    // The delegate usually dismisses the sheet, which may release it: it stays alive until this returns.
    auto keep = sharedFromThis();
    // The hand-over happens even without a delegate, and a failure is then still logged.
    qt::HandOver handedOver = qt::handOverLink(smsLink());
    // The result has no room for the reason, so the platform log tells it.
    if (handedOver != qt::HandOver::Done)
        NSLog(qt::handOverFailureText(handedOver, QT_TRANSLATE_NOOP("kit", "message"),
            QT_TRANSLATE_NOOP("kit", "messaging application")));
    if (m_delegate)
        m_delegate->didFinishWithResult(*this,
            handedOver == qt::HandOver::Done ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposeViewController::tapCancel()
{
    auto keep = sharedFromThis();
    if (m_delegate)
        m_delegate->didFinishWithResult(*this, MessageComposeResult::Cancelled);
}

void MessageComposeViewController::editBody(const std::string& body)
{
    // With a sheet, the stored body is left to the body handler from loadView; before that it is
    // set directly.
    if (m_impl->sheet.body)
        m_impl->sheet.body->setPlainText(qt::toQString(body)); // as the user types it
    else
        m_impl->body = body;
}

void MessageComposeViewController::loadView()
{
    ViewController::loadView();
    // Weak, so that the buttons do not keep the controller alive; a late click finds lock() empty
    // and does nothing.
    std::weak_ptr<Object> weakSelf = weak_from_this();
    auto act = [this, weakSelf](void (MessageComposeViewController::*tap)()) {
        return [this, weakSelf, tap] {
            if (weakSelf.lock())
                (this->*tap)();
        };
    };
    Impl& impl = *m_impl;
    std::vector<compose::FieldDescription> fields = {
        { qt::toStdString(QCoreApplication::translate("kit", "To:")), "toField",
            compose::joinRecipients(impl.recipients),
            [&impl](const std::string& text) {
                // The handler runs on the user's text, so the check follows each edit it receives.
                // "12; 34," becomes the two recipients "12" and "34".
                impl.recipients = compose::splitRecipients(text);
                impl.showProblems();
            } },
    };
    impl.sheet
        = compose::buildSheet(view()->widget(), qt::toStdString(QCoreApplication::translate("kit", "New Message")),
            { qt::toStdString(QCoreApplication::translate("kit", "Cancel")), "cancelButton",
                act(&MessageComposeViewController::tapCancel) },
            { { qt::toStdString(QCoreApplication::translate("kit", "Send")), "sendButton",
                act(&MessageComposeViewController::tapSend) } },
            std::move(fields), impl.body, [&impl](const std::string& text) { impl.body = text; });
    compose::fillView(view()->widget(), impl.sheet);
    // Checks recipients that were set before there was a field to mark.
    impl.showProblems();
}

} // namespace kit
