#include "kit/ui/Button.h"

#include "kit/qt/Convert.h"
#include "kit/ui/Font.h"

#include <QToolButton>

namespace kit {
namespace {

QToolButton* button(QWidget* widget)
{
    return static_cast<QToolButton*>(widget);
}

std::shared_ptr<Font> defaultFont()
{
    return Font::systemFontOfSize(15);
}

} // namespace

Button::Button()
    : Button(Rect {})
{
}

Button::Button(const Rect& frame)
    : Control(frame, new QToolButton, { "touchUpInside" })
    , m_font(defaultFont())
{
    auto* toolButton = button(widget());
    toolButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButton->setAutoRaise(true);
    // Qt emits clicked only for an enabled button released over itself: the platform's touch up inside.
    QObject::connect(toolButton, &QToolButton::clicked, toolButton, [this] {
        if (acceptsUserActions())
            sendActionsForEvent("touchUpInside");
    });
    refresh();
}

void Button::setTitle(const std::string& title)
{
    m_title = title;
    refresh();
}

void Button::setTitleColor(std::optional<Color> color)
{
    m_titleColor = color;
    refresh();
}

void Button::setFont(std::shared_ptr<Font> font)
{
    m_font = font ? std::move(font) : defaultFont();
    refresh();
}

void Button::tap()
{
    if (acceptsUserActions())
        sendActionsForEvent("touchUpInside");
}

void Button::applyStyle()
{
    Control::applyStyle();
    refresh();
}

void Button::refresh()
{
    auto* toolButton = button(widget());
    // A single ampersand would mark a keyboard shortcut; the title shows it as written.
    toolButton->setText(qt::toQString(m_title).replace(QLatin1Char('&'), QLatin1String("&&")));
    toolButton->setFont(qt::toQFont(*m_font));
    // The title colour for the enabled states; a disabled button keeps the style's dimmed colour.
    QColor color = qt::toQColor(m_titleColor.value_or(tintColor().value_or(Color::systemBlueColor())));
    QPalette palette = toolButton->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    toolButton->setPalette(palette);
}

} // namespace kit
