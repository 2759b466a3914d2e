#include "kit/ui/WebView.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/URLSession.h"
#include "kit/foundation/URLSessionDataTask.h"
#include "kit/qt/Background.h"
#include "kit/qt/Convert.h"
#include "kit/qt/PictureDecoding.h"
#include "kit/qt/TouchScrolling.h"
#include "kit/ui/Image.h"
#include "kit/ui/ScrollView.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace kit {

namespace {

// The zoom range of a web view's scroll view: wide enough for a fit-to-width scale of a large picture and
// for zooming into a small one. A picture that fits only below the minimum lowers it.
constexpr double minimumWebZoom = 0.1;
constexpr double maximumWebZoom = 10;

// The browser lays a page out again on the window's thread when it is shown (in steps, as it is drawn), so a
// page's size is capped far below the body's: a page about a term is a few kilobytes, and one of a megabyte
// holds the window for a third of a second.
constexpr qsizetype maximumPageLength = 256 * 1024;

Error loadError(int code)
{
    switch (code) {
    case NSURLErrorCancelled:
        return Error(NSURLErrorDomain, code, "cancelled");
    case NSURLErrorCannotDecodeContentData:
        return Error(NSURLErrorDomain, code, "cannot decode raw data");
    case NSURLErrorDataLengthExceedsMaximum:
        return Error(NSURLErrorDomain, code, "resource exceeds maximum size");
    default:
        return Error(NSURLErrorDomain, code, "unknown error");
    }
}

// An HTTP error status is a failed load: a client error (4xx) means the resource is not there, a server
// error (5xx) that the server could not answer properly.
std::optional<Error> statusFailure(int status)
{
    if (status >= 400 && status < 500)
        return Error(NSURLErrorDomain, NSURLErrorResourceUnavailable,
            "The requested resource could not be loaded (HTTP " + std::to_string(status) + ").");
    if (status >= 500)
        return Error(NSURLErrorDomain, NSURLErrorBadServerResponse,
            "The server returned a bad response (HTTP " + std::to_string(status) + ").");
    return std::nullopt;
}

// Where a picture of the pixel size, drawn at the zoom scale in a view of the size scrolled to the offset,
// lands: centred along an axis on which it is smaller than the view, else moved by the offset.
QRectF pictureRect(const Size& picture, const Size& view, double zoom, const Point& offset)
{
    auto place = [](double length, double viewLength, double scrolled) {
        return length <= viewLength ? (viewLength - length) / 2 : -scrolled;
    };
    double width = picture.width * zoom;
    double height = picture.height * zoom;
    return QRectF(place(width, view.width, offset.x), place(height, view.height, offset.y), width, height);
}

// The zoom at which a picture of the pixel size is shown in a view of the size: as large as the view allows
// with its aspect ratio kept when it fits, else its pixel size.
double fittedZoom(bool fits, const Size& picture, const Size& view)
{
    if (fits && picture.width > 0 && picture.height > 0 && view.width > 0 && view.height > 0)
        return std::min(view.width / picture.width, view.height / picture.height);
    return 1;
}

// The charset parameter of a Content-Type field ("text/html; charset=utf-8"), or empty.
QByteArray charsetOf(const URLResponse& response)
{
    QByteArray type = QByteArray::fromStdString(response.valueForHTTPHeaderField("Content-Type").value_or(""));
    for (const QByteArray& part : type.split(';')) {
        QByteArray parameter = part.trimmed();
        if (parameter.toLower().startsWith("charset="))
            return parameter.mid(8).trimmed().replace('"', "");
    }
    return {};
}

// A text body in the charset its answer names, else (for HTML) the one its meta tag names, else UTF-8.
QString decodeText(const QByteArray& bytes, const URLResponse& response, bool html)
{
    QByteArray charset = charsetOf(response);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    if (html) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// A body without a type that starts like an HTML document is shown as one, as browsers sniff it.
bool looksLikeHtml(const QByteArray& bytes)
{
    QByteArray start = bytes.left(64).trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

// The page widget: it never follows a link itself and loads no sub-resource (no picture or style sheet
// from the network or the disk), so a page shows only its own text.
class PageBrowser final : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent)
        : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        qt::makeTouchScrolling(this);
    }

    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// A page's document, parsed off the window's thread: like the browser, it loads nothing.
class PageDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// A body held once, shared by the load and the decoding thread.
using Body = std::shared_ptr<const std::vector<std::uint8_t>>;

QByteArray bytesOf(const Body& body)
{
    return qt::bytesInPlace(*body);
}

// The scroll view's widget: it draws a picture on white at the scroll view's zoom and offset, or holds the
// page browser that fills it. A picture is drawn from pixels decoded at the size it is shown; when the zoom
// or the screen asks for another size, they are decoded again off the window's thread, and drawn scaled
// until then.
class ContentCanvas final : public QWidget {
public:
    ContentCanvas()
        : m_browser(new PageBrowser(this))
    {
        m_browser->hide();
    }

