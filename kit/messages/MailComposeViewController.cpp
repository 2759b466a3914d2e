/*
 * Keeps the mail's fields in Impl and mirrors them in a sheet that loadView builds. Before that,
 * the setters and edit methods only change the stored values; afterwards the setters update both
 * the stored value and the widget, and the sheet's handlers carry user edits back into Impl. Send
 * and Save read the stored values, stop while a recipient is invalid, and report their outcome to
 * the delegate if one is set. Send turns the values into a mailto link, Save into a draft file.
 */
#include "kit/messages/MailComposeViewController.h"

#include "kit/messages/ComposerSheet.h"
#include "kit/messages/Drafts.h"
#include "kit/messages/MessageLinks.h"
#include "kit/qt/Convert.h"
#include "kit/qt/LinkHandOver.h"
#include "kit/ui/View.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace kit {
namespace {

// The platform's mail compose error domain and codes.
constexpr const char* mailComposeErrorDomain = "MFMailComposeErrorDomain";
// Goes with the Failed result of tapSave, and the next code with that of tapSend, so a delegate
// can tell the two failures apart.
constexpr int saveFailedCode = 0;
constexpr int sendFailedCode = 1;

} // namespace

// The stored values are what the getters, Send and Save read; the widgets are only their display.
// The sheet is empty until loadView fills it, so its fields and body must be tested before use.
struct MailComposeViewController::Impl {
    // The sheet's line fields, in the order loadView makes them.
    enum Field : std::size_t { To, Cc, Bcc, Subject };

    // Shows a prefilled value in its field once the sheet exists.
    void show(Field field, const std::string& text)
    {
        if (!sheet.fields.empty())
            compose::setFieldText(sheet.fields[field], text);
        // Reads the stored lists, not the field, so a setter must store its value before it calls
        // show.
        showProblems();
    }

    // What keeps the message from going or being saved: a recipient that is not one address.
    std::string problem(const std::vector<std::string>& recipients) const
    {
        // Empty recipients do not count as a problem. QT_TRANSLATE_NOOP only marks the text for
        // translation; recipientProblem translates it.
        return compose::recipientProblem(recipients, compose::isMailAddress,
            QT_TRANSLATE_NOOP("kit", "e-mail address"));
    }
    std::string problem() const
    {
        // The order decides which message appears: with a bad entry in both Cc and Bcc, the Cc one
        // is reported, though showProblems marks both fields.
        for (const auto* recipients : { &to, &cc, &bcc }) {
            if (std::string text = problem(*recipients); !text.empty())
                return text;
        }
        return {};
    }
    // Marks each recipient field that holds such a recipient and shows the first problem.
    void showProblems()
    {
        if (sheet.fields.empty())
            return;
        const std::pair<Field, const std::vector<std::string>*> lists[] = { { To, &to }, { Cc, &cc }, { Bcc, &bcc } };
        // Fields without a problem are passed as well, with false, so a mark goes away once its
        // recipient is corrected.
        for (const auto& [field, recipients] : lists)
            compose::markInvalid(sheet.fields[field], !problem(*recipients).empty());
        compose::showProblem(sheet, problem());
    }
    // The user's edit of a recipient field.
    void edit(std::vector<std::string>& recipients, const std::string& text)
    {
        // Only the stored list changes; the field keeps the text as typed. "a, ;b" is stored as
        // "a" and "b".
        recipients = compose::splitRecipients(text);
        showProblems();
    }

    std::string subject;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string body;
    bool isHTML = false;
    // Holds the widgets that the setters and edit methods write to.
    compose::Sheet sheet;
};

MailComposeViewController::MailComposeViewController()
    : m_impl(std::make_unique<Impl>())
{
    setModalPresentationStyle(compose::sheetPresentationStyle());
}

MailComposeViewController::~MailComposeViewController() = default;

// The answer is fixed, so a mail application that cannot be reached shows up only as the Failed
// result of tapSend.
bool MailComposeViewController::canSendMail()
{
    return true;
}

