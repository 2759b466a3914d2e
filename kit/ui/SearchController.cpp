#include "kit/ui/SearchController.h"

#include "kit/ui/SearchBar.h"
#include "kit/ui/ViewController.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace kit {
namespace {

// The layer over the table while the search is active: it takes the taps and the wheel that would
// otherwise reach the rows below.
class DimmingWidget : public QWidget {
public:
    explicit DimmingWidget(QWidget* parent, std::function<void()> tapped)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("kit.SearchController.dimming"));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0, 102));
        setPalette(palette);
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    std::function<void()> m_tapped;
};

} // namespace

// The bar's events, heard before the bar's own delegate.
struct SearchController::BarEvents : SearchBarDelegate {
    explicit BarEvents(SearchController& owner)
        : m_owner(owner)
    {
    }
    void searchBarTextDidBeginEditing(SearchBar&) override { m_owner.setActive(true); }
    void textDidChange(SearchBar&, const std::string&) override { m_owner.updateSearchResults(); }
    void searchBarCancelButtonClicked(SearchBar&) override { m_owner.cancel(); }
    SearchController& m_owner;
};

// Keeps the dimming layer under the bar, over the rest of the bar's parent (the table's viewport), as the
// bar moves, the parent resizes and new rows are added.
struct SearchController::Dimming : QObject {
    explicit Dimming(SearchController& owner)
        : m_owner(owner)
    {
    }
    ~Dimming() override
    {
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        delete m_layer.data();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // A widget added later (a new row's cell) would cover the layer.
            if (m_layer && watched == m_watchedParent && static_cast<QChildEvent*>(event)->child() != m_layer)
                m_layer->raise();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::Show:
        case QEvent::Hide:
            m_owner.updateDimming();
            break;
        default:
            break;
        }
        return false;
    }
    void watchParent(QWidget* parent)
    {
        if (m_watchedParent == parent)
            return;
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parent;
        if (parent)
            parent->installEventFilter(this);
    }
    SearchController& m_owner;
    QPointer<QWidget> m_layer;
    QPointer<QWidget> m_watchedParent;
};

SearchController::SearchController(std::shared_ptr<ViewController> searchResultsController)
    : m_searchResultsController(std::move(searchResultsController))
    , m_searchBar(std::make_unique<SearchBar>())
    , m_barEvents(std::make_unique<BarEvents>(*this))
    , m_dimming(std::make_unique<Dimming>(*this))
{
    m_searchBar->setControllerDelegate(m_barEvents.get());
    m_searchBar->widget()->installEventFilter(m_dimming.get());
}

SearchController::~SearchController()
{
    m_searchBar->setControllerDelegate(nullptr);
    m_searchBar->widget()->removeEventFilter(m_dimming.get());
    // The layer lives in the table's widget; it goes before the bar does.
    m_dimming.reset();
}

void SearchController::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_searchBar->setShowsCancelButton(active, true);
    if (!active)
        m_searchBar->resignFirstResponder();
    updateDimming();
    updateSearchResults();
}

void SearchController::setDimsBackgroundDuringPresentation(bool dims)
{
    m_dimsBackground = dims;
    updateDimming();
}

void SearchController::updateSearchResults()
{
    if (m_updater)
        m_updater->updateSearchResultsForSearchController(*this);
}

// The cancel button (or a tap on the dimmed rows) empties the field and ends the search.
void SearchController::cancel()
{
    m_searchBar->setText(std::string());
    if (m_active)
        setActive(false);
    else
        m_searchBar->resignFirstResponder();
}

void SearchController::updateDimming()
{
    if (!m_dimming)
        return;
    QWidget* bar = m_searchBar->widget();
    QWidget* parent = bar->parentWidget();
    QPointer<QWidget>& layer = m_dimming->m_layer;
    if (!m_active || !m_dimsBackground || !parent) {
        if (layer)
            layer->hide();
        m_dimming->watchParent(m_active && m_dimsBackground ? parent : nullptr);
        return;
    }
    if (layer && layer->parentWidget() != parent) {
        delete layer.data();
        layer = nullptr;
    }
    m_dimming->watchParent(parent);
    if (!layer) {
        // The controller deletes the layer when it goes, so the layer never outlives it.
        layer = new DimmingWidget(parent, [this] { cancel(); });
    }
    int top = std::max(0, bar->geometry().y() + bar->geometry().height());
    layer->setGeometry(0, top, parent->width(), std::max(0, parent->height() - top));
    layer->show();
    layer->raise();
}

} // namespace kit