    PageBrowser* browser() const { return m_browser; }
    void setScrollView(ScrollView* scrollView) { m_scrollView = scrollView; }

    void showPicture(Body body, qt::PictureHeader header, QImage decoded)
    {
        ++m_generation;
        m_body = std::move(body);
        m_header = std::move(header);
        m_image = std::move(decoded);
        m_asked = m_image.size();
        m_decoding = false;
        m_browser->hide();
        update();
    }

    void showPage()
    {
        ++m_generation;
        m_body.reset();
        m_header = {};
        m_image = {};
        m_browser->setGeometry(rect());
        m_browser->show();
        update();
    }

    const QImage& decoded() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_body || !m_scrollView)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        double zoom = m_scrollView->zoomScale();
        QRectF target = pictureRect({ double(m_header.size.width()), double(m_header.size.height()) },
            { double(width()), double(height()) }, zoom, m_scrollView->contentOffset());
        if (!m_image.isNull())
            painter.drawImage(target, m_image);
        QSize wanted = qt::decodedSizeFor(m_header, zoom, devicePixelRatioF());
        if (wanted != m_image.size() && wanted != m_asked)
            decodeAt(wanted);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        m_browser->setGeometry(QRect(QPoint(), event->size()));
        QWidget::resizeEvent(event);
    }

    // A picture larger than the view scrolls with the wheel; a page scrolls in its own browser.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!m_body || !m_scrollView)
            return QWidget::wheelEvent(event);
        QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 3 : event->pixelDelta();
        Point offset = m_scrollView->contentOffset();
        m_scrollView->setContentOffset({ offset.x - delta.x(), offset.y - delta.y() }, false);
        event->accept();
    }

private:
    // One decode at a time; the one that ends asks for the next if the wanted size moved on meanwhile.
    void decodeAt(QSize size)
    {
        if (m_decoding)
            return;
        m_decoding = true;
        m_asked = size;
        QPointer<ContentCanvas> self(this);
        int generation = m_generation;
        qt::runInBackground([self, generation, size, body = m_body, header = m_header]() -> std::function<void()> {
            QImage image = qt::decodePicture(bytesOf(body), header, size);
            return [self, generation, image = std::move(image)] {
                if (!self || self->m_generation != generation)
                    return;
                self->m_decoding = false;
                if (!image.isNull())
                    self->m_image = image;
                self->update();
            };
        });
    }

    PageBrowser* m_browser;
    ScrollView* m_scrollView = nullptr;
    Body m_body;
    qt::PictureHeader m_header;
    QImage m_image;
    QSize m_asked; // the size last decoded or being decoded, so that a failed decode is not asked for again
    int m_generation = 0;
    bool m_decoding = false;
};

// A web view's scroll view: it redraws the content when the zoom or the offset changes and tells the web
// view when the zoom changed.
class WebScrollView final : public ScrollView {
public:
    explicit WebScrollView(const Rect& frame)
        : ScrollView(frame, new ContentCanvas)
    {
        setMinimumZoomScale(minimumWebZoom);
        setMaximumZoomScale(maximumWebZoom);
        canvas()->setScrollView(this);
    }

    ContentCanvas* canvas() const { return static_cast<ContentCanvas*>(widget()); }
    std::function<void()> onZoom;

protected:
    void zoomChanged() override
    {
        canvas()->update();
        if (zoomScale() != m_shownZoom) {
            m_shownZoom = zoomScale();
            if (onZoom)
                onZoom();
        }
    }

private:
    double m_shownZoom = 1;
};

// A link of a page: its text and its href as written.
struct PageLink {
    QString text;
    QString href;
};

std::vector<PageLink> linksOf(const QTextDocument& document)
{
    std::vector<PageLink> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString previousHref;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            QString href = format.isAnchor() ? format.anchorHref() : QString();
            if (href.isEmpty()) {
                previousHref.clear();
                continue;
            }
            // A link whose text changes format inside is several fragments with the same href.
            if (href == previousHref && !links.empty())
                links.back().text += fragment.text();
            else
                links.push_back({ fragment.text(), href });
            previousHref = href;
        }
    }
    return links;
}

} // namespace