void MailComposeViewController::setSubject(const std::string& subject)
{
    m_impl->subject = subject;
    m_impl->show(Impl::Subject, subject);
}

void MailComposeViewController::setToRecipients(const std::vector<std::string>& recipients)
{
    m_impl->to = recipients;
    m_impl->show(Impl::To, compose::joinRecipients(recipients));
}

void MailComposeViewController::setCcRecipients(const std::vector<std::string>& recipients)
{
    m_impl->cc = recipients;
    m_impl->show(Impl::Cc, compose::joinRecipients(recipients));
}

void MailComposeViewController::setBccRecipients(const std::vector<std::string>& recipients)
{
    m_impl->bcc = recipients;
    m_impl->show(Impl::Bcc, compose::joinRecipients(recipients));
}

void MailComposeViewController::setMessageBody(const std::string& body, bool isHTML)
{
    m_impl->body = body;
    // Chooses the Content-Type of a saved draft; the mailto link is built without it.
    m_impl->isHTML = isHTML;
    if (m_impl->sheet.body)
        compose::setBodyText(m_impl->sheet.body, body);
}

std::string MailComposeViewController::subject() const
{
    return m_impl->subject;
}

std::vector<std::string> MailComposeViewController::toRecipients() const
{
    return m_impl->to;
}

std::vector<std::string> MailComposeViewController::ccRecipients() const
{
    return m_impl->cc;
}

std::vector<std::string> MailComposeViewController::bccRecipients() const
{
    return m_impl->bcc;
}

std::string MailComposeViewController::messageBody() const
{
    return m_impl->body;
}

bool MailComposeViewController::isBodyHTML() const
{
    return m_impl->isHTML;
}

// Built afresh from the stored values at each call. It does not check the recipients; tapSend does
// that first.
std::string MailComposeViewController::mailtoLink() const
{
    return compose::mailtoLink(m_impl->to, m_impl->cc, m_impl->bcc, m_impl->subject, m_impl->body);
}

void MailComposeViewController::tapSend()
{
    // A recipient that is not one address would become several, or none, once the link is decoded: the
    // sheet shows it and nothing goes.
    if (!m_impl->problem().empty())
        return;
    // The delegate usually dismisses the sheet, which may release it: it stays alive until this returns.
    auto keep = sharedFromThis();
    // The link goes out whether or not a delegate is set; the delegate only learns the outcome.
    qt::HandOver handedOver = qt::handOverLink(mailtoLink());
    if (!m_delegate)
        return;
    // Sent means that the link was handed over; what the mail application does with it afterwards
    // is not seen here.
    if (handedOver == qt::HandOver::Done)
        m_delegate->didFinishWithResult(*this, MailComposeResult::Sent, std::nullopt);
    else
        m_delegate->didFinishWithResult(*this, MailComposeResult::Failed,
            Error(mailComposeErrorDomain, sendFailedCode,
                qt::handOverFailureText(handedOver, QT_TRANSLATE_NOOP("kit", "message"),
                    QT_TRANSLATE_NOOP("kit", "mail application"))));
}

void MailComposeViewController::tapSave()
{
    // A draft keeps its recipients as headers, which such a recipient would break just as well.
    if (!m_impl->problem().empty())
        return;
    auto keep = sharedFromThis();
    std::string folder = compose::draftsFolder();
    // A missing data folder and a failed write both end as an empty optional, so the delegate gets
    // the same error for either.
    std::optional<std::string> written = folder.empty()
        ? std::nullopt
        : compose::writeDraft(folder,
            compose::draftMessage(m_impl->to, m_impl->cc, m_impl->bcc, m_impl->subject, m_impl->body, m_impl->isHTML));
    if (!m_delegate)
        return;
    if (written)
        m_delegate->didFinishWithResult(*this, MailComposeResult::Saved, std::nullopt);
    else
        m_delegate->didFinishWithResult(*this, MailComposeResult::Failed,
            Error(mailComposeErrorDomain, saveFailedCode,
                qt::toStdString(QCoreApplication::translate("kit", "The draft could not be saved."))));
}

