/*
 * Builds a sheet that collects a post's text and one link, turns them into a service's web share
 * link and hands that to the browser. The controller's own fields hold the content from the start;
 * the Qt widgets exist only after loadView, which fills them from those fields. From then on the
 * editor writes each change back into m_text, so Post uses what the user sees. Post and Cancel
 * both close through finish, which dismisses before it calls the completion handler; a failed
 * hand-over skips finish and leaves the sheet open.
 */
#include "kit/social/ComposeViewController.h"

#include "kit/messages/ComposerSheet.h"
#include "kit/messages/MessageLinks.h"
#include "kit/qt/BarButtonStyle.h"
#include "kit/qt/Convert.h"
#include "kit/qt/LinkHandOver.h"
#include "kit/qt/TextEditing.h"
#include "kit/qt/TitleLabel.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {
namespace {

// An upper limit, not a fixed width: viewDidLayoutSubviews narrows the box when the view is less
// than 340 wide.
constexpr int boxWidth = 320;
const Color dimColor = { 0, 0, 0, 0.4 };

// The single override slot of the process, kept in a function-local static so that it exists on
// first use. An empty function means no override.
std::function<bool(const std::string&)>& availabilityOverride()
{
    static std::function<bool(const std::string&)> availability;
    return availability;
}

bool isKnownService(const std::string& serviceType)
{
    return serviceType == ServiceTypeTwitter || serviceType == ServiceTypeFacebook;
}

// Meant for a type that isKnownService accepts, since whatever isn't Twitter is named Facebook
// here.
QString serviceName(const std::string& serviceType)
{
    return serviceType == ServiceTypeTwitter ? QStringLiteral("Twitter") : QStringLiteral("Facebook");
}

} // namespace

struct ComposeViewController::Impl {
    // Tells why the last Post did not go; hidden while there is nothing to tell.
    void showFailure() { compose::showLine(failure, failureText); }

    // The widgets are owned by their Qt parents and null until loadView; setInitialText, addURL
    // and editText may run earlier, so they test the pointer.
    QFrame* box = nullptr;
    QPlainTextEdit* editor = nullptr;
    QLabel* link = nullptr;
    QLabel* failure = nullptr;
    std::string failureText;
};

bool ComposeViewController::isAvailableForServiceType(const std::string& serviceType)
{
    // An injected function answers for every service type, known or not. The factory doesn't ask
    // it and goes by isKnownService alone.
    if (availabilityOverride())
        return availabilityOverride()(serviceType);
    return isKnownService(serviceType);
}

void ComposeViewController::setAvailabilityForTesting(std::function<bool(const std::string&)> availability)
{
    availabilityOverride() = std::move(availability);
}

std::shared_ptr<ComposeViewController>
ComposeViewController::composeViewControllerForServiceType(const std::string& serviceType)
{
    if (!isKnownService(serviceType))
        return nullptr;
    return std::make_shared<ComposeViewController>(serviceType);
}

ComposeViewController::ComposeViewController(std::string serviceType)
    : m_serviceType(std::move(serviceType))
    , m_impl(std::make_unique<Impl>())
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

// Defaulted here, where Impl is complete, because the unique_ptr to it can't be destroyed from the
// header.
ComposeViewController::~ComposeViewController() = default;

bool ComposeViewController::setInitialText(const std::string& text)
{
    if (presentingViewController())
        return false;
    m_text = text;
    // Before loadView there is no editor, and storing the text is enough because loadView reads
    // it. Later, a changed editor fires textChanged, which stores the editor's text again.
    if (m_impl->editor)
        m_impl->editor->setPlainText(qt::toQString(text));
    return true;
}

bool ComposeViewController::addURL(const std::optional<URL>& url)
{
    if (presentingViewController())
        return false;
    // The sheet holds one link at most: a second call replaces the first.
    m_url = url;
    if (m_impl->link)
        m_impl->link->setText(qt::toQString(url ? url->absoluteString() : std::string()));
    return true;
}

bool ComposeViewController::removeAllURLs()
{
    return addURL(std::nullopt);
}

std::string ComposeViewController::text() const
{
    return m_text;
}

std::string ComposeViewController::sharePageLink() const
{
    return socialSharePageLink(m_serviceType, m_text, m_url);
}

// Has no check for being presented, unlike setInitialText, as it stands for the user's typing.
// setPlainText resets the cursor and the undo history, so the editor is left alone when it already
// shows this text.
void ComposeViewController::editText(const std::string& text)
{
    m_text = text;
    if (m_impl->editor && m_impl->editor->toPlainText() != qt::toQString(text))
        m_impl->editor->setPlainText(qt::toQString(text));
}

// Only Done closes the sheet. Any other outcome stores a reason, and since showing that line can
// change the box's height, the box is laid out again right away.
void ComposeViewController::tapPost()
{
    qt::HandOver handedOver = qt::handOverLink(sharePageLink());
    if (handedOver == qt::HandOver::Done) {
        finish(ComposeViewControllerResult::Done);
        return;
    }
    // Nothing went out: the sheet stays up and says why, so the user may try again or cancel.
    m_impl->failureText
        = qt::handOverFailureText(handedOver, QT_TRANSLATE_NOOP("kit", "post"), QT_TRANSLATE_NOOP("kit", "browser"));
    m_impl->showFailure();
    viewDidLayoutSubviews();
}

void ComposeViewController::tapCancel()
{
    finish(ComposeViewControllerResult::Cancelled);
}

