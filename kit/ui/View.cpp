/*
 * Keeps a tree of views in step with a tree of Qt widgets, where each view owns its subviews and
 * its own widget. Frames are stored unmirrored in m_frame, and placeWidget alone turns them into
 * widget geometry. A size change runs down the tree from setFrame through resizeSubviews to each
 * subview's setFrame, a style change runs down through styleTree, and a change of window through
 * notifyMovedToWindow. Colours, tint and direction are looked up when needed rather than copied
 * into subviews, so a setter that affects subviews has to restyle or place them again.
 */
#include "kit/ui/View.h"

#include "kit/qt/Convert.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace kit {

View::Appearance& View::appearance()
{
    static Appearance proxy;
    return proxy;
}

void View::Appearance::setSemanticContentAttribute(SemanticContentAttribute attribute)
{
    // Unspecified, Playback and Spatial leave the application's direction as it was.
    semanticContentAttribute = attribute;
    // Qt's own widgets (text editing, scroll bars, item views) follow the application's direction.
    if (attribute == SemanticContentAttribute::ForceRightToLeft)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    else if (attribute == SemanticContentAttribute::ForceLeftToRight)
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

View::View()
    : View(Rect {})
{
}

View::View(const Rect& frame)
    : View(frame, new QWidget)
{
}

View::View(const Rect& frame, QWidget* widget)
    : m_frame(frame)
    , m_widget(widget)
{
    // A view fills with its own background colour and draws its text in its own colour, wherever Qt places it
    // (inside an item view Qt would otherwise pick the base and text roles of the surrounding widget).
    m_widget->setBackgroundRole(QPalette::Window);
    m_widget->setForegroundRole(QPalette::WindowText);
    // There is no superview yet, so the frame is placed unmirrored; addSubview places the widget
    // again.
    placeWidget();
}

View::~View()
{
    // Subviews go first: each deletes its own widget, which then leaves this view's widget.
    m_subviews.clear();
    // Deleting a QWidget also deletes its child widgets, so a subview still alive at this point
    // would delete its widget a second time.
    delete m_widget;
}

// A move without a change of size only places the widget. On a resize m_frame must already hold
// the new size, because resizeSubviews compares it with oldSize. layoutSubviews comes last and so
// can override what the autoresizing masks produced.
void View::setFrame(const Rect& frame)
{
    Size oldSize = m_frame.size;
    m_frame = frame;
    placeWidget();
    if (oldSize != frame.size) {
        resizeSubviews(oldSize);
        layoutSubviews();
    }
}

View* View::addSubview(std::unique_ptr<View> view)
{
    if (!view)
        return nullptr;
    View* raw = view.get();
    // The link to the superview is set before placing and styling, since mirroring and inherited
    // tint both read it.
    raw->m_superview = this;
    raw->m_widget->setParent(m_widget);
    m_subviews.push_back(std::move(view));
    raw->placeWidget();
    // Qt hides a widget when its parent changes, so it is shown again here unless the view is
    // hidden.
    raw->m_widget->setVisible(!raw->m_hidden);
    raw->styleTree();
    raw->notifyMovedToWindow();
    return raw;
}

std::unique_ptr<View> View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return nullptr;
    auto it = std::find_if(parent->m_subviews.begin(), parent->m_subviews.end(),
        [this](const std::unique_ptr<View>& view) { return view.get() == this; });
    // Ownership is moved out before the erase; erasing the filled slot would destroy this view in
    // the middle of its own method. A caller that drops the result destroys the view.
    std::unique_ptr<View> self = std::move(*it);
    parent->m_subviews.erase(it);
    m_superview = nullptr;
    // A widget without a parent is a window of its own in Qt, so it must not stay visible.
    m_widget->hide();
    m_widget->setParent(nullptr);
    notifyMovedToWindow();
    return self;
}

// A view counts as its own descendant; a null argument gives false.
bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

SemanticContentAttribute View::semanticContentAttribute() const
{
    // An own value wins over the appearance proxy, even when it is Unspecified. The superview is
    // not asked.
    if (m_semanticContentAttribute)
        return *m_semanticContentAttribute;
    return appearance().semanticContentAttribute.value_or(SemanticContentAttribute::Unspecified);
}

void View::setSemanticContentAttribute(SemanticContentAttribute attribute)
{
    m_semanticContentAttribute = attribute;
    styleTree();
    // This view's direction decides how its subviews are mirrored, not where it is placed itself,
    // so only the subviews are placed again.
    placeSubviews();
}

UserInterfaceLayoutDirection View::effectiveUserInterfaceLayoutDirection() const
{
    switch (semanticContentAttribute()) {
    case SemanticContentAttribute::ForceRightToLeft:
        return UserInterfaceLayoutDirection::RightToLeft;
    case SemanticContentAttribute::ForceLeftToRight:
    // Playback and Spatial stay left-to-right even when the application runs right-to-left.
    case SemanticContentAttribute::Playback:
    case SemanticContentAttribute::Spatial:
        return UserInterfaceLayoutDirection::LeftToRight;
    case SemanticContentAttribute::Unspecified:
        break;
    }
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? UserInterfaceLayoutDirection::RightToLeft
                                                                 : UserInterfaceLayoutDirection::LeftToRight;
}

void View::setBackgroundColor(std::optional<Color> color)
{
    m_backgroundColor = color;
    applyStyle();
}