struct WebView::Impl {
    // One started load. A load that is superseded or stopped is marked cancelled; its completion then
    // reports the cancel, whatever the network answered, so that every started load ends exactly once.
    struct Load {
        bool cancelled = false;
        std::shared_ptr<URLSessionDataTask> task;
    };

    explicit Impl(WebView& owner)
        : view(owner)
    {
    }

    WebView& view;
    WebScrollView* scroll = nullptr;
    std::shared_ptr<Load> current;
    // The load waiting for its should-start question, if any.
    std::shared_ptr<char> pending;
    // Completions hold it weakly: once the view is gone they do nothing.
    std::shared_ptr<char> alive = std::make_shared<char>();
    std::optional<URLRequest> request;
    Content content = Content::None;
    QUrl pageUrl; // where the shown content came from (after redirects), for resolving links
    Size pictureSize;
    // Until the app sets a zoom of its own, the zoom of a picture follows the fitting mode.
    bool automaticZoom = true;
    bool settingZoom = false;

    PageBrowser* browser() const { return scroll->canvas()->browser(); }
    bool fits() const { return view.contentMode() == ViewContentMode::ScaleAspectFit || view.scalesPageToFit(); }

    // Runs a step on a later turn of the main queue, unless the view is gone by then.
    void later(std::function<void(Impl&)> step)
    {
        std::weak_ptr<char> weakAlive = alive;
        Impl* self = this;
        MainQueue::main().async([weakAlive, self, step = std::move(step)] {
            if (!weakAlive.expired())
                step(*self);
        });
    }

    // Asks for a load as the platform does: the delegate is asked on a later turn of the main queue, told of
    // the start on the turn after that, and of the end later still. A request made before the asking turn
    // replaces the one waiting, which is then never asked about.
    void requestLoad(const URLRequest& next, WebViewNavigationType navigationType)
    {
        auto ask = std::make_shared<char>();
        pending = ask;
        later([ask, next, navigationType](Impl& impl) {
            if (impl.pending != ask)
                return;
            impl.pending.reset();
            impl.begin(next, navigationType);
        });
    }

    void begin(const URLRequest& next, WebViewNavigationType navigationType)
    {
        if (view.delegate() && !view.delegate()->shouldStartLoadWithRequest(view, next, navigationType))
            return;
        cancelCurrent();
        auto load = std::make_shared<Load>();
        current = load;
        request = next;
        std::weak_ptr<char> weakAlive = alive;
        Impl* self = this;
        load->task = URLSession::sharedSession().dataTaskWithRequest(next,
            [weakAlive, self, load](std::optional<std::vector<std::uint8_t>> data, std::optional<URLResponse> response,
                std::optional<Error> error) {
                if (weakAlive.expired())
                    return;
                self->complete(load, std::move(data), std::move(response), std::move(error));
            });
        later([load](Impl& impl) {
            if (auto* delegate = impl.view.delegate())
                delegate->webViewDidStartLoad(impl.view);
            // A load stopped or superseded meanwhile has cancelled its task, which then ends with the cancel
            // without touching the network.
            if (!load->cancelled)
                load->task->resume();
        });
    }

    void cancelCurrent()
    {
        if (!current)
            return;
        std::shared_ptr<Load> load = std::move(current);
        load->cancelled = true;
        // A cancelled task keeps itself until it has reported; the load lets go of it, since the task's
        // completion holds the load.
        std::shared_ptr<URLSessionDataTask> task = std::move(load->task);
        task->cancel();
    }

    void complete(const std::shared_ptr<Load>& load, std::optional<std::vector<std::uint8_t>> data,
        std::optional<URLResponse> response, std::optional<Error> error)
    {
        if (load->cancelled)
            return finish(load, loadError(NSURLErrorCancelled));
        if (error)
            return finish(load, std::move(error));
        if (!data || !response)
            return finish(load, loadError(NSURLErrorUnknown));
        if (auto status = statusFailure(response->statusCode()))
            return finish(load, std::move(status));
        decode(load, std::make_shared<const std::vector<std::uint8_t>>(std::move(*data)), std::move(*response));
    }