void ComposeViewController::finish(ComposeViewControllerResult result)
{
    // The sheet closes itself; the handler runs after, with the sheet kept alive meanwhile.
    auto keep = sharedFromThis();
    // A copy, so the handler that runs is the one set when closing began, even if dismissing or
    // the handler itself replaces m_completionHandler.
    CompletionHandler handler = m_completionHandler;
    dismissViewControllerAnimated(true);
    if (handler)
        handler(result);
}

void ComposeViewController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(dimColor);
    QWidget* layer = view()->widget();

    // The box is not added to a layout here; viewDidLayoutSubviews sets its geometry by hand.
    m_impl->box = new QFrame(layer);
    m_impl->box->setObjectName(QStringLiteral("composeBox"));
    m_impl->box->setStyleSheet(
        QStringLiteral("#composeBox { background: rgba(248, 248, 248, 250); border-radius: 13px; }"));
    auto* column = new QVBoxLayout(m_impl->box);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);

    // The header: Cancel at the leading side, the service's name, Post at the trailing side; it mirrors with
    // the app's layout direction, as the platform's sheet does.
    auto* header = new QWidget(m_impl->box);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new QPushButton(QCoreApplication::translate("kit", "Cancel"), header);
    auto* post = new QPushButton(QCoreApplication::translate("kit", "Post"), header);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    post->setObjectName(QStringLiteral("postButton"));
    auto* name = new qt::TitleLabel(serviceName(m_serviceType), header);
    name->setObjectName(QStringLiteral("composeTitle"));
    name->setFont(qt::toQFont(*Font::boldSystemFontOfSize(17)));
    qt::styleBarButton(cancel, false);
    qt::styleBarButton(post, true);
    row->addWidget(cancel);
    row->addWidget(name, 1);
    row->addWidget(post);
    column->addWidget(header);

    m_impl->editor = new QPlainTextEdit(qt::toQString(m_text), m_impl->box);
    m_impl->editor->setObjectName(QStringLiteral("postText"));
    m_impl->editor->setFont(qt::toQFont(*Font::systemFontOfSize(16)));
    m_impl->editor->setMinimumHeight(110);
    m_impl->editor->setFrameShape(QFrame::NoFrame);
    // The post reads in the direction of its own first strong character, whatever the app's direction.
    qt::followTextDirection(m_impl->editor, qt::toQString(m_text));
    column->addWidget(m_impl->editor);

    m_impl->link = new QLabel(qt::toQString(m_url ? m_url->absoluteString() : std::string()), m_impl->box);
    m_impl->link->setTextFormat(Qt::PlainText);
    m_impl->link->setFont(qt::toQFont(*Font::systemFontOfSize(13)));
    m_impl->link->setStyleSheet(QStringLiteral("color: #6d6d72;"));
    m_impl->link->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_impl->link);

    m_impl->failure = compose::problemLine(m_impl->box, "handOverFailure");
    m_impl->failure->setFont(qt::toQFont(*Font::systemFontOfSize(13)));
    column->addWidget(m_impl->failure);
    m_impl->showFailure();

    // The lambdas hold the sheet weakly: a strong pointer stored in a connection of its own
    // widgets could keep the sheet alive for good. The editor already has its first text, so
    // connecting now doesn't report that text as an edit.
    std::weak_ptr<Object> weakSelf = weak_from_this();
    QObject::connect(m_impl->editor, &QPlainTextEdit::textChanged, [this, weakSelf] {
        if (!weakSelf.lock())
            return;
        QString text = m_impl->editor->toPlainText();
        qt::followTextDirection(m_impl->editor, text);
        m_text = qt::toStdString(text);
    });
    QObject::connect(cancel, &QPushButton::clicked, [this, weakSelf] {
        if (weakSelf.lock())
            tapCancel();
    });
    QObject::connect(post, &QPushButton::clicked, [this, weakSelf] {
        if (weakSelf.lock())
            tapPost();
    });
    viewDidLayoutSubviews();
}

void ComposeViewController::viewDidLayoutSubviews()
{
    if (!m_impl->box || !isViewLoaded())
        return;
    Rect bounds = view()->bounds();
    // On a view 390 wide the box is 320 wide at x = 35; on one 300 wide it shrinks to 280, with 10
    // left on each side. The max keeps the width from going negative on a view under 20 wide.
    int width = std::min(boxWidth, std::max(0, qRound(bounds.width()) - 20));
    // heightForWidth gives -1 when the box's height doesn't depend on its width, so the size hint
    // serves as the floor.
    int height = std::max(m_impl->box->sizeHint().height(), m_impl->box->heightForWidth(width));
    // Dividing by 3 puts the box above the middle: with 600 of free height, 200 lie above it and
    // 400 below.
    m_impl->box->setGeometry(qRound((bounds.width() - width) / 2), qRound((bounds.height() - height) / 3), width,
        height);
}

std::string socialSharePageLink(const std::string& serviceType, const std::string& text, const std::optional<URL>& url)
{
    // Each value keeps only its unreserved characters; "&", "=", "+", "#" and line breaks are escaped.
    bool facebook = serviceType == ServiceTypeFacebook;
    std::string link
        = facebook ? "https://www.facebook.com/sharer/sharer.php?quote=" : "https://twitter.com/intent/tweet?text=";
    // The text "a&b" goes in as "a%26b", so the only bare "&" in the result is the one put before
    // the link's key.
    link += compose::encodeField(text);
    if (url) {
        link += facebook ? "&u=" : "&url=";
        link += compose::encodeField(url->absoluteString());
    }
    return link;
}

} // namespace kit