std::optional<Color> View::tintColor() const
{
    if (m_tintColor)
        return m_tintColor;
    // The nearest superview with a tint supplies it; without one the result is empty.
    return m_superview ? m_superview->tintColor() : std::nullopt;
}

void View::setTintColor(std::optional<Color> color)
{
    m_tintColor = color;
    // Subviews without a tint of their own inherit this one, so the whole subtree is restyled.
    styleTree();
}

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    m_widget->setVisible(!hidden);
}

void View::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    if (m_alpha >= 1) {
        // Setting a null effect removes and deletes the earlier one, so an opaque view draws
        // without an effect. An alpha of 1.5 is clamped to 1 and ends here too.
        m_widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(m_alpha);
    m_widget->setGraphicsEffect(effect);
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

Window* View::window() const
{
    const View* root = this;
    while (root->m_superview)
        root = root->m_superview;
    return root->m_window;
}

bool View::isVisibleOnScreen() const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_hidden)
            return false;
        // Only a root view has m_window set, so the walk has checked every superview for hiding by
        // the time it gets here. A tree without a window is not visible.
        if (v->m_window)
            return v->m_window->isKeyWindow();
    }
    return false;
}

void View::setNeedsLayout()
{
    // Layout runs at once instead of being deferred, so calling this from layoutSubviews would
    // recurse.
    layoutSubviews();
}

bool View::addAction(const std::string&, std::function<void(Object*)>)
{
    return false;
}

void View::applyStyle()
{
    bool rightToLeft = effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft;
    m_widget->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_backgroundColor) {
        QPalette palette = m_widget->palette();
        palette.setColor(QPalette::Window, qt::toQColor(*m_backgroundColor));
        m_widget->setPalette(palette);
        m_widget->setAutoFillBackground(m_backgroundColor->alpha > 0);
    } else {
        m_widget->setAutoFillBackground(false);
    }
}

void View::styleTree()
{
    applyStyle();
    for (auto& view : m_subviews)
        view->styleTree();
}

void View::placeWidget()
{
    Rect placed = m_frame;
    // The superview's direction counts, not the view's own. In a right-to-left superview 375 wide,
    // a frame with x 16 and width 100 has maxX 116 and is placed at x 259. m_frame keeps x 16.
    if (m_superview
        && m_superview->effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::RightToLeft)
        placed.origin.x = m_superview->m_frame.size.width - m_frame.maxX();
    m_widget->setGeometry(qt::toQRect(placed));
}

void View::placeSubviews()
{
    for (auto& view : m_subviews)
        view->placeWidget();
}

// Springs and struts: each subview keeps its fixed margins and sizes and shares the change in the
// superview's size among its flexible ones.
void View::resizeSubviews(const Size& oldSize)
{
    double dw = m_frame.size.width - oldSize.width;
    double dh = m_frame.size.height - oldSize.height;
    // Splits delta among the flexible parts in proportion to their present sizes. With delta 50, a
    // fixed left margin, width 60 and right margin 30, the width gets 50 * 60 / 90, about 33.3.
    // The last part is not returned, because it takes whatever remains.
    auto share = [](double delta, bool first, bool middle, bool last, double a, double b, double c) {
        double weights = (first ? a : 0) + (middle ? b : 0) + (last ? c : 0);
        struct Out {
            double first, middle;
        };
        // Flexible parts that add up to zero give no proportion to divide by, so they share
        // equally: two zero margins with delta 20 get 10 each.
        if (weights <= 0) {
            int count = int(first) + int(middle) + int(last);
            if (count == 0)
                return Out { 0, 0 };
            return Out { first ? delta / count : 0, middle ? delta / count : 0 };
        }
        return Out { first ? delta * a / weights : 0, middle ? delta * b / weights : 0 };
    };
    // The loop runs over m_subviews itself, so a subview's layoutSubviews must not add or remove
    // siblings.
    for (auto& view : m_subviews) {
        unsigned mask = view->m_autoresizingMask;
        Rect frame = view->m_frame;
        if (mask != AutoresizingNone) {
            double right = oldSize.width - frame.maxX();
            auto horizontal = share(dw, mask & FlexibleLeftMargin, mask & FlexibleWidth, mask & FlexibleRightMargin,
                frame.origin.x, frame.size.width, right);
            frame.origin.x += horizontal.first;
            // A superview can shrink by more than the width can give: a flexible width of 30 with
            // a change of -50 stops at 0.
            frame.size.width = std::max(0.0, frame.size.width + horizontal.middle);
            double bottom = oldSize.height - frame.maxY();
            auto vertical = share(dh, mask & FlexibleTopMargin, mask & FlexibleHeight, mask & FlexibleBottomMargin,
                frame.origin.y, frame.size.height, bottom);
            frame.origin.y += vertical.first;
            frame.size.height = std::max(0.0, frame.size.height + vertical.middle);
        }
        if (frame != view->m_frame)
            view->setFrame(frame);
        else
            view->placeWidget(); // a mirrored view moves when the superview's width changes
    }
}

void View::notifyMovedToWindow()
{
    // The view hears of the move before its subviews do. A subview it adds from didMoveToWindow is
    // notified by addSubview and again by the loop below.
    didMoveToWindow();
    for (auto& view : m_subviews)
        view->notifyMovedToWindow();
}

} // namespace kit