    // Reports the end of a load: a failure, or (none) that what it brought is shown.
    void finish(const std::shared_ptr<Load>& load, std::optional<Error> failure)
    {
        if (current == load)
            current.reset();
        WebViewDelegate* delegate = view.delegate();
        if (!delegate)
            return;
        if (failure)
            delegate->didFailLoadWithError(view, *failure);
        else
            delegate->webViewDidFinishLoad(view);
    }

    // Decodes the body by its type off the window's thread: HTML and plain text as a page, anything else
    // when it is a picture. What was decoded is shown on a later turn of the main queue, unless the load was
    // superseded meanwhile.
    void decode(const std::shared_ptr<Load>& load, Body body, URLResponse response)
    {
        std::string type = response.MIMEType().value_or("");
        QByteArray bytes = bytesOf(body);
        bool html = type == "text/html" || type == "application/xhtml+xml" || (type.empty() && looksLikeHtml(bytes));
        QUrl url = qt::toQUrl(response.url());
        std::weak_ptr<char> weakAlive = alive;
        Impl* self = this;
        if (html || type == "text/plain") {
            if (bytes.size() > maximumPageLength)
                return finish(load, loadError(NSURLErrorDataLengthExceedsMaximum));
            QFont font = browser()->font();
            QThread* mainThread = QCoreApplication::instance()->thread();
            qt::runInBackground([=, response = std::move(response)]() -> std::function<void()> {
                auto document = std::make_shared<std::unique_ptr<QTextDocument>>(std::make_unique<PageDocument>());
                QTextDocument& made = **document;
                made.setDefaultFont(font);
                QString text = decodeText(bytesOf(body), response, html);
                if (html)
                    made.setHtml(text);
                else
                    made.setPlainText(text);
                made.moveToThread(mainThread);
                return [weakAlive, self, load, document, url] {
                    if (weakAlive.expired())
                        return;
                    if (load->cancelled)
                        return self->finish(load, loadError(NSURLErrorCancelled));
                    self->showPage(std::move(*document), url);
                    self->finish(load, std::nullopt);
                };
            });
            return;
        }
        Size bounds = view.bounds().size;
        bool fitting = fits();
        double ratio = scroll->canvas()->devicePixelRatioF();
        qt::runInBackground([=]() -> std::function<void()> {
            std::optional<qt::PictureHeader> header = qt::readPictureHeader(bytesOf(body));
            QImage decoded;
            if (header) {
                Size size { double(header->size.width()), double(header->size.height()) };
                decoded = qt::decodePicture(bytesOf(body), *header,
                    qt::decodedSizeFor(*header, fittedZoom(fitting, size, bounds), ratio));
            }
            return [weakAlive, self, load, body, header = std::move(header), decoded = std::move(decoded), url] {
                if (weakAlive.expired())
                    return;
                if (load->cancelled)
                    return self->finish(load, loadError(NSURLErrorCancelled));
                if (!header || decoded.isNull())
                    return self->finish(load, loadError(NSURLErrorCannotDecodeContentData));
                self->showPicture(body, *header, decoded, url);
                self->finish(load, std::nullopt);
            };
        });
    }

