#include "kit/ui/Window.h"

#include "kit/foundation/Bundle.h"
#include "kit/qt/Convert.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

namespace kit {

// Follows the top-level widget: its size and its first drawn frame.
struct Window::EventFilter : QObject {
    explicit EventFilter(Window* window)
        : m_window(window)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window->m_widget && event->type() == QEvent::Resize) {
            QSize size = static_cast<QResizeEvent*>(event)->size();
            m_window->windowResized({ double(size.width()), double(size.height()) });
        }
        // Opaque children cover the window's own widget, so Qt may paint only them: any widget of this window
        // that paints means the frame is being drawn.
        if (event->type() == QEvent::Paint && m_window->m_firstFrameHandler) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == m_window->m_widget) {
                auto handler = std::move(m_window->m_firstFrameHandler);
                m_window->m_firstFrameHandler = nullptr;
                QCoreApplication::instance()->removeEventFilter(this);
                // Runs once the frame being painted now has been drawn.
                QTimer::singleShot(0, m_window->m_widget, std::move(handler));
            }
        }
        return false;
    }
    Window* m_window;
};

Window::Window(const Rect& frame)
    : m_widget(new QWidget)
{
    m_widget->setWindowTitle(
        qt::toQString(Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleDisplayName").value_or("Ruverezu")));
    m_widget->resize(qRound(frame.width()), qRound(frame.height()));
    m_rootView = std::make_unique<View>(Rect { {}, frame.size });
    m_rootView->m_window = this;
    m_rootView->setBackgroundColor(Color::whiteColor());
    m_rootView->widget()->setParent(m_widget);
    m_filter = new EventFilter(this);
    m_widget->installEventFilter(m_filter);
}

Window::~Window()
{
    m_widget->removeEventFilter(m_filter);
    QCoreApplication::instance()->removeEventFilter(m_filter);
    delete m_filter;
    // Sheets still presented close first: an alert's handlers may hold the screen that presented it, and the
    // window is what keeps that pair reachable.
    std::function<void(ViewController&)> dismissAll = [&](ViewController& controller) {
        auto children = controller.childViewControllers();
        for (const auto& child : children)
            dismissAll(*child);
        if (controller.presentedViewController()) {
            dismissAll(*controller.presentedViewController());
            controller.dismissViewControllerAnimated(false);
        }
    };
    if (m_rootViewController)
        dismissAll(*m_rootViewController);
    // The root screen's view goes back to its screen before the window goes.
    if (m_rootViewController && m_rootViewController->isViewLoaded()) {
        View* shown = m_rootViewController->view();
        if (shown->superview() == m_rootView.get())
            m_rootViewController->returnView(shown->removeFromSuperview());
    }
    m_rootViewController.reset();
    m_rootView.reset();
    delete m_widget;
}

Rect Window::bounds() const
{
    return m_rootView->bounds();
}

void Window::setSize(const Size& size)
{
    m_widget->resize(qRound(size.width), qRound(size.height));
    windowResized(size);
}

void Window::windowResized(const Size& size)
{
    if (m_rootView->frame().size != size)
        m_rootView->setFrame(Rect { {}, size });
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (m_rootViewController == controller)
        return;
    if (m_rootViewController) {
        if (m_visible)
            m_rootViewController->beginAppearanceTransition(false, false);
        if (m_rootViewController->isViewLoaded() && m_rootViewController->view()->superview() == m_rootView.get())
            m_rootViewController->returnView(m_rootViewController->view()->removeFromSuperview());
        if (m_visible)
            m_rootViewController->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (m_visible && m_rootViewController)
        makeKeyAndVisible();
}

void Window::makeKeyAndVisible()
{
    m_visible = true;
    if (m_rootViewController
        && !(m_rootViewController->isViewLoaded() && m_rootViewController->view()->superview() == m_rootView.get())) {
        // The root view is laid out at the window's size first, so containers settle (a split view collapses)
        // before anything appears.
        View* view = m_rootView->addSubview(m_rootViewController->takeView());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        view->setFrame(m_rootView->bounds());
        view->setNeedsLayout();
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
    m_rootView->styleTree();
    m_rootView->notifyMovedToWindow();
    m_rootView->widget()->show();
    m_widget->show();
}

bool Window::snapshotToFile(const std::string& path) const
{
    QPixmap picture = m_widget->grab();
    return !picture.isNull() && picture.save(qt::toQString(path), "PNG");
}

void Window::setFirstFrameHandler(std::function<void()> handler)
{
    m_firstFrameHandler = std::move(handler);
    if (m_firstFrameHandler)
        QCoreApplication::instance()->installEventFilter(m_filter);
}

} // namespace kit