// Reports without checking the recipients, so an invalid one does not stop the user from leaving.
// The stored values stay as they are.
void MailComposeViewController::tapCancel()
{
    auto keep = sharedFromThis();
    if (m_delegate)
        m_delegate->didFinishWithResult(*this, MailComposeResult::Cancelled, std::nullopt);
}

void MailComposeViewController::editSubject(const std::string& subject)
{
    // With a sheet, only the widget is written here; the stored subject is left to the field's
    // handler set in loadView. Without one there is no handler, so the value is stored directly.
    if (!m_impl->sheet.fields.empty())
        m_impl->sheet.fields[Impl::Subject]->setText(qt::toQString(subject)); // as the user types it
    else
        m_impl->subject = subject;
}

void MailComposeViewController::editBody(const std::string& body)
{
    if (m_impl->sheet.body)
        m_impl->sheet.body->setPlainText(qt::toQString(body));
    else
        m_impl->body = body;
}

void MailComposeViewController::loadView()
{
    ViewController::loadView();
    // The button callbacks hold a weak reference, so they do not prolong the controller's life,
    // and a callback that runs after its end does not touch `this`.
    std::weak_ptr<Object> weakSelf = weak_from_this();
    auto act = [this, weakSelf](void (MailComposeViewController::*tap)()) {
        return [this, weakSelf, tap] {
            // The pointer from lock() is gone once the condition is evaluated, so each tap method
            // takes its own `keep` before it calls the delegate.
            if (weakSelf.lock())
                (this->*tap)();
        };
    };
    // The handlers below capture this reference. It stays valid for the controller's life, as the
    // Impl is made once in the constructor and not replaced.
    Impl& impl = *m_impl;
    // The entries must stand in the order of Impl::Field, because show, showProblems and
    // editSubject index sheet.fields with it: To is 0, Subject is 3.
    std::vector<compose::FieldDescription> fields = {
        { qt::toStdString(QCoreApplication::translate("kit", "To:")), "toField", compose::joinRecipients(impl.to),
            [&impl](const std::string& text) { impl.edit(impl.to, text); } },
        { qt::toStdString(QCoreApplication::translate("kit", "Cc:")), "ccField", compose::joinRecipients(impl.cc),
            [&impl](const std::string& text) { impl.edit(impl.cc, text); } },
        { qt::toStdString(QCoreApplication::translate("kit", "Bcc:")), "bccField", compose::joinRecipients(impl.bcc),
            [&impl](const std::string& text) { impl.edit(impl.bcc, text); } },
        { qt::toStdString(QCoreApplication::translate("kit", "Subject:")), "subjectField", impl.subject,
            [&impl](const std::string& text) { impl.subject = text; } },
    };
    // "New Message" stands in for an empty subject in this argument only; the subject field itself
    // still starts empty.
    impl.sheet = compose::buildSheet(view()->widget(),
        impl.subject.empty() ? qt::toStdString(QCoreApplication::translate("kit", "New Message")) : impl.subject,
        { qt::toStdString(QCoreApplication::translate("kit", "Cancel")), "cancelButton",
            act(&MailComposeViewController::tapCancel) },
        { { qt::toStdString(QCoreApplication::translate("kit", "Save")), "saveButton",
              act(&MailComposeViewController::tapSave) },
            { qt::toStdString(QCoreApplication::translate("kit", "Send")), "sendButton",
                act(&MailComposeViewController::tapSend) } },
        std::move(fields), impl.body, [&impl](const std::string& text) { impl.body = text; });
    compose::fillView(view()->widget(), impl.sheet);
    // Recipients set before the sheet existed could not be marked then, since showProblems returns
    // early without fields. This shows their problems as soon as the sheet is up.
    impl.showProblems();
}

} // namespace kit