    void showPage(std::unique_ptr<QTextDocument> document, const QUrl& url)
    {
        // The browser deletes the document it made itself; one shown before is the browser's child.
        QTextDocument* previous = browser()->document();
        bool shownBefore = previous && previous->parent() == browser();
        document->setParent(browser());
        // Laid out in steps as it is drawn, the page tells its growing size rather than being laid out whole.
        QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, document.get(),
            [this](const QSizeF& size) {
                if (content == Content::Page)
                    scroll->setContentSize({ size.width(), size.height() });
            });
        browser()->setDocument(document.release());
        if (shownBefore)
            delete previous;
        content = Content::Page;
        pictureSize = {};
        pageUrl = url;
        scroll->canvas()->showPage();
        automaticZoom = true;
        setZoom(1);
        scroll->setContentOffset({}, false);
        updatePageSize();
    }

    void showPicture(const Body& body, const qt::PictureHeader& header, const QImage& decoded, const QUrl& url)
    {
        content = Content::Picture;
        pictureSize = { double(header.size.width()), double(header.size.height()) };
        pageUrl = url;
        browser()->clear();
        scroll->canvas()->showPicture(body, header, decoded);
        scroll->setContentSize(pictureSize);
        automaticZoom = true;
        updateZoom();
        scroll->setContentOffset({}, false);
    }

    void setZoom(double scale)
    {
        settingZoom = true;
        scroll->setZoomScale(scale, false);
        settingZoom = false;
    }

    // A fitted picture is as large as the view allows with its aspect ratio kept, smaller or larger than its
    // pixel size, as the platform fits content; otherwise it is shown at its pixel size.
    void updateZoom()
    {
        if (content != Content::Picture || !automaticZoom)
            return;
        double scale = fittedZoom(fits(), pictureSize, view.bounds().size);
        scroll->setMinimumZoomScale(std::min(minimumWebZoom, scale));
        setZoom(scale);
    }

    void updatePageSize()
    {
        if (content != Content::Page)
            return;
        // A shown browser lays its page out at its own width; one not yet shown has not, so the page is laid
        // out at the view's width here.
        QTextDocument* document = browser()->document();
        if (browser()->isVisible())
            return; // the browser's layout reports its size as it goes (showPage)
        document->setTextWidth(view.bounds().width());
        QSizeF size = document->size();
        scroll->setContentSize({ size.width(), size.height() });
    }

    // A link of the page: a fragment of this page scrolls there; any other link loads like a request, the
    // delegate asked first.
    void followLink(const QUrl& href)
    {
        if (href.scheme().isEmpty() && href.path().isEmpty() && !href.hasQuery() && href.hasFragment()) {
            browser()->scrollToAnchor(href.fragment());
            return;
        }
        std::optional<URL> target = qt::fromQUrl(pageUrl.resolved(href));
        if (!target)
            return;
        requestLoad(URLRequest(*target), WebViewNavigationType::LinkClicked);
    }
};

WebView::WebView()
    : WebView(Rect {})
{
}

WebView::WebView(const Rect& frame)
    : View(frame)
    , m_impl(std::make_unique<Impl>(*this))
{
    auto scroll = std::make_unique<WebScrollView>(bounds());
    scroll->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    Impl* impl = m_impl.get();
    scroll->onZoom = [impl] {
        if (!impl->settingZoom)
            impl->automaticZoom = false;
    };
    m_impl->scroll = addSubview(std::move(scroll));
    QObject::connect(m_impl->browser(), &QTextBrowser::anchorClicked, m_impl->browser(),
        [impl](const QUrl& href) { impl->followLink(href); });
}

WebView::~WebView()
{
    // A running load ends quietly: its completion finds the view gone.
    m_impl->alive.reset();
    m_impl->pending.reset();
    m_impl->cancelCurrent();
    m_impl->scroll->onZoom = nullptr;
}

void WebView::loadRequest(const URLRequest& request)
{
    m_impl->requestLoad(request, WebViewNavigationType::Other);
}

void WebView::stopLoading()
{
    m_impl->pending.reset();
    m_impl->cancelCurrent();
}

void WebView::reload()
{
    if (m_impl->request)
        m_impl->requestLoad(*m_impl->request, WebViewNavigationType::Reload);
}

bool WebView::isLoading() const
{
    return m_impl->pending || m_impl->current;
}

std::optional<URLRequest> WebView::request() const
{
    return m_impl->request;
}

void WebView::setScalesPageToFit(bool scales)
{
    m_scalesPageToFit = scales;
    m_impl->updateZoom();
}

void WebView::setContentMode(ViewContentMode mode)
{
    View::setContentMode(mode);
    m_impl->updateZoom();
}

ScrollView* WebView::scrollView() const
{
    return m_impl->scroll;
}

WebView::Content WebView::content() const
{
    return m_impl->content;
}

Size WebView::pictureSize() const
{
    return m_impl->pictureSize;
}

std::string WebView::pageText() const
{
    if (m_impl->content != Content::Page)
        return {};
    return qt::toStdString(m_impl->browser()->toPlainText());
}

bool WebView::tapLink(const std::string& textOrHref)
{
    if (m_impl->content != Content::Page)
        return false;
    QString wanted = qt::toQString(textOrHref);
    std::vector<PageLink> links = linksOf(*m_impl->browser()->document());
    auto byText = std::find_if(links.begin(), links.end(),
        [&](const PageLink& link) { return link.text.simplified() == wanted.simplified(); });
    auto found = byText != links.end()
        ? byText
        : std::find_if(links.begin(), links.end(), [&](const PageLink& link) { return link.href == wanted; });
    if (found == links.end())
        return false;
    m_impl->followLink(QUrl(found->href));
    return true;
}

void WebView::layoutSubviews()
{
    m_impl->scroll->setFrame(bounds());
    m_impl->updateZoom();
    m_impl->updatePageSize();
}

} // namespace kit
