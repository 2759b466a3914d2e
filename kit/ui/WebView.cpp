#include "kit/ui/WebView.h"

#include "kit/foundation/URLSession.h"
#include "kit/qt/Convert.h"
#include "kit/qt/ImageAccess.h"
#include "kit/qt/TouchScrolling.h"
#include "kit/ui/Image.h"
#include "kit/ui/ScrollView.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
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

Error loadError(int code)
{
    switch (code) {
    case NSURLErrorCancelled:
        return Error(NSURLErrorDomain, code, "cancelled");
    case NSURLErrorCannotDecodeContentData:
        return Error(NSURLErrorDomain, code, "cannot decode raw data");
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

// The scroll view's widget: it draws a picture on white at the scroll view's zoom and offset, or holds the
// page browser that fills it.
class ContentCanvas final : public QWidget {
public:
    ContentCanvas()
        : m_browser(new PageBrowser(this))
    {
        m_browser->hide();
    }

    PageBrowser* browser() const { return m_browser; }
    void setScrollView(ScrollView* scrollView) { m_scrollView = scrollView; }

    void showPicture(const Image& image)
    {
        m_image = qt::toQImage(image);
        m_svg.reset();
        // An SVG is drawn again from its source at the size shown, so it stays sharp at any zoom.
        if (image.formatName() == "svg") {
            const auto& source = image.data();
            m_svg = std::make_unique<QSvgRenderer>(QByteArray(reinterpret_cast<const char*>(source.data()),
                static_cast<qsizetype>(source.size())));
            if (!m_svg->isValid())
                m_svg.reset();
        }
        m_browser->hide();
        update();
    }

    void showPage()
    {
        m_image = {};
        m_svg.reset();
        m_browser->setGeometry(rect());
        m_browser->show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull() || !m_scrollView)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRectF target = pictureRect({ double(m_image.width()), double(m_image.height()) },
            { double(width()), double(height()) }, m_scrollView->zoomScale(), m_scrollView->contentOffset());
        if (m_svg)
            m_svg->render(&painter, target);
        else
            painter.drawImage(target, m_image);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        m_browser->setGeometry(QRect(QPoint(), event->size()));
        QWidget::resizeEvent(event);
    }

    // A picture larger than the view scrolls with the wheel; a page scrolls in its own browser.
    void wheelEvent(QWheelEvent* event) override
    {
        if (m_image.isNull() || !m_scrollView)
            return QWidget::wheelEvent(event);
        QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 3 : event->pixelDelta();
        Point offset = m_scrollView->contentOffset();
        m_scrollView->setContentOffset({ offset.x - delta.x(), offset.y - delta.y() }, false);
        event->accept();
    }

private:
    PageBrowser* m_browser;
    ScrollView* m_scrollView = nullptr;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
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
    };

    explicit Impl(WebView& owner)
        : view(owner)
    {
    }

    WebView& view;
    WebScrollView* scroll = nullptr;
    std::shared_ptr<Load> current;
    std::shared_ptr<URLSessionDataTask> task;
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

    void start(const URLRequest& next, WebViewNavigationType navigationType)
    {
        // The delegate is asked inside the call, as the platform does for the main frame.
        if (view.delegate() && !view.delegate()->shouldStartLoadWithRequest(view, next, navigationType))
            return;
        cancelCurrent();
        auto load = std::make_shared<Load>();
        current = load;
        request = next;
        std::weak_ptr<char> weakAlive = alive;
        Impl* self = this;
        auto created = URLSession::sharedSession().dataTaskWithRequest(next,
            [weakAlive, self, load](std::optional<std::vector<std::uint8_t>> data, std::optional<URLResponse> response,
                std::optional<Error> error) {
                if (weakAlive.expired())
                    return;
                self->complete(load, std::move(data), std::move(response), std::move(error));
            });
        task = created;
        if (auto* delegate = view.delegate())
            delegate->webViewDidStartLoad(view);
        // A delegate that stopped this load or started another one meanwhile has cancelled the task, which
        // then ends with the cancel.
        if (!load->cancelled)
            created->resume();
    }

    void cancelCurrent()
    {
        if (!current)
            return;
        current->cancelled = true;
        current.reset();
        if (task) {
            task->cancel();
            task.reset();
        }
    }

    void complete(const std::shared_ptr<Load>& load, std::optional<std::vector<std::uint8_t>> data,
        std::optional<URLResponse> response, std::optional<Error> error)
    {
        std::optional<Error> failure;
        if (load->cancelled) {
            failure = loadError(NSURLErrorCancelled);
        } else {
            current.reset();
            task.reset();
            if (error)
                failure = std::move(error);
            else if (!data || !response)
                failure = loadError(NSURLErrorUnknown);
            else if (auto status = statusFailure(response->statusCode()))
                failure = std::move(status);
            else
                failure = show(*data, *response);
        }
        WebViewDelegate* delegate = view.delegate();
        if (!delegate)
            return;
        if (failure)
            delegate->didFailLoadWithError(view, *failure);
        else
            delegate->webViewDidFinishLoad(view);
    }

    // Shows the body by its type: HTML and plain text as a page, anything else when it is a picture.
    std::optional<Error> show(const std::vector<std::uint8_t>& data, const URLResponse& response)
    {
        std::string type = response.MIMEType().value_or("");
        QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
        bool html = type == "text/html" || type == "application/xhtml+xml" || (type.empty() && looksLikeHtml(bytes));
        if (html || type == "text/plain") {
            QString text = decodeText(bytes, response, html);
            if (html)
                browser()->setHtml(text);
            else
                browser()->setPlainText(text);
            content = Content::Page;
            pictureSize = {};
            pageUrl = qt::toQUrl(response.url());
            scroll->canvas()->showPage();
            automaticZoom = true;
            setZoom(1);
            scroll->setContentOffset({}, false);
            updatePageSize();
            return std::nullopt;
        }
        std::shared_ptr<Image> image = Image::imageWithData(data);
        if (!image)
            return loadError(NSURLErrorCannotDecodeContentData);
        content = Content::Picture;
        pictureSize = { image->width(), image->height() };
        pageUrl = qt::toQUrl(response.url());
        browser()->clear();
        scroll->canvas()->showPicture(*image);
        scroll->setContentSize(pictureSize);
        automaticZoom = true;
        updateZoom();
        scroll->setContentOffset({}, false);
        return std::nullopt;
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
        Size bounds = view.bounds().size;
        double scale = 1;
        if (fits() && pictureSize.width > 0 && pictureSize.height > 0 && bounds.width > 0 && bounds.height > 0)
            scale = std::min(bounds.width / pictureSize.width, bounds.height / pictureSize.height);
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
        if (!browser()->isVisible())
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
        start(URLRequest(*target), WebViewNavigationType::LinkClicked);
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
    m_impl->cancelCurrent();
    m_impl->scroll->onZoom = nullptr;
}

void WebView::loadRequest(const URLRequest& request)
{
    m_impl->start(request, WebViewNavigationType::Other);
}

void WebView::stopLoading()
{
    m_impl->cancelCurrent();
}

void WebView::reload()
{
    if (m_impl->request)
        m_impl->start(*m_impl->request, WebViewNavigationType::Reload);
}

bool WebView::isLoading() const
{
    return m_impl->current != nullptr;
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
