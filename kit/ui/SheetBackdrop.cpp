#include "kit/ui/SheetBackdrop.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace kit {
namespace {

constexpr int shadowRadius = 18;
constexpr int dimAlpha = 102; // 40 % black, as the platform dims behind a sheet

// Whether the event is one a user makes with the mouse, the keyboard, a wheel or a touch.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

} // namespace

// Paints the dimming and, around the sheet (its sibling), the shadow and the edge.
class SheetBackdrop::Widget : public QWidget {
public:
    explicit Widget(const View& sheet)
        : m_sheet(sheet.widget())
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(0, 0, 0, dimAlpha));
        if (!m_sheet || m_sheet->parentWidget() != parentWidget())
            return;
        QRectF sheet = QRectF(m_sheet->geometry());
        // A soft shadow: rings that fade outwards, a little lower than the sheet.
        painter.setPen(Qt::NoPen);
        for (int ring = shadowRadius; ring > 0; --ring) {
            int alpha = 60 * (shadowRadius - ring + 1) / (shadowRadius * shadowRadius);
            painter.setBrush(QColor(0, 0, 0, alpha));
            painter.drawRoundedRect(sheet.adjusted(-ring, -ring + 4, ring, ring + 4), ring, ring);
        }
        // The edge: a thin line just outside the sheet.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
        painter.drawRect(sheet.adjusted(-0.5, -0.5, 0.5, 0.5));
    }

private:
    QPointer<QWidget> m_sheet;
};

// Swallows input meant for a widget of the backdrop's window that is not stacked above the backdrop.
struct SheetBackdrop::InputGuard : QObject {
    explicit InputGuard(QWidget* backdrop)
        : m_backdrop(backdrop)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~InputGuard() override { QApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_backdrop || !isInput(event->type()) || !watched->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(watched);
        if (target->window() != m_backdrop->window())
            return false;
        return !isAboveBackdrop(target);
    }

    bool isAboveBackdrop(const QWidget* target) const
    {
        QWidget* layer = m_backdrop->parentWidget();
        const QWidget* child = target;
        while (child && child->parentWidget() != layer)
            child = child->parentWidget();
        if (!child || child == m_backdrop)
            return false;
        const QObjectList& stack = layer->children(); // bottom first
        return stack.indexOf(const_cast<QWidget*>(child)) > stack.indexOf(m_backdrop.data());
    }

    QPointer<QWidget> m_backdrop;
};

SheetBackdrop::SheetBackdrop(const Rect& frame, const View& sheet)
    : View(frame, new Widget(sheet))
    , m_guard(std::make_unique<InputGuard>(widget()))
{
}

SheetBackdrop::~SheetBackdrop() = default;

void takeKeyboardFocusFrom(const View& presented)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* sheet = presented.widget();
    if (focus && focus->window() == sheet->window() && !sheet->isAncestorOf(focus))
        focus->clearFocus();
}

} // namespace kit
